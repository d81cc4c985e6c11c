#include "resources/ResourceManager.h"

#include <gtest/gtest.h>

#include "ResourceFixture.h"
#include "core/DisplayMetrics.h"
#include "core/Exception.h"
#include "core/JarInflater.h"
#include "core/RecordStore.h"
#include "core/Storage.h"
#include "core/UiThreadDispatcher.h"
#include "draw/Graphics.h"
#include "draw/Material.h"
#include "draw/MeshManager.h"
#include "resources/SoundOGG.h"

namespace tfw {
namespace {

using restest::Archive;
using restest::Files;
using restest::Png;
using restest::SebFile;

class ResourceManagerTest : public restest::ResourceTest {};

// Which file each image slot was loaded from ("" for an empty slot).
std::vector<std::string> ImageNames(const ResourceManager& rm) {
    std::vector<std::string> out;
    for (const auto& i : rm.img)
        out.push_back(i ? i->name_.ToUtf8() : "");
    return out;
}

TEST_F(ResourceManagerTest, ListLinesAreNumberedAsTheListSays) {
    Files f = {{"a.png", Png(1, 1)}, {"b.png", Png(2, 2)}, {"c.png", Png(3, 3)}, {"d.png", Png(4, 4)}};
    struct Case {
        const char* list;
        std::vector<std::string> slots;
    } cases[] = {
        {"a.png\n3\tb.png\nc.png", {"a.png", "c.png", "", "b.png"}},
        {"2\ta.png\n2\tb.png\nc.png", {"c.png", "", "b.png"}},  // the later line wins
        {"a.png\r\n\r\nb.png\n", {"a.png", "", "b.png", ""}},   // empty lines take numbers
        {"-1\tc.png\n 0 \t a.png , pt ", {"a.png", "c.png"}},   // -1 is no number; parts are trimmed
        {"1\tb.png\td.png\na.png", {"a.png", "b.png"}},         // parts after the second dropped
    };
    // Loaded at once, or prepared first (its pictures queued) with a pack without pictures
    // loaded meanwhile, as the boot loads its packs: each slot holds its own file's picture.
    for (const bool prepared : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.list) + (prepared ? " (prepared)" : ""));
            Files pack = f;
            pack["img.inf"] = c.list;
            ResourceManager rm;
            if (prepared) {
                rm.Prepare(Archive(pack));
                ResourceManager().Load(Archive({{"seb.inf", "s.seb"}, {"s.seb", SebFile(2)}}), 3);
                rm.LoadPrepared();
            } else {
                rm.Load(Archive(pack), 3);
            }
            EXPECT_EQ(ImageNames(rm), c.slots);
            for (size_t i = 0; i < c.slots.size(); ++i) {
                if (!c.slots[i].empty()) {
                    EXPECT_EQ(rm.img[i]->GetWidth(), c.slots[i][0] - 'a' + 1) << i;
                }
            }
            EXPECT_EQ(rm.list_[ResourceManager::RES_IMAGE].size(), c.slots.size());
            EXPECT_TRUE(rm.IsLoaded());
        }
    }
    ResourceManager::DropQueuedPictures();
    // A missing list gives an empty table; the other kinds still load.
    ResourceManager rm;
    rm.Load(Archive({{"seb.inf", "s.seb"}, {"s.seb", SebFile(2)}, {"fig.inf", "x\n7\ty"}}), 3);
    EXPECT_TRUE(rm.img.empty());
    ASSERT_EQ(rm.seb.size(), 1u);
    EXPECT_TRUE(rm.seb[0]);
    EXPECT_EQ(rm.list_[ResourceManager::RES_FIGURE].size(), 8u);
    EXPECT_EQ(rm.list_[ResourceManager::RES_FIGURE][7], "y");
    EXPECT_EQ(rm.LoadNum(), 3);
}

