#pragma once
// A language fixture with packaged assets and a preferences file of its own, so a test can make
// "xls.dat" and "language.dat" with the packer and start the program several times.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "LanguageFixture.h"
#include "Packer.h"
#include "core/AssetReader.h"
#include "core/Storage.h"
#include "host/Preferences.h"

namespace tfw::testing {

class LanguageAssetsFixture : public LanguageFixture {
protected:
    using Files = std::map<std::string, std::string>;

    void SetUp() override {
        LanguageFixture::SetUp();
        std::string pattern = (std::filesystem::temp_directory_path() / "arcade-lang-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        Config::PID = 88;
        Config::LANGUAGE = 1;
        Point();
    }

    void TearDown() override {
        Language::SetPreferences(nullptr);
        prefs_.reset();
        AssetReader::Reset();
        Storage::SetDataPath(nullptr);
        LanguageFixture::TearDown();
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    /// A new start of the program: the language state as at launch, the preferences read back
    /// from their file, the device in `locale`.
    void Restart(const char* locale) {
        SetDeviceLocale(locale);
        Language::ResetForTest();
        Point();
    }

    /// Packs `files` (name, content) into the packaged archive `name`.
    void Archive(const std::string& name, const Files& files) {
        std::filesystem::path folder = root_ / ("src-" + name);
        std::filesystem::remove_all(folder);
        for (const auto& [file, content] : files)
            Write(folder / file, content);
        ByteArray archive = packer::PackFolder(folder, {});
        Write(Packaged(name), std::string(archive.View()));
    }

    /// A loose packaged file.
    void Packaged(const std::string& name, const std::string& content) { Write(Packaged(name), content); }
    void RemovePackaged(const std::string& name) { std::filesystem::remove(Packaged(name)); }

    host::Preferences& Prefs() { return *prefs_; }

private:
    std::filesystem::path Packaged(const std::string& name) const { return root_ / "assets" / "Data" / name; }

    static void Write(const std::filesystem::path& path, const std::string& bytes) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    void Point() {
        AssetReader::Reset();
        AssetReader::SetAssetFolder((root_ / "assets").string());
        Storage::SetDataPath(String((root_ / "data").string().c_str()));
        prefs_ = std::make_unique<host::Preferences>(root_ / "prefs");
        Language::SetPreferences(prefs_.get());
    }

    std::filesystem::path root_;
    std::unique_ptr<host::Preferences> prefs_;
};

}  // namespace tfw::testing
