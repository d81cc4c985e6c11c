/*
 * Turns a "Sounds" tree into a map from scene name to that scene's music and effect lists. Load
 * builds each scene entry completely in a local value and stores it only then, while Music and
 * Number read the single rows. GetSceneMusicElement afterwards answers from that map.
 */
#include "online/config/SoundConfig.h"

#include "core/Exception.h"
#include "online/config/StrParser.h"

namespace online {

namespace {

float Number(const XmlElement& row, std::u16string_view name, float unreadable) {
    const String text = row.Attribute(name);
    if (text.IsNull()) return 0;
    // Overflow counts as unreadable too, so a volume of "1e99" becomes 100 while a missing one
    // becomes 0.
    return StrParser::ParseFloat(text, unreadable);
}

SoundConfig::MusicElement Music(const XmlElement& row) {
    SoundConfig::MusicElement m;
    const String name = row.Attribute(u"Name");
    m.name = name.IsNull() ? String::Empty() : name;
    m.startDelay = Number(row, u"StartDelayTime", 0);
    m.delay = Number(row, u"DelayTime", 0);
    m.volume = Number(row, u"Volume", 100);
    return m;
}

}  // namespace

bool SoundConfig::Load(const XmlElement* root) {
    if (!root || root->Tag() != "Sounds" || root->Children().empty()) return false;
    for (const XmlElement& scene : root->Children()) {
        if (scene.Tag() != "LoadingMusic" && scene.Tag() != "SceneMusic") continue;
        SceneMusicElement entry;
        entry.sceneName = scene.Attribute(u"Name");
        if (entry.sceneName.IsNull()) throw tfw::ArgumentNullException("a scene entry has no Name");
        if (_mSceneMusicElement.contains(entry.sceneName))
            throw tfw::ArgumentException(String("An item with the same key has already been added: ") + entry.sceneName);
        for (const XmlElement& row : scene.Children()) {
            if (row.Tag() == "Music") entry.usableMusicList.push_back(Music(row));
            if (row.Tag() == "SoundEffect") entry.usableSoundEffectList.push_back(Music(row));
        }
        // The stored pair builds its key first, so the name is copied before the entry is moved
        // from.
        _mSceneMusicElement.emplace(entry.sceneName, std::move(entry));
    }
    return true;
}

const SoundConfig::SceneMusicElement* SoundConfig::GetSceneMusicElement(const String& sceneName) const {
    const auto it = _mSceneMusicElement.find(sceneName);
    // The pointer refers into the map; unordered_map keeps its elements in place when it grows.
    return it == _mSceneMusicElement.end() ? nullptr : &it->second;
}

}  // namespace online
