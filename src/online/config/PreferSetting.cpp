/*
 * Loads the version from a packaged INI resource and prepares the settings folder. InitConfigs
 * handles the folder first and then always goes on to the version, which does not depend on it.
 * Parsing borrows the process-wide IniFileIO.
 */
#include "online/config/PreferSetting.h"

#include <filesystem>

#include "host/AtomicFile.h"
#include "host/HostError.h"
#include "online/Debug.h"
#include "online/GameSystemInfo.h"
#include "online/Globals.h"
#include "online/config/IniFileIO.h"
#include "online/resources/ResourceMgr.h"

namespace online {

void VersionSetting::LoadSettings() {
    ResourceMgr* resources = Globals::Instance().MResourceManager.get();
    // A missing resource manager, a missing resource and one of another type all end as null here.
    std::shared_ptr<TextAsset> text =
        resources ? std::dynamic_pointer_cast<TextAsset>(resources->Load(FullPath())) : nullptr;
    if (!text) {
        Debug::Log(String("[VersionSetting:]Cannot find the file ") + FullPath() + " in the Resources directory.");
        return;
    }
    const std::string& bytes = text->Bytes();
    // Opening the buffer closes whatever INI file is open elsewhere, flushing its pending writes.
    IniFileIO::OpenBuffer(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    // Must be read before Close, which clears the settings.
    version_ = IniFileIO::ReadString(sectionVal_, "Version");
    IniFileIO::Close();
}

void GameSystemSetting::InitConfigs() {
    const String persistent = GameSystemInfo::PersistentDataPath();
    if (persistent.IsNullOrEmpty()) {
        Debug::Log(String("There is no persistent data folder for the settings folder."));
    } else {
        persistentPath_ = persistent + "/Config/";
        const std::filesystem::path folder(persistentPath_.ToUtf8());
        std::error_code ec;
        // The error_code form does not throw; a failed check counts as no folder and leads to the
        // attempt to create it.
        if (std::filesystem::is_directory(folder, ec)) {
            Debug::Log(persistentPath_);
        } else {
            try {
                host::MakeFolders(folder);
                Debug::Log(String("Create the folder ") + persistentPath_);
            } catch (const host::HostError& e) {
                Debug::LogError(String::FromUtf8(e.what()));
            }
        }
    }
    ParseVersionSetting();
}

void GameSystemSetting::ParseVersionSetting() {
    // Replaces the earlier object, so pointers from GetVersionSetting do not survive another call.
    verSetting_ = std::make_unique<VersionSetting>();
    verSetting_->LoadSettings();
}

}  // namespace online
