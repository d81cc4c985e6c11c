#include "host/AudioClip.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <system_error>

#include "host/HostError.h"

namespace host {

namespace {

struct MemoryFile {
    std::span<const uint8_t> bytes;
    size_t pos = 0;
};

size_t ReadMemory(void* out, size_t size, size_t count, void* source) {
    auto* f = static_cast<MemoryFile*>(source);
    if (size == 0) return 0;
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
    for (const auto& part : p) {
        if (part == "..") return false;
    }
    return true;
}

std::vector<uint8_t> ReadFileBounded(const std::filesystem::path& file) {
    std::error_code ec;
    auto size = std::filesystem::file_size(file, ec);
    if (ec) throw HostError("cannot read the clip " + file.string() + ": " + ec.message());
    if (size > static_cast<uintmax_t>(AudioClip::kMaxFileBytes)) {
        throw HostError("the clip " + file.string() + " is larger than " +
                        std::to_string(AudioClip::kMaxFileBytes) + " bytes");
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    std::ifstream in(file, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        throw HostError("cannot read the clip " + file.string());
    }
    return bytes;
}

}  // namespace

std::shared_ptr<const AudioClip> AudioClip::DecodeOgg(std::span<const uint8_t> bytes, std::string name) {
    MemoryFile file{bytes};
    ov_callbacks callbacks{ReadMemory, SeekMemory, nullptr, TellMemory};
    OggVorbis_File vf;
    if (ov_open_callbacks(&file, &vf, nullptr, 0, callbacks) != 0) {
        throw HostError("'" + name + "' is not an Ogg Vorbis stream");
    }
    struct Closer {
        OggVorbis_File* vf;
        ~Closer() { ov_clear(vf); }
    } closer{&vf};

    vorbis_info* info = ov_info(&vf, -1);
    if (!info || info->channels < 1 || info->rate < 1 || info->rate > 384000) {
        throw HostError("'" + name + "' has no usable channels or rate");
    }
    int32_t sourceChannels = info->channels;
    int32_t channels = std::min(sourceChannels, 2);
    auto rate = static_cast<int32_t>(info->rate);
    ogg_int64_t total = ov_pcm_total(&vf, -1);
    if (total > kMaxFrames) throw HostError("'" + name + "' is too long to be a clip");

    std::vector<int16_t> samples;
    if (total > 0) samples.reserve(static_cast<size_t>(total) * static_cast<size_t>(channels));
    std::vector<int16_t> buffer(4096 * static_cast<size_t>(sourceChannels));
    int section = 0;
    for (;;) {
        long got = ov_read(&vf, reinterpret_cast<char*>(buffer.data()),
                           static_cast<int>(buffer.size() * sizeof(int16_t)), 0, 2, 1, &section);
        if (got == OV_HOLE) continue;  // a gap in the stream: skip it, as players do
        if (got < 0) throw HostError("'" + name + "' is damaged (vorbis error " + std::to_string(got) + ")");
        if (got == 0) break;
        // A chained stream may change its channel count; keep the layout of the first part.
        vorbis_info* now = ov_info(&vf, section);
        int32_t nowChannels = now ? now->channels : sourceChannels;
        if (nowChannels != sourceChannels) throw HostError("'" + name + "' changes its channel count");
        size_t frames = static_cast<size_t>(got) / sizeof(int16_t) / static_cast<size_t>(sourceChannels);
        if (samples.size() / static_cast<size_t>(channels) + frames > static_cast<size_t>(kMaxFrames)) {
            throw HostError("'" + name + "' is too long to be a clip");
        }
        for (size_t f = 0; f < frames; ++f) {
            const int16_t* in = buffer.data() + f * static_cast<size_t>(sourceChannels);
            samples.push_back(in[0]);
            if (channels == 2) samples.push_back(in[1]);
        }
    }
    return std::shared_ptr<const AudioClip>(
        new AudioClip(std::move(samples), channels, rate, std::move(name)));
}

std::shared_ptr<const AudioClip> AudioClip::FromSamples(std::vector<int16_t> interleaved, int32_t channels,
                                                        int32_t sampleRate, std::string name) {
    if (channels != 1 && channels != 2) throw HostError("a clip has one or two channels");
    if (sampleRate < 1) throw HostError("a clip's sample rate must be above 0");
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
    for (const std::string& candidate : {path + ".ogg", path}) {
        std::filesystem::path file = packageFolder / candidate;
        if (std::filesystem::is_regular_file(file, ec)) {
            std::vector<uint8_t> bytes = ReadFileBounded(file);
            return DecodeOgg(bytes, path);
        }
    }
    return nullptr;
}

}  // namespace host
