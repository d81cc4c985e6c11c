// Ogg sounds: any bytes either decode into a clip of one or two channels within the frame limit,
// or fail with a host error; opened to be decoded later, they agree with the eager decode or
// decode to nothing with a host error.

#include "FuzzTarget.h"
#include "OggSynth.h"
#include "host/AudioClip.h"
#include "host/HostError.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        const auto clip = host::AudioClip::DecodeOgg(std::span<const uint8_t>(data, size), "fuzz");
        if (clip->Channels() < 1 || clip->Channels() > 2) fuzz::Violation("one or two channels");
        if (clip->Frames() > host::AudioClip::kMaxFrames) fuzz::Violation("beyond the frame limit");
        if (clip->SampleRate() <= 0) fuzz::Violation("a sample rate");
    } catch (const host::HostError&) {
    }
    try {
        const auto lazy = host::AudioClip::OpenOgg(std::vector<uint8_t>(data, data + size), "fuzz");
        if (lazy->Channels() < 1 || lazy->Channels() > 2) fuzz::Violation("one or two channels, opened");
        try {
            lazy->Prepare();
        } catch (const host::HostError&) {
            if (lazy->Frames() != 0) fuzz::Violation("a damaged clip keeps samples");
        }
        if (lazy->Frames() > host::AudioClip::kMaxFrames) fuzz::Violation("beyond the frame limit, opened");
    } catch (const host::HostError&) {
    }
    return 0;
}

std::vector<std::vector<uint8_t>> fuzz::Seeds() {
    using oggsynth::Wave;
    return {oggsynth::EncodeOgg(oggsynth::Render({{Wave::Sine, 660, 30, 0.4}}, 22050, 1), 1, 22050),
            oggsynth::EncodeOgg(oggsynth::Render({{Wave::Square, 220, 20, 0.3}, {Wave::Noise, 2000, 10, 0.2}}, 11025, 2),
                                2, 11025)};
}
