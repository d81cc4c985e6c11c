#pragma once
// A sound that the sound player plays on one of its ports: an audio clip with a sound type
// (selecting the player's volume and mute), a loop setting and the port priority of its last
// start. SoundOGG is the one working kind.

#include <cstdint>
#include <future>
#include <memory>

#include "core/Object.h"
#include "core/String.h"
#include "core/Vector.h"
#include "host/AudioClip.h"

namespace host {
class AudioSource;
}

namespace tfw {

class SoundBase : public Object {
public:
    using Clip = std::shared_ptr<const host::AudioClip>;

    // States.
    static constexpr int32_t NO_DATA = 0;
    static constexpr int32_t READY = 1;  ///< declared; never reported
    static constexpr int32_t PLAYING = 2;
    static constexpr int32_t PAUSED = 3;
    // Port priorities.
    static constexpr int32_t MIN_PRIORITY = 0;
    static constexpr int32_t NORM_PRIORITY = 1;
    static constexpr int32_t MAX_PRIORITY = 2;

    /// A sound of the clip (null: no data); it joins `soundList_`.
    SoundBase(Clip clip, int32_t type, int32_t loop);
    /// Leaves `soundList_` and every port and list of the player that still names it.
    ~SoundBase() override;
    SoundBase(const SoundBase&) = delete;
    SoundBase& operator=(const SoundBase&) = delete;

    virtual void Play(int32_t volume, bool mute) = 0;
    virtual void SetVolume(int32_t volume, bool mute) = 0;
    virtual void Stop() = 0;
    /// Unloads the clip on the UI thread; then no data, type 0, out of `soundList_`.
    virtual void Dispose();
    /// Starts decoding the clip on a thread of its own, so that its first start finds the
    /// samples (a start meanwhile waits for them); the sound waits for that thread before it
    /// lets the clip go. Nothing for a sound without data or a clip decoded already.
    void DecodeAhead();
    virtual int32_t GetState() = 0;

    /// The state (NO_DATA, PAUSED or PLAYING).
    int32_t state_();
    /// The audio source of the port that holds this sound, or null.
    host::AudioSource* track_() const;

    void SetSoundType(int32_t type) { type_ = type; }
    int32_t SoundType() const { return type_; }
    /// 0 plays once, anything else loops; a sound on a port loops there exactly when -1.
    void SetLoop(int32_t loop);
    int32_t Loop() const { return loop_; }
    int32_t Priority() const { return priority_; }
    void SetName(const String& name) { name_ = name; }
    const String& Name() const { return name_; }
    const Clip& Data() const { return data_; }
    /// "[" + name + "] " and the object's default text.
    String ToString() const override;

    /// Every sound created and not yet disposed (kept for the record; nothing reads it).
    static int32_t SoundListSize();

protected:
    String name_ = String::Empty();
    Clip data_;
    int32_t type_;
    int32_t loop_;
    int32_t priority_ = NORM_PRIORITY;

private:
    void LeaveSoundList();
    void WaitDecodeAhead();
    bool listed_ = false;
    std::future<void> decodeAhead_;
};

}  // namespace tfw