TEST_F(ResourceManagerTest, ImageOptions) {
    const char* list =
        "plain.png\n"
        "sized.png,160x120,e200x150\n"
        "q.png,q-3,@\n"
        "q2.png,Q+4,@2,PT,565\n"
        "both.png,bin,res\n"
        "res.png,res,tri,4444\n"
        "odd.png,foo,q5\n"
        "dir/deep\\name.png,32,bi,24\n";
    Files f = {{"img.inf", list},
               {"plain.png", Png(2, 2)},
               {"sized.png", Png(2, 2)},
               {"q.png", Png(2, 2)},
               {"q2.png", Png(2, 2)},
               {"both.png", Png(2, 2)},
               {"odd.png", Png(2, 2)},
               {"name.png", Png(5, 3)},
               {"plain.opt", std::string("\xFF\x00", 2)}};  // sprite mode, no sprites
    Language::InstallHooks();  // the lists ask the display language through core's hooks
    for (int language : {0, 1}) {
        SCOPED_TRACE(language);
        Language::SetPriorityLanguage(language);
        log_.clear();
        ResourceManager rm;
        rm.Load(Archive(f), 3);
        ASSERT_EQ(rm.img.size(), 9u);  // the list ends with "\n": an empty last line
        const auto& img = rm.img;
        EXPECT_EQ(img[0]->GetWidth(), 2);  // decoded at load
        EXPECT_EQ(img[0]->imageAtlasId_, -1);
        EXPECT_EQ(img[0]->optimizeBlockWidth_, -1);  // its option file was read
        EXPECT_TRUE(img[0]->optimizeSeb_.has_value());
        EXPECT_EQ(img[1]->standardWidth_, language == 1 ? 200 : 160);
        EXPECT_EQ(img[1]->standardHeight_, language == 1 ? 150 : 120);
        EXPECT_EQ(img[2]->renderQueue_, -3);
        EXPECT_EQ(img[2]->imageAtlasId_, 0);
        EXPECT_EQ(img[3]->renderQueue_, 4);
        EXPECT_EQ(img[3]->imageAtlasId_, 2);
        EXPECT_EQ(img[3]->GetFormat(), Image::Format::RGB565);
        // bin wins over res: the bytes are kept and decoded on first use.
        EXPECT_FALSE(img[4]->src_.IsNull());
        EXPECT_TRUE(img[4]->file_.IsNull());
        EXPECT_EQ(img[4]->GetImage(), nullptr);
        img[4]->CheckUse();
        EXPECT_NE(img[4]->GetImage(), nullptr);
        // res binds the packaged path; nothing is read now.
        EXPECT_EQ(img[5]->file_, "res.png");
        EXPECT_EQ(img[5]->requestFilter_, Image::Filter::Trilinear);
        EXPECT_EQ(img[5]->requestFormat_, Image::Format::ARGB4444);
        // Unknown options are reported with the whole line, and the image loads.
        EXPECT_EQ(img[6]->GetWidth(), 2);
        EXPECT_EQ(Logged("のどれにも当てはまりません:odd.png,foo,q5"), 1);
        // Folders are cut off: the bare name in the archive; the last option of a kind wins.
        EXPECT_EQ(img[7]->name_, "name.png");
        EXPECT_EQ(img[7]->GetHeight(), 3);
        EXPECT_EQ(img[7]->GetFormat(), Image::Format::RGB24);
        // The images with an atlas number are packed into that atlas.
        ImageAtlasManager& atlases = ImageAtlasManager::GetInstance();
        EXPECT_NE(atlases.GetAtlas(0), nullptr);
        EXPECT_EQ(atlases.GetAtlas(1), nullptr);
        EXPECT_NE(atlases.GetAtlas(2), nullptr);
        ASSERT_NE(img[2]->atlasRegion_, nullptr);
        EXPECT_TRUE(img[2]->atlasRegion_->IsValid());
        EXPECT_EQ(img[0]->atlasRegion_, nullptr);
        atlases.Dispose();
    }
}

