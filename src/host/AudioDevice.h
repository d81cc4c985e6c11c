#pragma once
// The engine's audio: a device with any number of audio sources, each playing one clip at a
// volume, once or looping. Two devices share this surface: the window's, which mixes the
// sources into the sound card through SDL, and the headless one, which plays into nothing but
// moves every source along the engine's clock, so a run without sound still knows what plays,
// where each clip is and when it ends. Both keep a short history of what was played.
//
// Sources may be used from any thread; the device's lock guards them against its mixer.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "host/AudioClip.h"

namespace host {

class AudioDevice;

/// One voice of the device. Made by AudioDevice::CreateSource, owned by the device.
class AudioSource {
public:
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;

    /// Position of the source among the device's sources.
    int32_t Index() const { return index_; }
    /// Puts a clip on the source (null: none); the source stops and goes back to time 0.
    void SetClip(std::shared_ptr<const AudioClip> clip);
    std::shared_ptr<const AudioClip> Clip() const;
    /// 0 (silent) to 1 (as recorded); other values are clamped.
    void SetVolume(float volume);
    float Volume() const;
    /// A looping source starts again at 0 when its clip ends; otherwise it stops there.
    void SetLoop(bool loop);
    bool Loop() const;
    /// Starts playing from the current time. Without a clip nothing plays. Does nothing while
    /// the source plays already.
    void Play();
    /// Stops and goes back to time 0.
    void Stop();
    /// True from Play until Stop or the end of a clip that does not loop.
    bool IsPlaying() const;
    /// Where the source is in its clip, in seconds; SetTime clamps to the clip's length.
    double Time() const;
    void SetTime(double seconds);
    /// SetTime(0).
    void Rewind() { SetTime(0); }

private:
    friend class AudioDevice;
    AudioSource(AudioDevice* device, int32_t index) : device_(device), index_(index) {}

    AudioDevice* device_;
    int32_t index_;
    // Guarded by the device's lock.
    std::shared_ptr<const AudioClip> clip_;
    float volume_ = 1;
    bool loop_ = false;
    bool playing_ = false;
    double pos_ = 0;  // in frames of the clip
    // Where the headless device last set pos_: positions are reckoned from here, so that
    // frame-sized steps do not add up rounding errors.
    int64_t anchorMicros_ = 0;
    double anchorPos_ = 0;
    size_t record_ = 0;  // serial of this play's history record
};

/// The base of both devices: the sources, the mixer and the history.
class AudioDevice {
public:
    /// One start of a source: which clip, when it started and when it stopped, in device time.
    struct PlayRecord {
        int32_t source = 0;
        std::string clip;
        int64_t startMicros = 0;
        int64_t endMicros = -1;  ///< -1 while it plays
    };
    /// History entries kept (the oldest are dropped).
    static constexpr size_t kHistorySize = 256;

    virtual ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    /// "null" for the headless device, "sdl:" and the driver's name for the window's.
    virtual std::string Name() const = 0;
    /// A new source, valid as long as the device.
    AudioSource& CreateSource();
    size_t SourceCount() const;
    AudioSource& Source(size_t index);
    /// Device time: how much has been played since the device opened, in microseconds.
    int64_t TimeMicros() const;
    /// The recent starts of sources, oldest first.
    std::vector<PlayRecord> History() const;
    /// Forgets the history (tests).
    void ClearHistory();

protected:
    AudioDevice() = default;
    /// Mixes `frames` stereo frames at `rate` into `out` (interleaved, added to what is there),
    /// or only moves the sources along when `out` is null. Lock held.
    void MixLocked(float* out, int64_t frames, int32_t rate);
    /// Moves the sources along by `micros` of device time without output. Lock held.
    void AdvanceLocked(int64_t micros);
    /// Brings the sources up to date before they are read or changed (headless). Lock held.
    virtual void SyncLocked() {}

    mutable std::mutex mutex_;

private:
    friend class AudioSource;
    std::unique_lock<std::mutex> Lock() const;
    PlayRecord* RecordLocked(size_t serial);
    void StartLocked(AudioSource& s);
    void EndLocked(AudioSource& s, int64_t atMicros);
    void AnchorLocked(AudioSource& s) const;
    // Steps a source by `count` frames of output, each `step` clip frames long; adds the
    // samples scaled by the volume to `out` when given. Returns the output frames used
    // before the clip ended (count when it goes on).
    int64_t RunSource(AudioSource& s, float* out, int64_t count, double step);

    std::vector<std::unique_ptr<AudioSource>> sources_;
    int64_t timeMicros_ = 0;
    int64_t mixedFrames_ = 0;  // frames mixed at mixedRate_ since timeBase_
    int32_t mixedRate_ = 0;
    int64_t timeBase_ = 0;
    std::deque<PlayRecord> history_;
    size_t historySerial_ = 0;  // serial of history_.front()
};

/// The headless device: no output; sources move along `clockMicros` (the engine's frame time).
std::unique_ptr<AudioDevice> CreateNullAudioDevice(std::function<int64_t()> clockMicros);
/// The window's device: SDL's default output, 48 kHz stereo where the driver allows. Null,
/// with the reason in `error`, when no audio device can be opened (the caller then uses the
/// null device). SDL_AUDIODRIVER picks the driver ("disk" writes to SDL_DISKAUDIOFILE).
std::unique_ptr<AudioDevice> CreateSdlAudioDevice(std::string* error);

}  // namespace host
