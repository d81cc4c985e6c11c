#pragma once
// Settings objects that load themselves from a packaged INI resource: the version setting, whose
// resource "GameSetting/Version" holds the section "Version" with the key "Version", and the
// settings folder of the persistent data folder that GameSystemSetting makes sure of.

#include <memory>

#include "core/String.h"

namespace online {

using tfw::String;

class PreferSetting {
public:
    virtual ~PreferSetting() = default;
    virtual String FileName() const = 0;
    virtual String FullPath() const = 0;
    virtual void LoadSettings() = 0;
    virtual void SaveSettings() = 0;
};

class VersionSetting : public PreferSetting {
public:
    String FileName() const override { return "Version"; }
    String FullPath() const override { return String("GameSetting/") + FileName(); }
    /// The version from the resource, lower-cased; unchanged (with a note) when the resource is
    /// missing or not a text.
    void LoadSettings() override;
    void SaveSettings() override {}

    const String& SectionVal() const { return sectionVal_; }
    void SetSectionVal(String section) { sectionVal_ = std::move(section); }
    /// None until loaded.
    const String& Version() const { return version_; }

private:
    String sectionVal_ = "Version";
    String version_;
};

class GameSystemSetting {
public:
    GameSystemSetting() = delete;

    /// Makes sure the persistent data folder's "Config" folder exists, then loads the version.
    static void InitConfigs();
    static void ParseVersionSetting();
    static const String& PersistentPath() { return persistentPath_; }
    static VersionSetting* GetVersionSetting() { return verSetting_.get(); }

private:
    static inline String persistentPath_ = String::Empty();
    static inline std::unique_ptr<VersionSetting> verSetting_;
};

}  // namespace online
