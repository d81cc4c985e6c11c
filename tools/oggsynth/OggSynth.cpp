/*
 * Turns a text recipe into an Ogg Vorbis file. ParseRecipe makes the notes, Render computes their
 * 16-bit samples and EncodeOgg passes these through libvorbis and libogg into a byte vector; Main
 * runs the three in that order and opens the output file only when all have succeeded. Nothing is
 * kept between calls, and the noise generator starts from a fixed seed in each Render. Input the
 * functions refuse ends in a SynthError, which Main reports with exit code 1, while a malformed
 * option number gives 2.
 */
#include "OggSynth.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>
#include <ostream>
#include <sstream>

namespace oggsynth {

namespace {

// The phase counts whole cycles: its integer part is the number of the cycle and its fraction the
// place within it. The three references are the caller's noise state, which only the Noise case
// reads or changes.
double Sample(Wave wave, double phase, uint32_t& noise, double& held, double& lastCycle) {
    switch (wave) {
        case Wave::Sine:
            return std::sin(2 * std::numbers::pi * phase);
        case Wave::Square:
            // Phase 2.25 has the fraction 0.25 and gives 1; phase 2.75 gives -1.
            return phase - std::floor(phase) < 0.5 ? 1.0 : -1.0;
        case Wave::Saw:
            // Rises from -1 at the start of a cycle to just under 1 at its end; the fraction 0.25
            // gives -0.5.
            return 2 * (phase - std::floor(phase)) - 1;
        case Wave::Noise:
            // A new random value is drawn once a cycle and held in between. At 22050 Hz a
            // frequency of 2205 keeps each value for 10 samples.
            if (std::floor(phase) != lastCycle) {
                lastCycle = std::floor(phase);
                // One step of a linear congruential generator; the unsigned product wraps modulo
                // 2^32, which is well defined.
                noise = noise * 1664525u + 1013904223u;
                // The shift drops the low bits, the least random ones of such a generator, and
                // leaves 0 to 2^24 - 1. Divided by 2^23 and less 1, that is -1 to just under 1.
                held = static_cast<double>(noise >> 8) / static_cast<double>(1u << 23) - 1.0;
            }
            return held;
        case Wave::Silence:
            return 0;
    }
    return 0;
}

}  // namespace

std::vector<int16_t> Render(const std::vector<Note>& notes, int32_t sampleRate, int32_t channels) {
    if (sampleRate < 8000 || sampleRate > 192000) throw SynthError("sample rate must be 8000..192000");
    if (channels != 1 && channels != 2) throw SynthError("channels must be 1 or 2");
    std::vector<int16_t> out;
    // Declared outside the note loop, so a second noise note carries on the sequence instead of
    // repeating the first one's.
    uint32_t noise = 0x12345678u;
    for (const Note& n : notes) {
        // Written as a negated comparison so that NaN is refused too. The upper limit bounds a
        // note at 115,200,000 frames at the highest rate.
        if (!(n.millis >= 0) || n.millis > 600000) throw SynthError("a note lasts 0..600000 ms");
        auto frames = static_cast<int64_t>(std::llround(n.millis * sampleRate / 1000.0));
        // A two-hundredth of the rate is 5 ms, 110 frames at 22050 Hz. A shorter note takes half
        // its length, so the two ramps do not overlap; with 0 or 1 frames the fade is 0 and the
        // division below is skipped.
        int64_t fade = std::min<int64_t>(sampleRate / 200, frames / 2);
        // The phase starts at 0, so -1 makes the first noise sample of a note draw a fresh value.
        double held = 0, lastCycle = -1;
        double amp = std::clamp(n.amplitude, 0.0, 1.0);
        for (int64_t i = 0; i < frames; ++i) {
            // Computed from the frame number rather than summed up, so rounding errors do not
            // build up over a long note.
            double phase = n.frequency * static_cast<double>(i) / sampleRate;
            double env = 1;
            // With a fade of 110, frame 0 is silent, frame 55 has half the level and the last
            // frame is silent again.
            if (fade > 0)
                env = std::min(
                    {1.0, static_cast<double>(i) / fade, static_cast<double>(frames - 1 - i) / fade});
            double v = Sample(n.wave, phase, noise, held, lastCycle) * amp * env;
            // Scaling by 32767 keeps a full 1.0 within 16 bits; 32768 would not fit.
            auto s = static_cast<int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767));
            for (int32_t c = 0; c < channels; ++c)
                out.push_back(s);
        }
    }
    return out;
}

