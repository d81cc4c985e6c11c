#pragma once
// Packs made by code for the resource tests: archives of named files, PNG images, sprite sets
// and sounds, a temporary assets folder for the sounds, and a headless engine for the player.

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "OggSynth.h"
#include "ResPack.h"
#include "SebWriter.h"
#include "core/AssetReader.h"
#include "core/ByteArray.h"
#include "core/Clock.h"
#include "core/Config.h"
#include "core/JarWriter.h"
#include "core/Log.h"
#include "host/Engine.h"
#include "host/HostLog.h"
#include "localisation/Language.h"
#include "resources/ImageAtlasManager.h"
#include "resources/SoundPlayer.h"

namespace restest {

using Files = std::map<std::string, std::string>;

inline std::string Str(const std::vector<uint8_t>& b) {
    return std::string(b.begin(), b.end());
}

/// A w x h PNG of one colour (AARRGGBB).
inline std::string Png(int w, int h, const char* colour = "FFFF0000") {
    return Str(respack::RenderImageRecipe("size " + std::to_string(w) + " " + std::to_string(h) + "\nfill " +
                                          colour));
}

/// A set of `frames` frames whose one layer draws image 0 from frame 0 on.
inline std::string SebFile(int frames, int x = 0) {
    sebwriter::Key k;
    k.x = x;
    k.w = 4;
    k.h = 4;
    return Str(sebwriter::Write({1, frames, {{k}}}));
}

inline std::string Ogg(double millis) {
    auto pcm = oggsynth::Render({{oggsynth::Wave::Sine, 660, millis, 0.4}}, 22050, 1);
    return Str(oggsynth::EncodeOgg(pcm, 1, 22050));
}

inline tfw::ByteArray Archive(const Files& files) {
    tfw::JarWriter writer;
    for (const auto& [name, bytes] : files) {
        writer.Add(tfw::String(name.c_str()),
                   std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    }
    return writer.ToByteArray();
}

class ResourceTest : public ::testing::Test {
protected:
    ResourceTest() {
        static std::atomic<int> serial{0};
        root_ = std::filesystem::temp_directory_path() /
                ("arcade-res-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "assets/Data");
        tfw::AssetReader::SetAssetFolder((root_ / "assets").string());
        host::EngineSettings s;
        s.width = 64;
        s.height = 64;
        engine_ = std::make_unique<host::Engine>(std::move(s));
        engine_->Attach(app_);
        tfw::Config::ENGINE_EDITOR = false;
        tfw::Config::PRINT = true;
        host::SetLogSink([this](std::string_view line) { log_.emplace_back(line); });
        tfw::ImageAtlasManager::GetInstance().Dispose();
    }
    ~ResourceTest() override {
        tfw::ImageAtlasManager::GetInstance().Dispose();
        tfw::SoundPlayer::Reset();
        host::SetLogSink(nullptr);
        tfw::Clock::UseReal();
        tfw::Language::ResetForTest();
        tfw::Config::ResetDefaults();
        tfw::AssetReader::Reset();
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    /// Puts a packaged file below the assets folder ("Data/..." or a sound path).
    void Package(const std::string& path, const std::string& bytes) {
        auto file = root_ / "assets" / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }
    /// Log lines that contain `text`.
    int Logged(const std::string& text) const {
        int n = 0;
        for (const auto& l : log_)
            n += l.find(text) != std::string::npos;
        return n;
    }

    std::filesystem::path root_;
    host::ApplicationComponent app_;
    std::unique_ptr<host::Engine> engine_;
    std::vector<std::string> log_;
};

}  // namespace restest
