#pragma once
// The music and sound effects usable in each scene: root "Sounds"; each child "LoadingMusic" or
// "SceneMusic" is a scene entry named by "Name", holding "Music" and "SoundEffect" rows ("Name",
// "StartDelayTime", "DelayTime", "Volume"). An absent number is 0; one that does not read is 0,
// or 100 for the volume. A scene without a name, or a name given twice, stops the load with an
// error; the entries before it stay.

#include <memory>
#include <unordered_map>
#include <vector>

#include "online/config/ConfigBase.h"

namespace online {

class SoundConfig : public ConfigBase {
public:
    static constexpr const char* Name = "SoundConfig";

    struct MusicElement {
        String name = String::Empty();
        float startDelay = 0;
        float delay = 0;
        float volume = 0;
    };
    struct SceneMusicElement {
        String sceneName;
        std::vector<MusicElement> usableMusicList;
        std::vector<MusicElement> usableSoundEffectList;
    };

    bool Load(const XmlElement* root) override;
    /// The scene's entry, or null.
    const SceneMusicElement* GetSceneMusicElement(const String& sceneName) const;
    int32_t SceneCount() const { return static_cast<int32_t>(_mSceneMusicElement.size()); }

private:
    std::unordered_map<String, SceneMusicElement> _mSceneMusicElement;
};

}  // namespace online
