#pragma once
// Sounds made by code: simple waves rendered to 16-bit samples and encoded as Ogg Vorbis with a
// fixed stream serial, so the same recipe always gives the same bytes. The framework's jingles,
// effects and the test clips come from here.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace oggsynth {

class SynthError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class Wave { Sine, Square, Saw, Noise, Silence };

/// One note of a recipe; notes follow one another.
struct Note {
    Wave wave = Wave::Sine;
    double frequency = 440;  ///< Hz; for Noise the rate of new random values
    double millis = 100;
    double amplitude = 0.5;  ///< 0..1
};

/// The notes one after another, with a 5 ms fade at each end of every note (no clicks); the
/// same samples on every channel. Noise is seeded, so it repeats too.
std::vector<int16_t> Render(const std::vector<Note>& notes, int32_t sampleRate, int32_t channels);

/// Encodes interleaved samples (1 or 2 channels) at a quality of -0.1..1.
std::vector<uint8_t> EncodeOgg(const std::vector<int16_t>& interleaved, int32_t channels, int32_t sampleRate,
                               float quality = 0.3f);

/// A recipe from text: notes separated by ",", each "wave:frequency:millis[:amplitude]" with
/// the waves sine, square, saw, noise and rest ("rest:0:50" is 50 ms of silence).
std::vector<Note> ParseRecipe(const std::string& text);

/// The command line: `arcade-oggsynth OUT.ogg RECIPE [--rate HZ] [--channels N] [--quality Q]`.
int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace oggsynth
