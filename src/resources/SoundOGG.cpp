/*
 * Plays a packaged clip through a port of the sound player, handing the work on audio sources to
 * the UI thread and waiting for it. A start first ends the sound's earlier one, then asks for a
 * port by priority and registers there; volume and looping follow, because the source is found
 * through the port. An exception during a start or a volume change is logged and the sound
 * stopped.
 */
#include "resources/SoundOGG.h"

#include <any>
#include <functional>

#include "core/AssetReader.h"
#include "core/Config.h"
#include "core/Exception.h"
#include "core/Log.h"
#include "core/UiThreadDispatcher.h"
#include "host/AudioDevice.h"
#include "host/HostError.h"
#include "resources/SoundPlayer.h"

namespace tfw {

namespace {

void OnUiThread(const std::function<void()>& body) {
    // The body is captured by reference and writes to its caller's locals, so this must not return
    // before it has run.
    UiThreadDispatcher::Run(
        [&body]() -> std::any {
            body();
            return {};
        },
        true);
}

}  // namespace

std::unique_ptr<SoundOGG> SoundOGG::Load(const String& file) {
    String path = file;
    if (int32_t dot = path.LastIndexOf(u'.'); dot >= 0) path = path.Substring(0, dot);
    std::string utf8 = path.ToUtf8();
    Clip clip;
    OnUiThread([&] {
        try {
            clip = host::AudioClip::LoadPackaged(AssetReader::AssetFolder(), utf8);
        } catch (const host::HostError& e) {
            throw IOException(String::FromUtf8(e.what()));
        }
    });
    return std::make_unique<SoundOGG>(std::move(clip), 1, 0);
}

void SoundOGG::Play(int32_t volume, bool mute) {
    OnUiThread([&] {
        try {
            PlayOnUiThread(volume, mute);
        } catch (...) {
            Log::Info(std::current_exception());
            StopOnUiThread();
        }
    });
}

void SoundOGG::PlayOnUiThread(int32_t volume, bool mute) {
    SoundPlayer& player = SoundPlayer::GetInstance();
    if (host::AudioSource* source = player.GetAudioSource(this)) {
        if (GetState() == PLAYING && source->IsPlaying()) {
            SetVolumeOnUiThread(volume, mute);
            // Restarting in place keeps the port, and `priority_` stays as the earlier start set
            // it.
            source->Rewind();
            return;
        }
    }
    StopOnUiThread();
    // Tested after the stop, so an earlier start of a muted effect ends too. Muted music goes on
    // to start at volume 0.
    if (mute && type_ == 1) return;
    // The clip is decoded at its first start; a damaged one is reported here and not started.
    if (data_) data_->Prepare();
    // Set before the port search, and read again when later sounds compete for the port. With four
    // loops playing, an effect played once (0) gets no port, while another loop (2) takes port 0.
    priority_ = loop_ != 0 ? MAX_PRIORITY : type_ == 0 ? NORM_PRIORITY : MIN_PRIORITY;
    int32_t port = player.GetPort(priority_);
    if (port == -1) return;
    player.RemovePort(port);
    player.SetPort(port, this);
    SetVolumeOnUiThread(volume, mute);
    host::AudioSource* source = player.GetPortInfo(port).component;
    source->SetLoop(loop_ != 0);
    if (loop_ != 0) player.AddPlayingList(this);
    source->Play();
}

void SoundOGG::SetVolume(int32_t volume, bool mute) {
    // A loop whose port went to another sound can still be in the playing list; it has no source
    // to change.
    if (!track_()) return;
    OnUiThread([&] {
        try {
            SetVolumeOnUiThread(volume, mute);
        } catch (...) {
            Log::Info(std::current_exception());
            StopOnUiThread();
        }
    });
}

void SoundOGG::SetVolumeOnUiThread(int32_t volume, bool mute) {
    host::AudioSource* source = track_();
    if (!source) return;
    // Integer division: 127 becomes 12, so the source gets about 0.047 instead of 0.498.
    if (Config::ENGINE_EDITOR) volume /= 10;
    source->SetVolume(mute ? 0.0f : static_cast<float>(volume) / 255.0f);
}

void SoundOGG::Stop() {
    OnUiThread([&] { StopOnUiThread(); });
}

// Also runs inside the catch blocks above, so it logs exceptions instead of passing them on. Peek
// keeps a stop from creating a player.
void SoundOGG::StopOnUiThread() {
    try {
        SoundPlayer* player = SoundPlayer::Peek();
        if (!player) return;
        if (host::AudioSource* source = player->GetAudioSource(this)) source->Stop();
        player->RemovePort(this);
        // Also after SetLoop(0) on a started loop: the list must not keep a stopped sound.
        player->RemovePlayingList(this);
    } catch (...) {
        Log::Info(std::current_exception());
    }
}

void SoundOGG::Dispose() {
    // The port gives up the clip before the base class releases it.
    Stop();
    SoundBase::Dispose();
}

int32_t SoundOGG::GetState() {
    if (!data_) return NO_DATA;
    host::AudioSource* source = track_();
    // PAUSED also covers a sound that never started or has lost its port.
    if (!source) return PAUSED;
    bool playing = false;
    OnUiThread([&] { playing = source->IsPlaying(); });
    return playing ? PLAYING : PAUSED;
}

}  // namespace tfw
