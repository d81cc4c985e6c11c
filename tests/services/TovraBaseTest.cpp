// The service base itself: the do-nothing instance, reserved saves, the game state and its
// notifications, the identity getters, start progress and the maker's app list with its two
// sources and filters.
#include <fstream>

#include "ServiceFixture.h"
#include "core/ByteArrayOutputStream.h"
#include "core/Encrypter.h"
#include "core/Exception.h"
#include "core/StreamUtil.h"
#include "services/TovraDummy.h"

namespace servicetest {
namespace {

using tfw::GameAppli;
using tfw::TovraBase;

class BaseTest : public ServiceTest {
protected:
    BaseTest() { startServer_ = false; }
};

ByteArray AppListFile(int32_t date, const std::string& text) {
    tfw::ByteArrayOutputStream out;
    tfw::StreamUtil::WriteInt(out, date);
    tfw::StreamUtil::WriteString(out, String::FromUtf8(text));
    return out.ToByteArray();
}

class CountingNotify : public tfw::NotifyManager {
public:
    int notified = 0, cancelled = 0;
    void DoNotify() override { ++notified; }
    void DoCancel() override { ++cancelled; }
};

TEST_F(BaseTest, InstanceSavesStateAndProgress) {
    // Unregistered, every caller gets the same do-nothing object.
    TovraBase::SetInstance(nullptr);
    TovraBase* dummy = TovraBase::GetInstance();
    EXPECT_NE(dynamic_cast<tfw::TovraDummy*>(dummy), nullptr);
    EXPECT_EQ(TovraBase::GetInstance(), dummy);
    TovraBase::SetInstance(base_.get());
    EXPECT_EQ(TovraBase::GetInstance(), base_.get());

    // A lower reserved save never replaces a higher one.
    EXPECT_TRUE(base_->reserveSaveEnable.load());
    base_->SetReserveSave(true);
    base_->SetReserveSave(false);
    EXPECT_EQ(base_->reserveSave.load(), 2);
    base_->reserveSave = 0;
    base_->SetReserveSave(false);
    EXPECT_EQ(base_->reserveSave.load(), 1);

    // Each change of the game state cancels or schedules the notifications once.
    CountingNotify notify;
    tfw::NotifyManager::SetInstance(&notify);
    base_->SetGameState(true);
    base_->SetGameState(true);
    base_->SetGameState(false);
    EXPECT_EQ(notify.cancelled, 1);
    EXPECT_EQ(notify.notified, 1);
    EXPECT_FALSE(base_->IsGamePlaying());

    base_->SetAppliVersion(5);
    EXPECT_EQ(base_->GetLatestVersion(), 5);
    EXPECT_FALSE(base_->CheckUserId());
    EXPECT_FALSE(base_->IsLogin());
    EXPECT_EQ(base_->GetPkgId(), -1);

    struct Progress : TestBase {
        using TovraBase::SetSystemStartProgress;
    } p;
    p.SetSystemStartProgress(50);
    p.SetSystemStartProgress(25);
    EXPECT_EQ(p.GetSystemStartProgress(), 50);
    p.SetSystemStartProgress(150);
    EXPECT_EQ(p.GetSystemStartProgress(), 100);
}

TEST_F(BaseTest, AppListFiles) {
    int32_t date = 0;
    const std::vector<GameAppli> list =
        TovraBase::LoadAppList(AppListFile(9,
                                           "0,1,2,10,11,12,20,21,22,23,40\n"
                                           "25, JA ,Arcade,com.a,300,20130101,id1,400,-1,jp.a,ignored\n"
                                           "26,,Other,com.b,0,-7,,0,4294967297,,x"),
                               date);
    EXPECT_EQ(date, 9);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].Pid, 25);
    EXPECT_EQ(list[0].Language, String("ja"));
    EXPECT_EQ(list[0].Name, String("Arcade"));
    EXPECT_EQ(list[0].AndPkg, String("com.a"));
    EXPECT_EQ(list[0].AndPrice, 300);
    EXPECT_EQ(list[0].AndDate, 20130101);
    EXPECT_EQ(list[0].IOSId, String("id1"));
    EXPECT_EQ(list[0].IOSPrice, 400);
    EXPECT_EQ(list[0].IOSDate, -1);
    EXPECT_FALSE(list[0].IsReleaseIOS());
    EXPECT_EQ(list[0].IOSPkg, String("jp.a"));
    EXPECT_EQ(list[1].Language, String(""));
    EXPECT_EQ(list[1].AndDate, 0);  // other negatives become 0
    EXPECT_EQ(list[1].IOSDate, 1);  // taken as a 32-bit int
    EXPECT_TRUE(list[1].IsReleaseAndroid());

