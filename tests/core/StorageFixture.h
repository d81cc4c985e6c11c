/*
 * Gives storage tests a unique temporary folder: SetUp creates it and points Storage and
 * AssetReader into it, and TearDown deletes it. The settings are process-wide statics, so they are
 * reset on both sides of a test. A derived SetUp has to call this one first, since the reset would
 * undo earlier settings.
 */
#pragma once
// A fresh data folder and packaged-asset folder per test, with every static of the storage code
// back at its start-up value.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "core/AssetReader.h"
#include "core/ByteArray.h"
#include "core/Config.h"
#include "core/DisplayMetrics.h"
#include "core/Encrypter.h"
#include "core/JLocale.h"
#include "core/LanguageHooks.h"
#include "core/RecordStore.h"
#include "core/Storage.h"
#include "core/UiThreadDispatcher.h"

namespace tfw::test {

class StorageFixture : public ::testing::Test {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        std::string pattern = (fs::temp_directory_path() / "arcade-storage-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, so pattern holds the real folder name afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        // Must precede the two calls below, because it clears the data path and the asset folder.
        ResetStatics();
        Storage::SetDataPath(String((root_ / "data").string().c_str()));
        AssetReader::SetAssetFolder((root_ / "assets").string());
    }

    void TearDown() override {
        ResetStatics();
        std::error_code ec;
        // The error_code form does not throw, so a failed removal cannot fail the test.
        std::filesystem::remove_all(root_, ec);
    }

    static void ResetStatics() {
        Config::ResetDefaults();
        Encrypter::ResetKey();
        RecordStore::Reset();
        Storage::ClearHeap();
        Storage::SetDataPath(nullptr);
        Storage::SetWriteProbeForTest(nullptr);
        Storage::SetFolderFlushForTest(nullptr);
        Storage::SetFlushToDisk(true);
        AssetReader::Reset();
        LanguageHooks::Reset();
        DisplayMetrics::Reset();
        UiThreadDispatcher::Install(nullptr);
    }

    std::filesystem::path FilesFolder() const { return root_ / "data" / "files"; }
    std::filesystem::path RecordFolder() const { return root_ / "data" / "records"; }
    std::filesystem::path Packaged(const std::string& name) const { return root_ / "assets" / "Data" / name; }

    /// Writes a file, creating its folders.
    static void Put(const std::filesystem::path& path, std::string_view bytes) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    static void Put(const std::filesystem::path& path, const ByteArray& bytes) { Put(path, bytes.View()); }

    static ByteArray Slurp(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        // The extra parentheses keep this from being parsed as a function declaration. A file that
        // cannot be opened yields empty text.
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return ByteArray::CopyOf(text);
    }

    std::filesystem::path root_;
};

}  // namespace tfw::test
