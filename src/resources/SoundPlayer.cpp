/*
 * Shares a fixed set of audio sources among sounds. Play passes a sound its type's volume and mute
 * switch; the sound then calls back for a port, registers on it and, if it loops, joins the
 * playing list. Volume and mute changes walk that list, so a sound played once keeps the volume it
 * started with. Ports and list hold plain pointers, which Forget clears when a sound is destroyed.
 */
#include "resources/SoundPlayer.h"

#include <memory>

#include "core/Exception.h"
#include "host/AudioDevice.h"
#include "host/Engine.h"

namespace tfw {

namespace {
std::unique_ptr<SoundPlayer> g_instance;
}  // namespace

SoundPlayer& SoundPlayer::GetInstance() {
    // The player of an engine that has ended is gone with it; this only guards a player whose
    // engine is not the running one.
    if (g_instance && g_instance->engine_ != host::Engine::Current()) g_instance.reset();
    if (!g_instance) {
        g_instance.reset(new SoundPlayer());
        try {
            g_instance->Init();
        } catch (...) {
            // A player whose Init failed is dropped, so Peek does not return it and the next call
            // tries again.
            g_instance.reset();
            throw;
        }
    }
    return *g_instance;
}

void SoundPlayer::Reset() {
    g_instance.reset();
}

SoundPlayer* SoundPlayer::Peek() {
    return g_instance.get();
}

SoundPlayer::~SoundPlayer() {
    // The hook captures this player, so it must go when the player dies before its engine. After
    // EngineEnded the pointer is null and the ending engine is left alone.
    if (engine_) engine_->RemoveEndHook(endHook_);
}

void SoundPlayer::EngineEnded() {
    engine_ = nullptr;
    for (Port& p : port_) p = Port{};
    playingList_.RemoveAllElements();
    // Must stay the last statement, since members are gone afterwards.
    if (g_instance.get() == this) g_instance.reset();  // deletes this
}

void SoundPlayer::Init() {
    host::Engine* engine = host::Engine::Current();
    if (!engine) throw InvalidOperationException("the sound player needs a running engine");
    // A repeated Init on the same engine keeps the one hook already registered.
    if (engine_ != engine) {
        if (engine_) engine_->RemoveEndHook(endHook_);
        engine_ = engine;
        endHook_ = engine->AddEndHook([this] { EngineEnded(); });
    }
    // The sources of the "SoundPlayer" object: they only play when told to.
    for (Port& p : port_) {
        p.component = &engine->Audio().CreateSource();
        p.sound = nullptr;
    }
    volume_ = {127, 127};
    mute_ = {false, false};
    playingList_.RemoveAllElements();
    suspend2_ = false;
    isSilentMode_ = false;
    masterVolume_ = {1, 1};
}

size_t SoundPlayer::Type(int32_t type) {
    if (type != 0 && type != 1) {
        throw ArgumentOutOfRangeException("sound type " + String(std::to_string(type).c_str()) +
                                          " is not 0 or 1");
    }
    return static_cast<size_t>(type);
}

int32_t SoundPlayer::CheckPort(int32_t port) {
    if (port < 0 || port >= PORT_NUM) {
        throw IndexOutOfRangeException("port " + String(std::to_string(port).c_str()) + " does not exist");
    }
    return port;
}

void SoundPlayer::Play(SoundBase& s) {
    // Silent mode only blocks new starts; sounds already playing go on.
    if (isSilentMode_) return;
    size_t t = Type(s.SoundType());
    // The product is on a scale where 255 is full: 127 with a master factor of 2 gives 254.
    s.Play(volume_[t] * masterVolume_[t], mute_[t]);
}

void SoundPlayer::SetVolume(int32_t type, int32_t volume) {
    size_t t = Type(type);
    volume_[t] = volume;
    // Copied first: a sound that fails is stopped, which takes it out of the list.
    std::vector<SoundBase*> list = playingList_.List();
    for (SoundBase* s : list) {
        if (s->SoundType() == type) s->SetVolume(volume_[t] * masterVolume_[t], mute_[t]);
    }
}

void SoundPlayer::SetMute(int32_t type, bool mute) {
    size_t t = Type(type);
    mute_[t] = mute;
    // Iterates over a copy for the same reason as SetVolume.
    std::vector<SoundBase*> list = playingList_.List();
    for (SoundBase* s : list) {
        if (s->SoundType() == type) s->SetVolume(volume_[t] * masterVolume_[t], mute_[t]);
    }
}

void SoundPlayer::ReflectVolumeAndMute() {
    for (int32_t t = 0; t < 2; ++t) {
        // SetMasterVolume only stores its factor; sending the stored volume again is what brings
        // it to the loops.
        SetVolume(t, volume_[static_cast<size_t>(t)]);
        SetMute(t, mute_[static_cast<size_t>(t)]);
    }
}

// Only chooses a port and does not reserve it; the caller must still call SetPort.
int32_t SoundPlayer::GetPort(int32_t priority) {
    for (int32_t i = 0; i < PORT_NUM; ++i) {
        Port& p = port_[static_cast<size_t>(i)];
        // A port with a sound that is not playing counts as finished, so a sound must be started
        // after SetPort before the next search.
        if (p.sound && !p.component->IsPlaying()) RemovePort(i);
    }
    for (int32_t i = 0; i < PORT_NUM; ++i) {
        if (!port_[static_cast<size_t>(i)].sound) return i;
    }
    // Every port holds a sound here, so the pointers are not null. Equal priority may be
    // displaced: with priorities 2, 1, 0, 0 a request of 1 gets port 2; with 2, 2, 1, 2 a request
    // of 0 gets -1.
    for (int32_t level = 0; level <= priority; ++level) {
        for (int32_t i = 0; i < PORT_NUM; ++i) {
            if (port_[static_cast<size_t>(i)].sound->Priority() == level) return i;
        }
    }
    return -1;
}

host::AudioSource* SoundPlayer::GetAudioSource(const SoundBase* sound) const {
    for (const Port& p : port_) {
        // Without the null test, a null sound would match the first empty port.
        if (p.sound == sound && sound) return p.component;
    }
    return nullptr;
}

void SoundPlayer::SetPort(int32_t port, SoundBase* sound) {
    Port& p = port_[static_cast<size_t>(CheckPort(port))];
    if (p.sound) RemovePort(port);
    p.component->SetClip(sound ? sound->Data() : nullptr);
    p.sound = sound;
}

void SoundPlayer::RemovePort(int32_t port) {
    Port& p = port_[static_cast<size_t>(CheckPort(port))];
    p.component->SetClip(nullptr);  // also stops it
    p.sound = nullptr;
}

void SoundPlayer::RemovePort(const SoundBase* sound) {
    for (int32_t i = 0; i < PORT_NUM; ++i) {
        if (sound && port_[static_cast<size_t>(i)].sound == sound) RemovePort(i);
    }
}

void SoundPlayer::AddPlayingList(SoundBase* sound) {
    // Listed at most once, so the single removal in RemovePlayingList is enough.
    if (!playingList_.Contains(sound)) playingList_.AddElement(sound);
}

void SoundPlayer::RemovePlayingList(SoundBase* sound) {
    playingList_.RemoveElement(sound);
}

// Called from the SoundBase destructor, when the derived part is already gone: the pointer is only
// compared, never followed.
void SoundPlayer::Forget(const SoundBase* sound) {
    RemovePort(sound);
    while (playingList_.RemoveElement(const_cast<SoundBase*>(sound))) {
    }
}

}  // namespace tfw
