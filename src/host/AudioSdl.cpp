// The window's audio device: SDL pulls blocks of mixed sources from its own thread.
#include <SDL.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "host/AudioDevice.h"

namespace host {

namespace {

class SdlAudioDevice final : public AudioDevice {
public:
    ~SdlAudioDevice() override {
        if (id_ != 0 && SDL_WasInit(SDL_INIT_AUDIO)) SDL_CloseAudioDevice(id_);
        if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    std::string Name() const override { return "sdl:" + driver_; }

    bool Open(std::string* error) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            if (error) *error = SDL_GetError();
            return false;
        }
        subsystem_ = true;
        SDL_AudioSpec want{};
        want.freq = 48000;
        want.format = AUDIO_F32SYS;
        want.channels = 2;
        want.samples = 1024;
        want.callback = &SdlAudioDevice::Callback;
        want.userdata = this;
        SDL_AudioSpec have{};
        // Format and channels stay ours (SDL converts); the rate may follow the card.
        id_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
        if (id_ == 0) {
            if (error) *error = SDL_GetError();
            return false;
        }
        rate_ = have.freq;
        const char* driver = SDL_GetCurrentAudioDriver();
        driver_ = driver ? driver : "unknown";
        SDL_PauseAudioDevice(id_, 0);
        return true;
    }

private:
    static void Callback(void* self, Uint8* stream, int length) {
        auto* device = static_cast<SdlAudioDevice*>(self);
        std::memset(stream, 0, static_cast<size_t>(length));
        int64_t frames = length / static_cast<int>(2 * sizeof(float));
        std::lock_guard<std::mutex> lock(device->mutex_);
        auto* out = reinterpret_cast<float*>(stream);
        device->MixLocked(out, frames, device->rate_);
        for (int64_t i = 0; i < frames * 2; ++i) {
            if (out[i] > 1.0f) out[i] = 1.0f;
            if (out[i] < -1.0f) out[i] = -1.0f;
        }
    }

    SDL_AudioDeviceID id_ = 0;
    bool subsystem_ = false;
    int32_t rate_ = 48000;
    std::string driver_;
};

}  // namespace

namespace {

// The sound libraries under SDL write their own complaints to standard error while a device is
// looked for (eight lines of ALSA on a machine without a card). The caller reports the outcome
// in one line, so those are held back for the call.
class QuietStandardError {
public:
    QuietStandardError() {
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        const int sink = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && sink >= 0) ::dup2(sink, STDERR_FILENO);
        if (sink >= 0) ::close(sink);
    }
    ~QuietStandardError() {
        std::fflush(stderr);
        if (saved_ >= 0) {
            ::dup2(saved_, STDERR_FILENO);
            ::close(saved_);
        }
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved_ = -1;
};

}  // namespace

std::unique_ptr<AudioDevice> CreateSdlAudioDevice(std::string* error) {
    auto device = std::make_unique<SdlAudioDevice>();
    QuietStandardError quiet;
    if (!device->Open(error)) device.reset();  // its clean-up may complain too
    return device;
}

}  // namespace host
