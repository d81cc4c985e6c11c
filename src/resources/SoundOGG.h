#pragma once
// An Ogg Vorbis sound among the packaged audio files, played through the sound player's ports.
// Everything that touches the engine's audio runs on the UI thread; other threads wait for it.

#include <memory>

#include "resources/SoundBase.h"

namespace tfw {

class SoundOGG : public SoundBase {
public:
    SoundOGG(Clip clip, int32_t type, int32_t loop) : SoundBase(std::move(clip), type, loop) {}

    /// The packaged clip of the name without its last extension ("Data/sound/bgm.ogg" is the
    /// clip "Data/sound/bgm"); a sound without data when there is none. Type 1, loop 0.
    /// IOException when the file is there but is not a clip.
    static std::unique_ptr<SoundOGG> Load(const String& file);

    /// Restarts a playing sound in place; otherwise finds a port (or takes one over from a
    /// sound of lower priority) and starts there. A muted effect is not started.
    void Play(int32_t volume, bool mute) override;
    /// The audio source's volume: 0 when muted, else volume / 255. Nothing without a port.
    void SetVolume(int32_t volume, bool mute) override;
    /// Stops the audio source, frees the ports and leaves the playing list.
    void Stop() override;
    /// Stop, then SoundBase::Dispose.
    void Dispose() override;
    int32_t GetState() override;

private:
    void PlayOnUiThread(int32_t volume, bool mute);
    void SetVolumeOnUiThread(int32_t volume, bool mute);
    void StopOnUiThread();
};

}  // namespace tfw
