#pragma once
// A fresh data folder per test and every class-wide state of the game and the storage code back
// at its start: the global state, the form manager, the jingle, the run seed, the camera, the record
// store, the surfaces, the canvas and the language. The game's test folders all start from it.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "app/Canvas.h"
#include "core/AssetReader.h"
#include "core/Clock.h"
#include "core/Encrypter.h"
#include "core/RecordStore.h"
#include "core/Storage.h"
#include "localisation/Language.h"
#include "screen/SurfaceManager.h"
#include "services/Config.h"
#include "shell/AppData.h"
#include "shell/FormManager.h"
#include "shell/GameSeed.h"
#include "shell/Main.h"
#include "shell/MyConfig.h"
#include "world/Camera.h"

namespace gametest {

class GameStateFixture : public ::testing::Test {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        std::string pattern = (fs::temp_directory_path() / "arcade-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        ResetStatics();
        // The game's shipped configuration (printing, debug and muted effects off).
        tfw::Config::Create(&game::MyConfig::Overrides());
        tfw::Storage::SetDataPath(tfw::String((root_ / "data").string().c_str()));
        tfw::AssetReader::SetAssetFolder((root_ / "assets").string());
    }
    void TearDown() override {
        ResetStatics();
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    static void ResetStatics() {
        game::SurfaceManager::Teardown();
        game::AppData::ResetForTest();
        game::FormManager::ResetForTest();
        game::Main::ResetForTest();
        game::GameSeed::Reset();
        // The camera outlives a new game (its cursor count and picks carry over), as a program
        // that played before would have it: each test starts with the one a first start makes.
        game::Camera::DestroyInstance();
        game::MyConfig::DEBUG_SOUND_STOP = false;
        tfw::Config::ResetDefaults();
        tfw::Encrypter::ResetKey();
        tfw::RecordStore::Reset();
        tfw::Storage::ClearHeap();
        tfw::Storage::SetDataPath(nullptr);
        tfw::AssetReader::Reset();
        tfw::Canvas::ResetForTest();
        tfw::Language::ResetForTest();
        tfw::Clock::UseReal();
    }
    /// Record storage over this test's folder, with the game's record key.
    void OpenRecords() {
        tfw::Encrypter::SetEncryptionKey(game::MyConfig::RecordKey());
        tfw::RecordStore::Setup();
    }
    std::filesystem::path RecordFolder() const { return root_ / "data" / "records"; }
    std::vector<uint8_t> ReadFile(const std::filesystem::path& p) const {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void WriteFile(const std::filesystem::path& p, const std::vector<uint8_t>& bytes) const {
        std::filesystem::create_directories(p.parent_path());
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    std::filesystem::path root_;
};

}  // namespace gametest