    // A column missing from the header keeps its default.
    const std::vector<GameAppli> few = TovraBase::LoadAppList(AppListFile(1, "2\nOnly"), date);
    ASSERT_EQ(few.size(), 1u);
    EXPECT_EQ(few[0].Name, String("Only"));
    EXPECT_EQ(few[0].Pid, 0);
    EXPECT_TRUE(few[0].Language.IsNull());
    EXPECT_EQ(few[0].AndDate, -1);

    EXPECT_TRUE(TovraBase::LoadAppList(ByteArray::New(0), date).empty());
    EXPECT_EQ(date, -1);

    const std::pair<const char*, std::string> bad[] = {
        {"a trailing empty line", "0,2\n1,a\n"},
        {"an empty line", "0,2\n1,a\n\n2,b"},
        {"a bad number", "0,2\nx,a"},
        {"a column id past 49", "50\n1"},
        {"a negative column id", "-1\n1"},
        {"too few fields", "0,2\n1"},
    };
    for (const auto& [name, text] : bad)
        EXPECT_THROW(TovraBase::LoadAppList(AppListFile(1, text), date), tfw::Exception) << name;
    EXPECT_THROW(TovraBase::LoadAppList(ByteArray::CopyOf(std::string_view("\0\0", 2)), date),
                 tfw::Exception);
}

TEST_F(BaseTest, TheStoredListWinsOnlyWhenNewerAndTheFiltersChoose) {
    auto packaged = [&](int32_t date, const std::string& text) {
        const ByteArray bytes = AppListFile(date, text);
        std::filesystem::create_directories(root_ / "assets" / "Data");
        std::ofstream(root_ / "assets" / "Data" / "applist.txt", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.Data()), bytes.Size());
    };
    auto stored = [&](int32_t date, const std::string& text) {
        ByteArray bytes = AppListFile(date, text);
        tfw::Encrypter::Encode(bytes);
        tfw::Storage::Write(tfw::Storage::kFiles, false, "app/list.bin", bytes);
    };
    auto names = [](const std::vector<GameAppli>& list) {
        std::vector<std::string> out;
        for (const GameAppli& a : list)
            out.push_back(a.Name.ToUtf8());
        return out;
    };
    tfw::Encrypter::SetEncryptionKey(ByteArray{0x21, 0x43});
    packaged(5, "2\npackaged");
    stored(7, "2\nstored");
    EXPECT_EQ(names(TestBase().GetAppList(false, false)), std::vector<std::string>{"stored"});
    stored(5, "2\nstored");
    EXPECT_EQ(names(TestBase().GetAppList(false, false)), std::vector<std::string>{"packaged"});
    stored(9, "2\nbroken\n");
    EXPECT_EQ(names(TestBase().GetAppList(false, false)), std::vector<std::string>{"packaged"});
    tfw::Encrypter::ResetKey();

    packaged(5,
             "1,2,12,22\nen,english,1,1\nja,japanese,1,1\n,any,1,1\nja,notOnAndroid,-1,1\nja,notOnIos,1,-1");
    tfw::Storage::Write(tfw::Storage::kFiles, false, "app/list.bin", ByteArray());
    TestBase base;
    tfw::Language::SetPriorityLanguage(0);
    EXPECT_EQ(names(base.GetAppList(true, false)),
              (std::vector<std::string>{"japanese", "any", "notOnAndroid", "notOnIos"}));
    tfw::Language::SetPriorityLanguage(1);
    EXPECT_EQ(names(base.GetAppList(true, true)), (std::vector<std::string>{"english", "any"}));
    EXPECT_EQ(names(base.GetAppList(false, true)),
              (std::vector<std::string>{"english", "japanese", "any", "notOnIos"}));
    tfw::Config::APPLI_TYPE = 3;
    EXPECT_EQ(names(base.GetAppList(false, true)),
              (std::vector<std::string>{"english", "japanese", "any", "notOnAndroid"}));
    EXPECT_EQ(base.GetAppList(false, false).size(), 5u);
}

}  // namespace
}  // namespace servicetest
