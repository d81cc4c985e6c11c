#pragma once
// A sound decoded into memory: 16-bit samples, mono or stereo, at the clip's own rate. Clips
// are shared: every audio source that plays one keeps it alive.
//
// A packaged clip keeps its file's bytes and is decoded when it is first used (an audio source
// takes it, or its frames or samples are read): the boot loads every sound of the game, and
// setting up a Vorbis decoder for each would cost the boot most of its sound time for sounds
// that may never play. Its channels and rate come from the stream's first header at once.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace host {

class AudioClip {
public:
    /// Longest clip accepted, in frames (about 23 minutes at 48 kHz): larger files are refused
    /// before their samples are allocated.
    static constexpr int64_t kMaxFrames = int64_t{1} << 26;
    /// Largest clip file read from the package, in bytes.
    static constexpr int64_t kMaxFileBytes = int64_t{64} << 20;

    /// Decodes Ogg Vorbis bytes. Streams of more than two channels keep the first two.
    /// HostError when the bytes are not a Vorbis stream or the clip is too long.
    static std::shared_ptr<const AudioClip> DecodeOgg(std::span<const uint8_t> bytes, std::string name);
    /// A clip of Ogg Vorbis bytes decoded when first used. Only the stream's identification
    /// header is read now: HostError when it is not a Vorbis stream. A stream that turns out
    /// damaged later decodes to no samples, and Prepare says why.
    static std::shared_ptr<const AudioClip> OpenOgg(std::vector<uint8_t> bytes, std::string name);
    /// A clip of interleaved samples (generated sounds, tests). `channels` is 1 or 2.
    static std::shared_ptr<const AudioClip> FromSamples(std::vector<int16_t> interleaved, int32_t channels,
                                                        int32_t sampleRate, std::string name);
    /// The packaged clip of `path` (no extension, "/" between folders) below `packageFolder`:
    /// the file `path` + ".ogg", else the file `path` itself, opened with OpenOgg. Null when
    /// neither exists or the path would leave the folder; HostError when the file is not a clip.
    static std::shared_ptr<const AudioClip> LoadPackaged(const std::filesystem::path& packageFolder,
                                                         const std::string& path);

    /// Decodes the clip now if it has not been (safe from any thread; later calls are cheap).
    /// HostError, on every call, when its stream was damaged: the clip then has no samples.
    void Prepare() const;
    /// True once the samples are there (always for decoded and generated clips).
    bool IsDecoded() const;

    const std::string& Name() const { return name_; }
    int32_t Channels() const { return channels_; }
    int32_t SampleRate() const { return rate_; }
    /// Sample frames (one sample per channel each). Decodes a clip not yet decoded.
    int64_t Frames() const { return static_cast<int64_t>(Decoded().size()) / channels_; }
    /// Length in seconds and in microseconds (rounded down).
    double Length() const { return static_cast<double>(Frames()) / rate_; }
    int64_t LengthMicros() const { return Frames() * 1000000 / rate_; }
    std::span<const int16_t> Samples() const { return Decoded(); }

private:
    AudioClip(std::vector<int16_t> samples, int32_t channels, int32_t rate, std::string name);
    AudioClip(std::vector<uint8_t> encoded, int32_t channels, int32_t rate, std::string name);
    const std::vector<int16_t>& Decoded() const;

    // Set once, under once_, from encoded_ (which is then released); read-only after.
    mutable std::once_flag once_;
    mutable std::vector<uint8_t> encoded_;
    mutable std::vector<int16_t> samples_;
    mutable std::string error_;
    mutable std::atomic<bool> decoded_{false};
    int32_t channels_;
    int32_t rate_;
    std::string name_;
};

}  // namespace host
