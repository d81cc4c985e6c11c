/*
 * Turns Ogg Vorbis bytes or ready samples into clips of 16-bit samples in one or two channels.
 * OpenOgg reads just the first header and keeps the encoded bytes; the first call of Decoded
 * decodes them under once_, stores the samples or an error text, and frees the bytes. DecodeOgg
 * and FromSamples supply the samples at construction instead. A HostError met while decoding late
 * is kept in error_ for Prepare to throw, whereas Decoded then returns an empty list.
 */
#include "host/AudioClip.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <system_error>

#include "host/HostError.h"

namespace host {

namespace {

constexpr long kMaxRate = 384000;

// A read position over bytes owned elsewhere, which must outlive the decoder reading them. pos
// stays between 0 and the size, so the subtraction in ReadMemory cannot wrap.
struct MemoryFile {
    std::span<const uint8_t> bytes;
    size_t pos = 0;
};

size_t ReadMemory(void* out, size_t size, size_t count, void* source) {
    auto* f = static_cast<MemoryFile*>(source);
    if (size == 0) return 0;
    // Counts whole items, as fread does: with 10 bytes left, size 4 and count 5, it returns 2 and
    // moves pos by 8.
    size_t n = std::min(count, (f->bytes.size() - f->pos) / size);
    if (n == 0) return 0;
    std::memcpy(out, f->bytes.data() + f->pos, n * size);
    f->pos += n * size;
    return n;
}

int SeekMemory(void* source, ogg_int64_t offset, int whence) {
    auto* f = static_cast<MemoryFile*>(source);
    auto size = static_cast<ogg_int64_t>(f->bytes.size());
    ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(f->pos) : size;
    // Tests the offset against the bounds before adding, so a huge offset cannot overflow. From
    // the end of 100 bytes, offsets -100 to 0 are accepted.
    if (offset < -base || offset > size - base) return -1;
    f->pos = static_cast<size_t>(base + offset);
    return 0;
}

long TellMemory(void* source) {
    return static_cast<long>(static_cast<MemoryFile*>(source)->pos);
}

// Only names that stay inside the package folder are looked up.
bool SafeRelative(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos) return false;
    std::filesystem::path p(path);
    // Compares whole path parts, so "a..b" passes while "a/../b" is refused.
    for (const auto& part : p) {
        if (part == "..") return false;
    }
    return true;
}

std::vector<uint8_t> ReadFileBounded(const std::filesystem::path& file) {
    std::error_code ec;
    auto size = std::filesystem::file_size(file, ec);
    if (ec) throw HostError("cannot read the clip " + file.string() + ": " + ec.message());
    // The size is checked before the buffer is allocated.
    if (size > static_cast<uintmax_t>(AudioClip::kMaxFileBytes)) {
        throw HostError("the clip " + file.string() + " is larger than " +
                        std::to_string(AudioClip::kMaxFileBytes) + " bytes");
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    std::ifstream in(file, std::ios::binary);
    // A read that comes up short fails the stream, so a file that shrank after the size was taken
    // throws instead of leaving zeros at the end.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        throw HostError("cannot read the clip " + file.string());
    }
    return bytes;
}

// The whole stream's samples, at most two channels kept; `channels` and `rate` are the stream's.
std::vector<int16_t> DecodeSamples(std::span<const uint8_t> bytes, const std::string& name, int32_t& channels,
                                   int32_t& rate) {
    MemoryFile file{bytes};
    // The close callback is null because the source is a local object with nothing to close.
    ov_callbacks callbacks{ReadMemory, SeekMemory, nullptr, TellMemory};
    OggVorbis_File vf;
    if (ov_open_callbacks(&file, &vf, nullptr, 0, callbacks) != 0) {
        throw HostError("'" + name + "' is not an Ogg Vorbis stream");
    }
    // Clears the decoder on the normal return and on each throw below.
    struct Closer {
        OggVorbis_File* vf;
        ~Closer() { ov_clear(vf); }
    } closer{&vf};

    vorbis_info* info = ov_info(&vf, -1);
    if (!info || info->channels < 1 || info->rate < 1 || info->rate > kMaxRate) {
        throw HostError("'" + name + "' has no usable channels or rate");
    }
    int32_t sourceChannels = info->channels;
    channels = std::min(sourceChannels, 2);
    rate = static_cast<int32_t>(info->rate);
    ogg_int64_t total = ov_pcm_total(&vf, -1);
    // A negative total is an error code and passes this test; the loop's own count still enforces
    // the limit.
    if (total > AudioClip::kMaxFrames) throw HostError("'" + name + "' is too long to be a clip");

    std::vector<int16_t> samples;
    if (total > 0) samples.reserve(static_cast<size_t>(total) * static_cast<size_t>(channels));
    std::vector<int16_t> buffer(4096 * static_cast<size_t>(sourceChannels));
    int section = 0;
    for (;;) {
        // The arguments 0, 2, 1 ask for little-endian, 16-bit, signed samples. One call may fill
        // less than the buffer, so the loop runs until it returns 0.
        long got = ov_read(&vf, reinterpret_cast<char*>(buffer.data()),
                           static_cast<int>(buffer.size() * sizeof(int16_t)), 0, 2, 1, &section);
        if (got == OV_HOLE) continue;  // a gap in the stream: skip it, as players do
        if (got < 0) throw HostError("'" + name + "' is damaged (vorbis error " + std::to_string(got) + ")");
        if (got == 0) break;
        // A chained stream may change its channel count; keep the layout of the first part.
        vorbis_info* now = ov_info(&vf, section);
        int32_t nowChannels = now ? now->channels : sourceChannels;
        if (nowChannels != sourceChannels) throw HostError("'" + name + "' changes its channel count");
        // `got` is in bytes: 4608 bytes of stereo are 4608 / 2 / 2 = 1152 frames.
        size_t frames = static_cast<size_t>(got) / sizeof(int16_t) / static_cast<size_t>(sourceChannels);
        if (samples.size() / static_cast<size_t>(channels) + frames > static_cast<size_t>(AudioClip::kMaxFrames)) {
            throw HostError("'" + name + "' is too long to be a clip");
        }
        // The stride is the stream's channel count, so with six channels the first two are kept
        // and the other four skipped.
        for (size_t f = 0; f < frames; ++f) {
            const int16_t* in = buffer.data() + f * static_cast<size_t>(sourceChannels);
            samples.push_back(in[0]);
            if (channels == 2) samples.push_back(in[1]);
        }
    }
    return samples;
}

// Builds the value from single bytes, so neither alignment nor the machine's byte order matters:
// 44 AC 00 00 gives 44100.
uint32_t Le32(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

// The channels and rate of the identification header, which is alone on the stream's first page.
void ReadIdentification(std::span<const uint8_t> b, const std::string& name, int32_t& channels, int32_t& rate) {
    // Always throws, so each check below can rely on the ones before it.
    auto refuse = [&name]() -> void { throw HostError("'" + name + "' is not an Ogg Vorbis stream"); };
    constexpr size_t kPageHeader = 27;
    // Byte 4 is the Ogg version, and bit 0x02 of byte 5 marks the first page of a stream.
    if (b.size() < kPageHeader || std::memcmp(b.data(), "OggS", 4) != 0 || b[4] != 0 || (b[5] & 0x02) == 0) {
        refuse();
    }
    const size_t segments = b[26];
    if (b.size() < kPageHeader + segments) refuse();
    size_t length = 0;
    // Adds up the first packet's segment lengths; a value below 255 ends the packet, so 255 then
    // 45 would mean 300 bytes.
    for (size_t i = 0; i < segments; ++i) {
        length += b[kPageHeader + i];
        if (b[kPageHeader + i] < 255) break;
    }
    const size_t at = kPageHeader + segments;
    constexpr size_t kIdentification = 30;
    // The earlier size check makes b.size() at least `at`, so the subtraction cannot wrap.
    if (length < kIdentification || b.size() - at < kIdentification) refuse();
    const uint8_t* p = b.data() + at;
    // Packet type 1, the name, version 0 and the closing framing bit identify the header; the
    // channel count is at offset 11 and the rate at 12.
    if (p[0] != 1 || std::memcmp(p + 1, "vorbis", 6) != 0 || Le32(p + 7) != 0 || (p[29] & 1) == 0) refuse();
    const uint32_t sourceRate = Le32(p + 12);
    if (p[11] < 1 || sourceRate < 1 || static_cast<long>(sourceRate) > kMaxRate) {
        throw HostError("'" + name + "' has no usable channels or rate");
    }
    // Must cap the channels as DecodeSamples does, because Decoded compares the two results.
    channels = std::min<int32_t>(p[11], 2);
    rate = static_cast<int32_t>(sourceRate);
}

}  // namespace

AudioClip::AudioClip(std::vector<int16_t> samples, int32_t channels, int32_t rate, std::string name)
    : samples_(std::move(samples)), channels_(channels), rate_(rate), name_(std::move(name)) {
    // Uses up once_ with an empty call; otherwise Decoded would try to decode the empty encoded_,
    // fail and clear the samples.
    std::call_once(once_, [] {});
    decoded_.store(true, std::memory_order_release);
}

AudioClip::AudioClip(std::vector<uint8_t> encoded, int32_t channels, int32_t rate, std::string name)
    : encoded_(std::move(encoded)), channels_(channels), rate_(rate), name_(std::move(name)) {}

const std::vector<int16_t>& AudioClip::Decoded() const {
    // Callers on other threads wait here until the first one finishes. The HostError is caught
    // inside because an exception leaving call_once would leave the flag unused, and each later
    // call would decode again.
    std::call_once(once_, [this] {
        try {
            int32_t channels = 0, rate = 0;
            samples_ = DecodeSamples(encoded_, name_, channels, rate);
            if (channels != channels_ || rate != rate_) {
                throw HostError("'" + name_ + "' does not match its first header");
            }
        } catch (const HostError& e) {
            samples_.clear();
            error_ = e.what();
        }
        // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
        std::vector<uint8_t>().swap(encoded_);
        // Set after a failure too. The release store pairs with the acquire load in IsDecoded, so
        // a thread that sees true also sees the finished samples_ and error_.
        decoded_.store(true, std::memory_order_release);
    });
    return samples_;
}

void AudioClip::Prepare() const {
    Decoded();
    if (!error_.empty()) throw HostError(error_);
}

bool AudioClip::IsDecoded() const {
    return decoded_.load(std::memory_order_acquire);
}

std::shared_ptr<const AudioClip> AudioClip::DecodeOgg(std::span<const uint8_t> bytes, std::string name) {
    int32_t channels = 0, rate = 0;
    std::vector<int16_t> samples = DecodeSamples(bytes, name, channels, rate);
    return std::shared_ptr<const AudioClip>(new AudioClip(std::move(samples), channels, rate, std::move(name)));
}

std::shared_ptr<const AudioClip> AudioClip::OpenOgg(std::vector<uint8_t> bytes, std::string name) {
    int32_t channels = 0, rate = 0;
    // A bad first header throws before a clip exists; damage further into the stream shows up at
    // decoding.
    ReadIdentification(bytes, name, channels, rate);
    return std::shared_ptr<const AudioClip>(new AudioClip(std::move(bytes), channels, rate, std::move(name)));
}

std::shared_ptr<const AudioClip> AudioClip::FromSamples(std::vector<int16_t> interleaved, int32_t channels,
                                                        int32_t sampleRate, std::string name) {
    if (channels != 1 && channels != 2) throw HostError("a clip has one or two channels");
    if (sampleRate < 1) throw HostError("a clip's sample rate must be above 0");
    // The channel check above rules out a division by zero. Five samples in two channels are
    // refused, while an empty list passes as zero frames.
    if (interleaved.size() % static_cast<size_t>(channels) != 0) {
        throw HostError("a clip's samples must fill whole frames");
    }
    if (static_cast<int64_t>(interleaved.size() / static_cast<size_t>(channels)) > kMaxFrames) {
        throw HostError("'" + name + "' is too long to be a clip");
    }
    return std::shared_ptr<const AudioClip>(
        new AudioClip(std::move(interleaved), channels, sampleRate, std::move(name)));
}

std::shared_ptr<const AudioClip> AudioClip::LoadPackaged(const std::filesystem::path& packageFolder,
                                                         const std::string& path) {
    if (!SafeRelative(path)) return nullptr;
    std::error_code ec;
    // For "a/b" this tries "a/b.ogg" and then "a/b". A candidate that cannot be examined counts as
    // missing, but one that is found and is not valid throws instead of falling through to the
    // next.
    for (const std::string& candidate : {path + ".ogg", path}) {
        std::filesystem::path file = packageFolder / candidate;
        if (std::filesystem::is_regular_file(file, ec)) {
            return OpenOgg(ReadFileBounded(file), path);
        }
    }
    return nullptr;
}

}  // namespace host