TEST_F(ResourceManagerTest, FailuresInsideAnEntryAreLoggedAndLoadingGoesOn) {
    Files f = {{"img.inf", "missing.png\nbad.png\ngood.png\n../later.png,bin"},
               {"bad.png", "not a png"},
               {"good.png", Png(1, 1)},
               {"seb.inf", "gone.seb\nbroken.seb\nok.seb"},
               {"broken.seb", "\x01"},
               {"ok.seb", SebFile(3)},
               {"snd.inf", "music.wav\nnone.ogg"}};
    ResourceManager rm;
    rm.Load(Archive(f), 3);
    // Missing and damaged image files give the image made from no bytes or from the damaged
    // ones (the archive logs the missing file itself).
    EXPECT_EQ(ImageNames(rm), (std::vector<std::string>{"missing.png", "bad.png", "good.png", ""}));
    EXPECT_EQ(Logged("[missing.png]"), 1);
    // A deferred "bin" image that the later archive lacks: its empty slot cannot take options.
    rm.Load(Archive({{"x", "y"}}), 3);
    EXPECT_EQ(Logged("loadImageに失敗:later.png"), 1);
    EXPECT_FALSE(rm.img[3]);
    EXPECT_FALSE(rm.seb[0]);
    EXPECT_FALSE(rm.seb[1]);
    EXPECT_TRUE(rm.seb[2]);
    EXPECT_EQ(Logged("loadSebに失敗:broken.seb"), 1);
    // A wave names no working kind: nothing, and with the name bit set a logged failure. An Ogg
    // whose clip is missing is a sound without data.
    EXPECT_FALSE(rm.sound[0]);
    EXPECT_EQ(Logged("loadSoundに失敗:music.wav"), 1);
    ASSERT_TRUE(rm.sound[1]);
    EXPECT_EQ(rm.sound[1]->GetState(), SoundBase::NO_DATA);
}