std::vector<uint8_t> EncodeOgg(const std::vector<int16_t>& interleaved, int32_t channels, int32_t sampleRate,
                               float quality) {
    if (channels != 1 && channels != 2) throw SynthError("channels must be 1 or 2");
    vorbis_info vi;
    vorbis_info_init(&vi);
    // After a refusal only the info structure exists, so it alone is cleared before the throw.
    if (vorbis_encode_init_vbr(&vi, channels, sampleRate, quality) != 0) {
        vorbis_info_clear(&vi);
        throw SynthError("the encoder refuses " + std::to_string(channels) + " channels at " +
                         std::to_string(sampleRate) + " Hz");
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "ENCODER", "arcade-oggsynth");
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 0x41524341);  // fixed serial: the same samples give the same file

    std::vector<uint8_t> out;
    ogg_page og;
    // The page points into memory of the Ogg stream that later calls reuse, so its two parts are
    // copied at once.
    auto put = [&](const ogg_page& page) {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    // Flushing ends the page even when it is not full. The first audio packet must begin a new
    // page after the three headers.
    while (ogg_stream_flush(&os, &og) != 0)
        put(og);

    // Takes out every block libvorbis has ready, and is called after each write of samples.
    // Passing null to vorbis_analysis leaves the packet to the bitrate management, which then
    // hands it out in the inner loop.
    auto drain = [&] {
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op) == 1) {
                ogg_stream_packetin(&os, &op);
                // Gives out a page only when enough data has gathered; the rest waits in the
                // stream for the flush at the end.
                while (ogg_stream_pageout(&os, &og) != 0)
                    put(og);
            }
        }
    };
    // An incomplete last frame is dropped: 5 stereo samples make 2 frames.
    const size_t frames = interleaved.size() / static_cast<size_t>(channels);
    for (size_t done = 0; done < frames;) {
        size_t n = std::min<size_t>(1024, frames - done);
        float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
        for (size_t i = 0; i < n; ++i) {
            for (int32_t c = 0; c < channels; ++c) {
                // libvorbis wants one float array for each channel, so the samples are taken apart
                // here. Frame 3 of the second of two channels is sample 3 * 2 + 1 = 7.
                size_t at = (done + i) * static_cast<size_t>(channels) + static_cast<size_t>(c);
                buffer[c][i] = static_cast<float>(interleaved[at]) / 32768.0f;
            }
        }
        vorbis_analysis_wrote(&vd, static_cast<int>(n));
        done += n;
        drain();
    }
    vorbis_analysis_wrote(&vd, 0);  // end of stream
    // The encoder holds samples back for overlapping blocks; the end mark releases them, and
    // without this call the tail of the sound would be missing.
    drain();
    while (ogg_stream_flush(&os, &og) != 0)
        put(og);
    // The block and the analysis state depend on the info structure, so that one is cleared last.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

std::vector<Note> ParseRecipe(const std::string& text) {
    std::vector<Note> notes;
    std::stringstream all(text);
    std::string item;
    // std::getline yields nothing after a final separator, so a trailing comma is accepted. An
    // empty item between two commas has no parts and is refused below.
    while (std::getline(all, item, ',')) {
        std::vector<std::string> parts;
        std::stringstream one(item);
        std::string part;
        while (std::getline(one, part, ':'))
            parts.push_back(part);
        if (parts.size() < 3 || parts.size() > 4)
            throw SynthError("a note is wave:frequency:millis[:amplitude], not '" + item + "'");
        Note n;
        const std::string& w = parts[0];
        if (w == "sine")
            n.wave = Wave::Sine;
        else if (w == "square")
            n.wave = Wave::Square;
        else if (w == "saw")
            n.wave = Wave::Saw;
        else if (w == "noise")
            n.wave = Wave::Noise;
        else if (w == "rest")
            n.wave = Wave::Silence;
        else
            throw SynthError("unknown wave '" + w + "'");
        try {
            // Receives how many characters std::stod converted. "100ms" gives 100 with 3 of 5
            // characters used, and the comparison refuses it.
            size_t used = 0;
            n.frequency = std::stod(parts[1], &used);
            if (used != parts[1].size()) throw std::invalid_argument("f");
            n.millis = std::stod(parts[2], &used);
            if (used != parts[2].size()) throw std::invalid_argument("m");
            if (parts.size() == 4) {
                n.amplitude = std::stod(parts[3], &used);
                if (used != parts[3].size()) throw std::invalid_argument("a");
            }
        } catch (const std::logic_error&) {
            // std::invalid_argument and std::out_of_range both derive from std::logic_error, so
            // "x" and "1e999" end here alike.
            throw SynthError("bad number in the note '" + item + "'");
        }
        notes.push_back(n);
    }
    if (notes.empty()) throw SynthError("the recipe has no notes");
    return notes;
}

int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const char* usage =
        "usage: arcade-oggsynth OUT.ogg RECIPE [--rate HZ] [--channels N] [--quality Q]\n"
        "  RECIPE: notes wave:frequency:millis[:amplitude] separated by ','\n"
        "          waves sine, square, saw, noise, rest\n";
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        out << usage;
        return 0;
    }
    if (args.size() < 2) {
        err << usage;
        return 2;
    }
    int32_t rate = 22050, channels = 1;
    float quality = 0.3f;
    try {
        // Options come in pairs: the branches step i onto the value, and the loop steps on to the
        // next name.
        for (size_t i = 2; i < args.size(); ++i) {
            if (i + 1 >= args.size()) throw SynthError(args[i] + " needs a value");
            if (args[i] == "--rate")
                rate = std::stoi(args[++i]);
            else if (args[i] == "--channels")
                channels = std::stoi(args[++i]);
            else if (args[i] == "--quality")
                quality = std::stof(args[++i]);
            else
                throw SynthError("unknown option " + args[i]);
        }
        std::vector<uint8_t> bytes =
            EncodeOgg(Render(ParseRecipe(args[1]), rate, channels), channels, rate, quality);
        std::ofstream file(args[0], std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Buffered data may fail to reach the disk only at the flush, so the stream is tested
        // after it. A file that could not be opened shows up here too.
        if (!file.flush()) throw SynthError("cannot write " + args[0]);
        out << args[0] << ": " << bytes.size() << " bytes\n";
        return 0;
    } catch (const std::logic_error&) {
        // The conversions of the option values throw std::logic_error. This handler has to precede
        // the one for std::exception, which would otherwise catch them first.
        err << "arcade-oggsynth: bad number\n" << usage;
        return 2;
    } catch (const std::exception& e) {
        err << "arcade-oggsynth: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace oggsynth
