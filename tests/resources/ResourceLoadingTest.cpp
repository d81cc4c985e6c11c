// Packs loaded the way the program loads them: the framework pack in the application's creation
// entry, and a pack with every list option from a worker while the engine runs frames.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include "OggSynth.h"
#include "ResPack.h"
#include "app/Canvas.h"
#include "app/IApplication.h"
#include "app/TestForms.h"
#include "core/AssetReader.h"
#include "core/Clock.h"
#include "core/Config.h"
#include "core/DisplayMetrics.h"
#include "core/Storage.h"
#include "localisation/Language.h"
#include "resources/ImageAtlasManager.h"
#include "resources/ResourceManager.h"
#include "resources/SoundPlayer.h"
#include "services/TovraPlugin.h"

namespace tfw {
namespace {

namespace fs = std::filesystem;

// The smallest application that gives the engine a form to run. The member order matters: fm and
// form are constructed with a reference to log, so log has to be declared first. GetConfig hands
// out a pointer to config_, which stays valid as long as the application lives.
class PackApp : public IApplication {
public:
    apptest::CallLog log;
    apptest::TestManager fm{log};
    std::shared_ptr<apptest::TestForm> form = std::make_shared<apptest::TestForm>(log, "main");
    FormManagerBase* GetFormManager() override { return &fm; }

protected:
    void OnCreate() override { fm.Push(form); }
    void OnUpdate() override { fm.Execute(); }
    void OnDraw() override { fm.OnDraw(); }
    const ConfigOverrides* GetConfig() const override { return &config_; }

private:
    ConfigOverrides config_{{"ENGINE_EDITOR", false}, {"PRINT", false}};
};

// Gives each test a private assets folder and an engine that is created late, by Start. engine_ is
// declared after app_, so it is destroyed before the application attached to it.
class ResourceLoadingTest : public ::testing::Test {
protected:
    ResourceLoadingTest() {
        root_ = fs::temp_directory_path() / ("arcade-load-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "assets/Data");
        AssetReader::SetAssetFolder((root_ / "assets").string());
    }
    // Undoes the process-wide state so the next test starts from defaults. Atlases are disposed
    // while the engine still exists, and the engine goes before the sound player, clock and
    // settings are reset under it.
    ~ResourceLoadingTest() override {
        ImageAtlasManager::GetInstance().Dispose();
        engine_.reset();
        SoundPlayer::Reset();
        Clock::UseReal();
        Config::ResetDefaults();
        TovraPlugin::ResetForTest();
        Canvas::ResetForTest();
        DisplayMetrics::Reset();
        Storage::SetDataPath(String());
        Language::ResetForTest();
        AssetReader::Reset();
        // The error_code overload reports a failed removal without throwing, as an exception
        // leaving a destructor would end the process.
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    // Call this after the packaged files are written, because the framework pack is loaded during
    // the application's creation. A failed ASSERT here returns from Start only; the calling test
    // carries on.
    void Start() {
        host::EngineSettings s;
        s.width = 120;
        s.height = 160;
        engine_ = std::make_unique<host::Engine>(std::move(s));
        engine_->Attach(app_);
        ASSERT_TRUE(engine_->RunFrame());
    }
    void Write(const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

    fs::path root_;
    PackApp app_;
    std::unique_ptr<host::Engine> engine_;
};

TEST_F(ResourceLoadingTest, TheFrameworkPackLoadsAtCreation) {
    respack::BuiltPack built = respack::Build(fs::path(ARCADE_TEST_DIR) / "../../content/tovralib");
    respack::WriteOutputs(built, root_ / "assets/Data/tovralib.dat", root_ / "assets");
    Start();
    ResourceManager* rm = app_.GetResource();
    ASSERT_NE(rm, nullptr);
    // The sizes are asserted, not just expected, because the lines below index these tables.
    ASSERT_EQ(rm->img.size(), 1u);
    ASSERT_EQ(rm->seb.size(), 4u);
    for (const auto& s : rm->seb)
        ASSERT_TRUE(s);
    EXPECT_EQ(rm->seb[0]->GetBoundingRect(), (std::array<int32_t, 4>{-24, -8, 48, 16}));  // the button
    EXPECT_EQ(rm->seb[2]->GetLayersNum(), 8);                                         // the spinner's dots
    EXPECT_EQ(rm->seb[3]->GetMaxFrame(), 10);                                         // the balloon's pieces
    EXPECT_EQ(rm->seb[3]->GetBoundingRect(0), (std::array<int16_t, 4>{0, 0, 8, 8}));  // a piece
    EXPECT_EQ(rm->seb[3]->GetBoundingRect(9), (std::array<int16_t, 4>{0, 0, 10, 6})); // its tail
    rm->img[0]->CheckUse();
    EXPECT_EQ(rm->img[0]->GetWidth(), 64);
    // The pack's images are let go after 40 paints without use and come back when drawn.
    for (int i = 0; i < 40; ++i)
        ASSERT_TRUE(engine_->RunFrame());
    // The two checks pin the limit exactly: the image is still held after 40 frames without use
    // and is gone after the 41st.
    EXPECT_NE(rm->img[0]->GetImage(), nullptr);
    ASSERT_TRUE(engine_->RunFrame());
    EXPECT_EQ(rm->img[0]->GetImage(), nullptr);
    rm->img[0]->CheckUse();
    EXPECT_NE(rm->img[0]->GetImage(), nullptr);

    ASSERT_EQ(rm->sound.size(), 2u);
    ASSERT_TRUE(rm->sound[0] && rm->sound[0]->Data());
    EXPECT_EQ(rm->sound[0]->Name(), "se_select.ogg");
    SoundPlayer::GetInstance().Play(*rm->sound[0]);
    // Playback advances with the engine's frames, so the empty body is enough: running frames is
    // the work.
    while (engine_->RunFrame() && rm->sound[0]->GetState() == SoundBase::PLAYING) {
    }
    auto h = engine_->Audio().History();
    ASSERT_EQ(h.size(), 1u);
    EXPECT_EQ(h[0].clip, "se_select");
    // Times are in microseconds: the clip lasts 100 ms, give or take 0.1 ms.
    EXPECT_NEAR(static_cast<double>(h[0].endMicros - h[0].startMicros), 100000, 100);
}

TEST_F(ResourceLoadingTest, APackWithEveryListOptionLoadsFromAWorkerInSlices) {
    const fs::path src = root_ / "src";
    // Twelve lines plus the empty one after the last newline make 13 slots. A numbered line claims
    // its slot and the others fill the free ones in order: numbered.png takes 5, so paletted.png
    // gets 4 and queued.png gets 6.
    Write(src / "img.inf",
          "plain.png\n"
          "5\tnumbered.png,pt,24\n"
          "kept.png,bin,bi,565\n"
          "bound.png,res,tri,32\n"
          "both.png,bin,res,4444\n"
          "paletted.png,colours.pal,q+2\n"
          "queued.png,q-3,@\n"
          "atlas.png,@1,160x120,e200x150\n"
          "odd.png,foo\n"
          "../deferred.png\n"
          "\n"
          "folder/last.png\n");
    // walk.seb is listed three times to get a plain, a "u" and a "v" copy of one file; the
    // trailing newline adds a fifth, empty slot.
    Write(src / "seb.inf", "walk.seb\nwalk.seb,u\nwalk.seb,v,c2\nrun.seb,c4,z\n");
    Write(src / "snd.inf", "jingle.mld\nbgm.ogg\nold.wav\n");
    Write(src / "fig.inf", "figure\n");
    Write(src / "act.inf", "0\tact\n");
    Write(src / "tex.inf", "tex\n");
    Write(src / "grp.inf", "grp\n");
    // deferred.png is left out on purpose, since a "../" line does not need its file in this pack.
    // last.png is written without the folder its list line names.
    for (const char* n :
         {"plain", "numbered", "kept", "bound", "both", "paletted", "queued", "atlas", "odd", "last"}) {
        Write(src / (std::string(n) + ".png.txt"), "size 4 4\nfill FF20A040\n");
    }
    // The length is passed explicitly because the zero bytes would otherwise end the string after
    // two characters.
    Write(src / "plain.opt", std::string("\x04\x04\x00\x00", 4));  // block mode, no blocks
    Write(src / "colours.pal", "palette");
    Write(src / "walk.seb.txt",
          "frames 6\nlayer\nkey 0 img 0 src 0 0 size 4 4 at 0 0\nkey 5 img 1 src 0 0 size 4 4 at 50 0\n");
    Write(src / "run.seb.txt", "version 0\nframes 2\nlayer\nkey 0 frect size 3 3 color FFFF0000\n");
    Write(src / "jingle.ogg.txt", "sine:523:80,sine:784:120\n");
    Write(src / "bgm.ogg.txt", "saw:110:400:0.2\nrate 11025\n");
    respack::BuiltPack built = respack::Build(src);
    respack::WriteOutputs(built, root_ / "pack.dat", root_ / "assets");
    Start();

    // Every clock read moves 40 ms on, so a slice takes four loaded entries.
    std::atomic<int64_t> now{0};
    Clock::SetSource([&] { return Clock::TimePoint(std::chrono::milliseconds(now += 40)); });
    ResourceManager rm;
    std::atomic<bool> done{false};
    std::exception_ptr failure;
    // An exception that escaped the thread function would terminate the program, so it is stored
    // and rethrown on the main thread after the join. done is set last, on success and failure
    // alike, or the frame loop would go on to its limit.
    std::thread worker([&] {
        try {
            rm.Load(built.pack, 3);
        } catch (...) {
            failure = std::current_exception();
        }
        done = true;
    });
    int64_t frames = 0;
    // The worker hands its slices to the UI thread, which is this one, so frames must keep running
    // until it reports the end.
    while (!done && frames < 100000) {
        engine_->RunFrame();
        ++frames;
    }
    worker.join();
    // The installed source refers to the local variable now, so it has to be replaced before the
    // test returns, including by a failed ASSERT below.
    Clock::UseReal();
    if (failure) std::rethrow_exception(failure);

    EXPECT_GE(rm.LoadSlices(), 3);
    // Holds because one frame runs at most one slice.
    EXPECT_GE(frames, rm.LoadSlices());  // the UI thread drew frames between the slices
    ASSERT_EQ(rm.img.size(), 13u);
    std::vector<std::string> names;
    for (const auto& i : rm.img)
        names.push_back(i ? i->name_.ToUtf8() : "-");
    EXPECT_EQ(names, (std::vector<std::string>{"plain.png", "kept.png", "bound.png", "both.png",
                                               "paletted.png", "numbered.png", "queued.png", "atlas.png",
                                               "odd.png", "-", "-", "last.png", "-"}));
    // Comes from plain.opt, which is found by the image's base name; the list line does not
    // mention it.
    EXPECT_EQ(rm.img[0]->optimizeBlockWidth_, 4);
    EXPECT_EQ(rm.img[5]->GetFormat(), Image::Format::RGB24);
    EXPECT_FALSE(rm.img[1]->src_.IsNull());
    EXPECT_EQ(rm.img[2]->file_, "bound.png");
    EXPECT_EQ(rm.img[4]->renderQueue_, 2);
    EXPECT_EQ(rm.img[6]->GetImageAtlasId(), 0);
    ASSERT_NE(rm.img[7]->atlasRegion_, nullptr);
    EXPECT_TRUE(rm.img[7]->atlasRegion_->IsValid());
    EXPECT_EQ(rm.img[7]->standardWidth_, 200);  // the build language is English
    // The "u" option gives flip 2.
    EXPECT_EQ(rm.seb[1]->GetFlip(), 2);
    EXPECT_EQ(rm.seb[2]->GetCacheSize(), 2);
    EXPECT_EQ(rm.seb[3]->GetCacheSize(), 4);
    // Mirroring turns the left edge at 50 with width 4 into -50 - 4 = -54.
    EXPECT_EQ(rm.seb[1]->GetSprite(5, 0)[Seb::SP_TRANS_X], -54);
    ASSERT_TRUE(rm.sound[0] && rm.sound[0]->Data());
    // The notes last 80 + 120 = 200 ms, which at 22050 samples a second is 4410 frames.
    EXPECT_EQ(rm.sound[0]->Data()->Frames(), 4410);
    ASSERT_TRUE(rm.sound[1] && rm.sound[1]->Data());
    EXPECT_EQ(rm.sound[1]->Data()->SampleRate(), 11025);
    // The wave line keeps its slot but stays empty, so later sounds would not shift.
    EXPECT_FALSE(rm.sound[2]);
    EXPECT_EQ(rm.list_[ResourceManager::RES_ACT_TABLE].at(0), "act");
    EXPECT_EQ(rm.LoadCnt(), 13 + 5 + 4);  // every image, set and sound line stepped past
    // The total also counts the four text tables, each with one entry and the empty slot after its
    // newline, while LoadCnt above leaves them out.
    EXPECT_EQ(rm.LoadNum(), 13 + 5 + 4 + 4 * 2);

    // Disposal from the worker goes through the UI thread too.
    done = false;
    std::thread disposer([&] {
        rm.Dispose();
        done = true;
    });
    while (!done)
        engine_->RunFrame();
    disposer.join();
    EXPECT_TRUE(rm.sound.empty());
    EXPECT_FALSE(rm.IsLoaded());
}

}  // namespace
}  // namespace tfw