TEST_F(ResourceManagerTest, ErrorsOutsideTheGuardsFailTheLoadAndTheNextLoadStartsAfresh) {
    struct Case {
        const char* what;
        Files files;
    } cases[] = {
        {"a list number that is not a number", {{"img.inf", "x\ta.png"}}},
        {"a list number below -1", {{"seb.inf", "-2\ta.seb"}}},
        {"a list number beyond any table", {{"snd.inf", "70000\ta.ogg"}}},
        {"q+ without a number", {{"img.inf", "a.png,q+x"}, {"a.png", Png(1, 1)}}},
        {"q- of the lowest int", {{"img.inf", "a.png,q--2147483648"}, {"a.png", Png(1, 1)}}},
        {"a size option that is not one", {{"img.inf", "a.png,box"}, {"a.png", Png(1, 1)}}},
        {"a cache size that is not a number", {{"seb.inf", "a.seb,cx"}, {"a.seb", SebFile(1)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResourceManager rm;
        EXPECT_THROW(rm.Load(Archive(c.files), 3), FormatException);
        EXPECT_FALSE(rm.IsLoaded());
        rm.Load(Archive({{"img.inf", "b.png"}, {"b.png", Png(1, 1)}}), 3);
        EXPECT_TRUE(rm.IsLoaded());
        EXPECT_EQ(ImageNames(rm), (std::vector<std::string>{"b.png"}));
    }
}

TEST_F(ResourceManagerTest, SpriteSetsCopiesMirrorsCachesAndNames) {
    Files f = {{"seb.inf", "walk.seb\nwalk.seb,u\nwalk.seb,v,c3,x\nrun.seb,uv"},
               {"walk.seb", SebFile(4, 5)},
               {"run.seb", SebFile(2)}};
    ResourceManager rm;
    rm.Load(Archive(f), 3);
    ASSERT_EQ(rm.seb.size(), 4u);
    Seb& first = *rm.seb[0];
    Seb& second = *rm.seb[1];
    EXPECT_EQ(first.GetFlip(), 0);
    EXPECT_EQ(second.GetFlip(), 2);
    EXPECT_EQ(second.SpriteBuffer(), first.SpriteBuffer());  // read once, shared
    EXPECT_EQ(rm.seb[2]->GetFlip(), 1);
    EXPECT_EQ(rm.seb[2]->GetCacheSize(), 3);
    EXPECT_EQ(rm.seb[3]->GetFlip(), 2);  // only the first letter counts: "uv" is u
    EXPECT_EQ(first.GetManager(), &rm);
    EXPECT_EQ(first.GetName(), "walk.seb");
    EXPECT_EQ(second.GetSprite(0, 0)[Seb::SP_TRANS_X], -5 - 4);

    // Without name bits nothing gets a name.
    ResourceManager quiet;
    quiet.SetRecordNameBits(0).Load(Archive(f), 3);
    EXPECT_EQ(quiet.seb[0]->GetName(), "");
    EXPECT_EQ(quiet.seb[0]->GetManager(), &quiet);
}

TEST_F(ResourceManagerTest, SoundsFromTheirPackagedPaths) {
    Package("se/ok.ogg", restest::Ogg(100));
    Package("Data/sound/bgm.ogg", restest::Ogg(300));
    ResourceManager pack;
    pack.Load(Archive({{"snd.inf", "SE/OK.MLD\nse/ok.ogg"}}), 3);
    ASSERT_EQ(pack.sound.size(), 2u);
    ASSERT_TRUE(pack.sound[0]);
    EXPECT_EQ(pack.sound[0]->Name(), "se/ok.ogg");  // lower-cased, .mld read as .ogg
    ASSERT_TRUE(pack.sound[0]->Data());
    EXPECT_EQ(pack.sound[0]->Data()->Frames(), 2205);
    SoundPlayer::GetInstance().Play(*pack.sound[0]);
    EXPECT_EQ(pack.sound[0]->GetState(), SoundBase::PLAYING);

    // A pack loaded by its directory finds its sounds below "Data/" and that directory (its
    // lists are read as ".txt" there).
    Package("Data/sound.dat", std::string(Archive({{"snd.txt", "bgm.mld"}}).View()));
    ResourceManager sound;
    sound.Load("sound", 3);
    EXPECT_EQ(sound.Directory(), "Data/sound/");
    ASSERT_TRUE(sound.sound[0]);
    ASSERT_TRUE(sound.sound[0]->Data());
    EXPECT_EQ(sound.sound[0]->Data()->Name(), "Data/sound/bgm");

    // Disposing stops and frees what plays.
    pack.Dispose();
    EXPECT_TRUE(pack.sound.empty());
    EXPECT_FALSE(pack.IsLoaded());
    for (int32_t i = 0; i < SoundPlayer::PORT_NUM; ++i)
        EXPECT_EQ(SoundPlayer::GetInstance().GetPortInfo(i).sound, nullptr);
}

TEST_F(ResourceManagerTest, DeferredEntriesWaitForALaterLoad) {
    ResourceManager rm;
    rm.Load(Archive({{"img.inf", "a.png\n../later.png\nc.png"},
                     {"a.png", Png(1, 1)},
                     {"c.png", Png(1, 1)},
                     {"later.png", Png(9, 9)}}),
            3);
    EXPECT_EQ(ImageNames(rm), (std::vector<std::string>{"a.png", "", "c.png"}));
    Image* a = rm.img[0].get();
    rm.Load(Archive({{"later.png", Png(7, 7)}}), 3);
    EXPECT_EQ(ImageNames(rm), (std::vector<std::string>{"a.png", "later.png", "c.png"}));
    EXPECT_EQ(rm.img[1]->GetWidth(), 7);  // from the later archive
    EXPECT_EQ(rm.img[0].get(), a);        // the rest untouched
}

TEST_F(ResourceManagerTest, SlicesEndAfterTheEntryThatCrossesTheBudget) {
    // Every clock read moves the clock on by 60 ms: two loaded entries fill a 150 ms slice...
    // the third read crosses it. Skipped and failed entries read no clock.
    int64_t now = 1000000;
    Clock::SetSource([&] { return Clock::TimePoint(std::chrono::milliseconds(now += 60)); });
    Files f = {{"img.inf", "a.png\nb.png\n\nmissing.png\nc.png\nd.png\ne.png"}};
    for (const char* n : {"a.png", "b.png", "c.png", "d.png", "e.png"})
        f[n] = Png(1, 1);
    ResourceManager rm;
    rm.Load(Archive(f), 3);
    // Slice 1: start, a (60), b (120), c (180: over). Slice 2: start, d, e, then the end.
    EXPECT_EQ(rm.LoadSlices(), 2);
    EXPECT_EQ(rm.LoadCnt(), 7);
    Clock::UseReal();
}

TEST_F(ResourceManagerTest, DrawSebTakesTheFrameModuloTheFrameCount) {
    DisplayMetrics::SetPixels(64, 64);
    sebwriter::Key late;
    late.frame = 2, late.tex = Seb::TEXID_FRECT, late.w = 2, late.h = 2, late.color = 0xFFFFFFFFu;
    Files f = {{"seb.inf", "ten.seb\nnone.seb"},
               {"ten.seb", restest::Str(sebwriter::Write({1, 10, {{late}}}))},
               {"none.seb", restest::Str(sebwriter::Write({1, 0, {{late}}}))}};
    ResourceManager rm;
    rm.Load(Archive(f), 3);
    ui::Graphics g(static_cast<Image*>(nullptr), nullptr);
    g.ResetRender();
    auto vertices = [&] {
        int32_t n = 0;
        for (const auto& [key, builder] : g.GetMeshManager()->SortedMeshes())
            n += builder->GetTriangleCount();
        return n;
    };
    rm.DrawSeb(g, 0, 0, 0, -1);  // frame -1: before the key frame, nothing
    rm.DrawSeb(g, 0, 0, 0, 11);  // frame 1: nothing yet
    rm.DrawSeb(g, 0, 0, 1, 5);   // no frames: nothing, no division by zero
    EXPECT_EQ(vertices(), 0);
    rm.DrawSeb(g, 0, 0, 0, 12);  // frame 2
    EXPECT_GT(vertices(), 0);
    EXPECT_THROW(rm.DrawSeb(g, 0, 0, 2, 0), IndexOutOfRangeException);
    EXPECT_THROW(rm.DrawSeb(g, 0, 0, -1), std::out_of_range);
    DisplayMetrics::Reset();
}

TEST_F(ResourceManagerTest, DisposalRunsInSlicesAndLeavesAnEmptyManager) {
    Files f = {{"img.inf", ""}};
    std::string list;
    for (int i = 0; i < 6; ++i) {
        std::string n = "i" + std::to_string(i) + ".png";
        list += n + "\n";
        f[n] = Png(1, 1);
    }
    f["img.inf"] = list;
    ResourceManager rm;
    rm.Load(Archive(f), 3);
    std::vector<std::shared_ptr<Image>> kept = rm.img;
    int64_t now = 0;
    Clock::SetSource([&] { return Clock::TimePoint(std::chrono::milliseconds(now += 100)); });
    rm.Dispose();
    Clock::UseReal();
    for (const auto& image : kept) {
        if (image) {
            EXPECT_TRUE(image->IsDisposed());
        }
    }
    // 100 ms a step against a 200 ms budget, two steps a slice: 7 image steps (the last finds the
    // end) in 4 slices, and one slice each for the empty sound and set tables.
    EXPECT_EQ(rm.DisposeSlices(), 4 + 1 + 1);
    EXPECT_TRUE(rm.img.empty());
    for (const auto& l : rm.list_)
        EXPECT_TRUE(l.empty());
    EXPECT_EQ(rm.LoadNum(), 0);
}

TEST_F(ResourceManagerTest, ArchiveCacheOfRecordsLivesUntilClosed) {
    Storage::SetDataPath(String((root_ / "data").string().c_str()));
    RecordStore::Setup();
    RecordStore::WriteRecord(1, 6, Archive({{"x.txt", "hello"}}));
    JarInflater& a = ResourceManager::OpenJarCache(1, 6);
    EXPECT_EQ(&ResourceManager::OpenJarCache(1, 6), &a);
    EXPECT_EQ(a.GetData("x.txt"), ByteArray::CopyOf(std::string_view("hello")));
    EXPECT_EQ(ResourceManager::JarCacheSize(), 1);
    EXPECT_ANY_THROW(ResourceManager::OpenJarCache(1, 7));
    EXPECT_EQ(ResourceManager::JarCacheSize(), 1);  // a failed read caches nothing
    ResourceManager::CloseJarCache();
    EXPECT_EQ(ResourceManager::JarCacheSize(), 0);
    RecordStore::Reset();
    Storage::SetDataPath(nullptr);
}

}  // namespace
}  // namespace tfw
