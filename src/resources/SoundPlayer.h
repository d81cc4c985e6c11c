#pragma once
// The single sound player: four ports, each an audio source of the engine, a volume and a mute
// switch per sound type (0 music, 1 effects), and the list of looping sounds that volume and
// mute changes reach. A sound takes a free port, or the port of a sound of lower priority.
// The tables have no lock: the game uses the player on the UI thread.
//
// The player belongs to the engine it was made on: that engine's end drops it (its ports hold
// the engine's audio sources), and the next GetInstance makes a fresh one on the next engine.
// Locks are taken in one order: the player (no lock, UI thread), then a source, which takes its
// device's lock; the device's mixer takes only that lock.

#include <array>
#include <cstdint>

#include "core/Vector.h"
#include "resources/SoundBase.h"

namespace host {
class AudioDevice;
class AudioSource;
class Engine;
}  // namespace host

namespace tfw {

class SoundPlayer {
public:
    static constexpr int32_t PORT_NUM = 4;

    struct Port {
        host::AudioSource* component = nullptr;  ///< owned by the engine's audio device
        SoundBase* sound = nullptr;
    };

    /// The player, made on first use with four sources of the running engine's audio device.
    /// InvalidOperationException when no engine runs.
    static SoundPlayer& GetInstance();
    /// Drops the player; the next GetInstance makes a new one (tests, the application's quit).
    static void Reset();
    /// The player if one was made on the running engine, else null (no player is made).
    static SoundPlayer* Peek();

    ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    /// Four fresh sources of the running engine, default volumes and switches.
    void Init();
    /// Unless silent: `s.Play` with its type's volume times master volume and mute switch.
    /// ArgumentOutOfRangeException for a type other than 0 and 1.
    void Play(SoundBase& s);
    /// Stores the type's volume and applies it to the playing list's sounds of that type.
    void SetVolume(int32_t type, int32_t volume);
    /// Stores the type's mute switch and applies it as SetVolume does.
    void SetMute(int32_t type, bool mute);
    /// SetVolume then SetMute with the stored values, for type 0 and then 1.
    void ReflectVolumeAndMute();
    void Suspend() { suspend2_ = true; }
    void Resume() { suspend2_ = false; }
    bool IsSuspended() const { return suspend2_; }
    bool IsSilentMode() const { return false; }
    void SetSilentMode(bool silent) { isSilentMode_ = silent; }
    void UpdateOtherAudioPlay() {}

    int32_t GetVolume(int32_t type) const { return volume_.at(Type(type)); }
    bool GetMute(int32_t type) const { return mute_.at(Type(type)); }
    /// Factor per type applied to the volume (1 by default).
    void SetMasterVolume(int32_t type, int32_t factor) { masterVolume_.at(Type(type)) = factor; }
    int32_t GetMasterVolume(int32_t type) const { return masterVolume_.at(Type(type)); }

    /// Frees the ports whose sound has ended, then the first free port, else the first port of
    /// the lowest priority not above `priority`; -1 when every port holds a higher one.
    int32_t GetPort(int32_t priority);
    host::AudioSource* GetAudioSource(const SoundBase* sound) const;
    /// Frees the port, gives its audio source the sound's clip and records the sound on it.
    void SetPort(int32_t port, SoundBase* sound);
    void RemovePort(int32_t port);
    void RemovePort(const SoundBase* sound);
    void AddPlayingList(SoundBase* sound);
    void RemovePlayingList(SoundBase* sound);

    const Port& GetPortInfo(int32_t port) const { return port_.at(static_cast<size_t>(CheckPort(port))); }
    const Vector<SoundBase*>& PlayingList() const { return playingList_; }
    /// A sound that is going away leaves the ports and the playing list.
    void Forget(const SoundBase* sound);

private:
    SoundPlayer() = default;
    static size_t Type(int32_t type);
    static int32_t CheckPort(int32_t port);
    /// Its engine is ending: the sources go with it, and so does the player.
    void EngineEnded();

    std::array<int32_t, 2> volume_{127, 127};
    std::array<bool, 2> mute_{false, false};
    Vector<SoundBase*> playingList_;
    std::array<Port, PORT_NUM> port_{};
    bool suspend2_ = false;
    bool isSilentMode_ = false;
    std::array<int32_t, 2> masterVolume_{1, 1};
    host::Engine* engine_ = nullptr;  // null once that engine has ended
    int32_t endHook_ = 0;
};

}  // namespace tfw
