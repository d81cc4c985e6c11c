// The people's windows played on the booted game's new store (the content pack's guests and
// clerks), by keys: the guest list's profile with its pages and lists, following a guest in the
// store and the refusal for one who is not, hiring a clerk who then walks in, the uniform of the
// whole staff, dismissal and its refusals, the game room with its guests, cost and refusals, and
// the new guests of an activity level at normal and doubled speed.

#include <filesystem>
#include <functional>

#include "gamedata/GameData.h"
#include "gamedata/GameTables.h"
#include "gamedata/GuestData.h"
#include "host/PngCodec.h"
#include "screen/GameForm.h"
#include "screen/GameView.h"
#include "screen/GameWindowMakers.h"
#include "store/Human.h"
#include "store/UserData.h"
#include "support/HeadlessGame.h"
#include "windows/WindowFixture.h"
#include "world/Camera.h"
#include "world/Map.h"
#include "world/MapTables.h"
#include "world/Mapchip.h"

namespace windowtest {
namespace {

using game::GuestData;
using game::SubForm;
using game::UserData;
namespace key = host::key;

// The left soft key as the tests press it: it redraws the game room's guests, and on a followed
// clerk's profile it asks for the dismissal.
constexpr int32_t kLeftSoft = 'a';

// Each test begins in a freshly started game with the game screen on top of the form stack. That
// screen is the floor the tests return to: windows are pushed above it, and the helpers stop
// popping when they reach it.
class CharaPlayTest : public gametest::HeadlessGameFixture {
protected:
    void SetUp() override {
        gametest::HeadlessGameFixture::SetUp();
        BootToTitle();
        // A failed ASSERT inside BootToTitle leaves only that helper, so the failure is checked
        // again here before a game is started from a screen that may not be the title.
        ASSERT_FALSE(HasFatalFailure());
        ChooseNewGame("Chara Store");
        ASSERT_TRUE(RunUntil([&] { return TopIs(Data().frmGame_.get()); }, 60));
        Frames(2);
        // Whatever the new game opened over its screen is popped instead of played, so that the
        // first key of a test reaches the game screen.
        CloseAbove(Data().frmGame_.get());
        u = UserData::GetInstance();
    }
    // Pushes a window directly, without the menus leading to it. `set` runs before the push, so
    // fields such as guestData_ or value1_ are filled in before the window's first frame. The
    // returned shared pointer keeps the window readable after it has left the stack.
    std::shared_ptr<SubForm> Open(int32_t type, const std::function<void(SubForm&)>& set = {}) {
        auto w = std::make_shared<SubForm>(type);
        if (set) set(*w);
        Data().Push(w);
        Frames(2);
        return w;
    }
    // Pops from the top down until `form` is reached, or the game screen if `form` is not on the
    // stack. The frame after each pop lets the forms react, and a window opened by that reaction
    // is popped in a later pass. Thirty pops are the limit, so callers that depend on the result
    // check the top themselves.
    void CloseAbove(const tfw::FormBase* form) {
        for (int i = 0; i < 30 && Top() != nullptr && Top() != form && Top() != Data().frmGame_.get(); ++i) {
            game::FormManager::GetInstance()->Pop(Top());
            Frames(1);
        }
    }
    // Null when the top form is not a SubForm, as with the game screen. The pointer is borrowed
    // from the form stack.
    static SubForm* TopWindow() { return dynamic_cast<SubForm*>(Top()); }
    // Gives -1 when no SubForm is on top, so a comparison with a window type fails cleanly instead
    // of reading through null.
    static int32_t TopType() {
        SubForm* w = TopWindow();
        return w != nullptr ? w->type_ : -1;
    }
    // How often an event has run so far. The counts build up over the game, so tests take the
    // value before a key and expect one more after it. An event beyond the table counts as 0, and
    // so does a negative one, since the cast makes it a huge index.
    static int32_t Ran(int32_t event) {
        const auto& n = Data().eventNum_;
        return static_cast<size_t>(event) < n.size() ? n[static_cast<size_t>(event)] : 0;
    }
    static game::RowList<GuestData>& Guests() { return *game::GameTables::Current().guestData_; }
    // Reads the guest table anew at each call. Guests and clerks share that table, so the type is
    // tested as well as the state; a dismissed clerk drops out because his state is no longer
    // STATE_FINDED.
    static std::vector<GuestData*> Employed() {
        std::vector<GuestData*> out;
        for (auto& g : Guests())
            if (g->charaType_ == GuestData::CHARATYPE_CLERK && g->state_ == GuestData::STATE_FINDED)
                out.push_back(g.get());
        return out;
    }
    // Looks up the map cell under the person and reads its in-store flag. A missing screen, map,
    // cell or tile row gives false, so false means "not known to be inside" and not strictly
    // "outside".
    bool InStore(const game::Human& h) const {
        auto* screen = dynamic_cast<game::GameForm*>(Data().frmGame_.get());
        game::Map* map =
            screen != nullptr && screen->World() != nullptr ? screen->World()->GetMap() : nullptr;
        const game::Mapchip* cell = map != nullptr ? map->GetMapchip(h.address_[0], h.address_[1]) : nullptr;
        const game::MapTileRow* row = cell != nullptr ? cell->GetMapchipData() : nullptr;
        return row != nullptr && row->HasFlag(game::MapTileRow::FLAG_INSTORE);
    }
    /// A found guest standing in the store (or outside it), after letting the store run.
    GuestData* GuestOnMap(bool inside) {
        // The table is searched before any waiting, then again after every 20 frames, up to 60
        // times or 1200 frames in all. A guest with no person in town matches neither value of
        // `inside`. The result is null if nobody turned up.
        for (int tries = 0; tries < 60; ++tries) {
            for (auto& g : Guests())
                if (g->charaType_ == GuestData::CHARATYPE_GUEST && g->state_ == GuestData::STATE_FINDED)
                    if (game::Human* h = u->GetCharaInTownFromCharaInfoWindow(*g);
                        h != nullptr && InStore(*h) == inside)
                        return g.get();
            Frames(20);
        }
        return nullptr;
    }
    // Writes a picture only when ARCADE_SHOT_DIR is set, and runs one extra frame when it does. A
    // test that counts frames must allow for that; tests that read a pixel next run a frame of
    // their own, so they work with or without pictures.
    void Shot(const char* name) {
        if (const char* dir = std::getenv("ARCADE_SHOT_DIR")) {
            Frames(1);
            host::WritePng(std::filesystem::path(dir) / name, engine->Framebuffer());
        }
    }
    /// The framebuffer pixel at a point of window `w`.
    host::Color32 At(const SubForm& w, int32_t x, int32_t y) const {
        const game::GameView& view = *game::GameView::GetInstance();
        // The scale ratio is a percentage. The window's origin is added before scaling and the
        // view's corner after it: with a ratio of 200, a view at 0 and an origin of 10, x = 118
        // reads column (118 + 10) * 2 = 256.
        const float r = view.GetScaleRatio() / 100.0f;
        const auto o = w.DrawOrigin();
        return engine->Framebuffer().At(
            static_cast<int32_t>(static_cast<float>(view.GetX()) + static_cast<float>(x + o[0]) * r),
            static_cast<int32_t>(static_cast<float>(view.GetY()) + static_cast<float>(y + o[1]) * r));
    }
    // The box colour that the pixel checks expect exactly, alpha included. The points they read
    // must therefore lie on bare box, clear of text and pictures.
    static constexpr host::Color32 kBox{251, 251, 255, 255};
    /// The select key held down over `frames` frames, then released.
    void HoldSelect(int frames) {
        // One key-down is queued and nothing more until the release, so the window sees a held key
        // and not repeated presses. The release gets a frame of its own, which makes the whole
        // call last frames + 1 and lets the next Key count as a fresh press.
        host::HostEvent down;
        down.type = host::HostEventType::KeyDown;
        down.key = key::Return;
        feeder.Queue(down);
        Frames(frames);
        host::HostEvent up = down;
        up.type = host::HostEventType::KeyUp;
        feeder.Queue(up);
        Frames(1);
    }

    // Borrowed from the UserData singleton in SetUp; the fixture does not own it.
    UserData* u = nullptr;
};

TEST_F(CharaPlayTest, TheMenusOpenTheClerkListItsProfileAndTheGameRoomAndBackingOutReturnsToTheMap) {
    constexpr int32_t kMenuKey = 'x';
    Key(kMenuKey);
    ASSERT_EQ(TopType(), SubForm::TYPE_MAIN_MENU);
    Key(key::Down);  // build, game room
    Key(key::Return);
    // The number of presses the talk needs is not fixed here. The loop stops as soon as the room
    // is on top, because one more Return would act on the room itself.
    for (int i = 0; i < 20 && TopType() != SubForm::TYPE_GAMEROOM2_TOP; ++i)
        Key(key::Return);  // the first talk
    ASSERT_EQ(TopType(), SubForm::TYPE_GAMEROOM2_TOP);
    Key(key::Escape);
    EXPECT_TRUE(TopIs(Data().frmGame_.get()));

    Key(kMenuKey);
    for (int i = 0; i < 3; ++i)
        Key(key::Down);  // build, game room, act, info
    Key(key::Return);
    ASSERT_EQ(TopType(), SubForm::TYPE_INFO_MENU);
    Key(key::Down);
    Key(key::Down);
    Key(key::Return);
    ASSERT_EQ(TopType(), SubForm::TYPE_CLERK_MANAGE);
    Key(key::Return);
    ASSERT_EQ(TopType(), SubForm::TYPE_CLERK_INFO2);
    // Opened from the list, the profile is not in its following mode. The staff test opens the
    // same window type with CHARAINFO_CHASE_OK, and there the left soft key does ask for the
    // dismissal.
    EXPECT_FALSE(TopWindow()->charaInfoChase_);
    EXPECT_EQ(TopWindow()->GetLeftSoftLabel().ToUtf8(), "") << "no dismissal from the list";
    Key(key::Escape);
    EXPECT_EQ(TopType(), SubForm::TYPE_CLERK_MANAGE);
    Key(key::Escape);
    EXPECT_TRUE(TopIs(Data().frmGame_.get()));
}

TEST_F(CharaPlayTest, TheGuestListOpensTheProfileWhosePagesWrapAndOpenTheirLists) {
    auto list = Open(SubForm::TYPE_INFO_GUESTLIST);
    ASSERT_EQ(TopType(), SubForm::TYPE_INFO_GUESTLIST);
    ASSERT_FALSE(list->ary1.empty());
    Key(key::Return);
    ASSERT_EQ(TopType(), SubForm::TYPE_CHARA_INFO);
    // A borrowed pointer, valid while the profile stays on the stack: the lists opened below lie
    // above it, and it is not used after the Escape that closes it.
    SubForm* info = TopWindow();
    ASSERT_NE(info->guestData_, nullptr);
    EXPECT_FALSE(info->isConfirm_);
    EXPECT_GE(info->ary1.size(), 5u) << "the content's game kinds";
    Shot("chara-info.png");
    Frames(1);
    EXPECT_EQ(At(*info, 118, 105), kBox) << "the profile's box is on the screen";
    // Favourites are in the exchange sort's order: never rising.
    for (size_t i = 1; i < info->ary1.size(); ++i)
        EXPECT_GE(info->ary1[i - 1].NumbersValue()->at(1), info->ary1[i].NumbersValue()->at(1));
    // The profile opens on its first page. Up wraps from there to the last page and Down wraps
    // back, which puts the loop below one step before page 1.
    Key(key::Up);
    EXPECT_EQ(info->page_, SubForm::PAGE_GUEST_P4_GOODFRIEND);
    Key(key::Down);
    EXPECT_EQ(info->page_, SubForm::PAGE_GUEST_P2_TOP2);
    // Indexed by page - 1, so page 1 opens lists[0] and page 3 opens lists[2]. The page the
    // profile opens on has no entry.
    const std::array<int32_t, 3> lists{SubForm::TYPE_CHARA_INFO_ITEMSELECT_UFO,
                                       SubForm::TYPE_CHARA_INFO_FAVORGAME_LIST,
                                       SubForm::TYPE_CHARA_INFO_GOODFRIEND_LIST};
    for (int32_t page = 1; page <= 3; ++page) {
        Key(key::Down);
        ASSERT_EQ(info->page_, page);
        Shot(("chara-info-" + std::to_string(page) + ".png").c_str());
        Key(key::Return);
        EXPECT_EQ(TopType(), lists[static_cast<size_t>(page - 1)]) << page;
        // Closes the list and anything it opened but keeps the profile on its page, so the next
        // Down moves on by exactly one.
        CloseAbove(info);
        ASSERT_EQ(TopType(), SubForm::TYPE_CHARA_INFO);
    }
    Key(key::Escape);
    EXPECT_EQ(TopType(), SubForm::TYPE_INFO_GUESTLIST);
    Key(key::Escape);
    EXPECT_TRUE(TopIs(Data().frmGame_.get()));
}

TEST_F(CharaPlayTest, AGuestInTheStoreIsFollowedAndOneOffTheMapIsRefused) {
    // A found guest who is not in the town now: the refusal, the window stays.
    GuestData* away = nullptr;
    // A null person is what marks a guest as away from the town. The search does not stop at the
    // first match, so the last such row is used; any of them would serve.
    for (auto& g : Guests())
        if (g->charaType_ == GuestData::CHARATYPE_GUEST && g->state_ == GuestData::STATE_FINDED &&
            u->GetCharaInTownFromCharaInfoWindow(*g) == nullptr)
            away = g.get();
    ASSERT_NE(away, nullptr);
    auto refused = Open(SubForm::TYPE_CHARA_INFO, [&](SubForm& w) { w.guestData_ = away; });
    const int32_t before = Ran(SubForm::EVENT_NOT_GUESTCHASE);
    Key(key::Return);
    EXPECT_EQ(Ran(SubForm::EVENT_NOT_GUESTCHASE), before + 1);
    // Clears what the refusal opened, then shows that the profile itself is still there. A follow
    // that succeeded would have closed it.
    CloseAbove(refused.get());
    EXPECT_TRUE(TopIs(refused.get()));
    CloseAbove(Data().frmGame_.get());
    game::FormManager::GetInstance()->Pop(refused.get());
    Frames(2);

    GuestData* inside = GuestOnMap(true);
    ASSERT_NE(inside, nullptr) << "a guest comes into the store";
    Open(SubForm::TYPE_CHARA_INFO, [&](SubForm& w) { w.guestData_ = inside; });
    Key(key::Return);
    EXPECT_TRUE(TopIs(Data().frmGame_.get())) << "every window closed";
    auto* screen = dynamic_cast<game::GameForm*>(Data().frmGame_.get());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->state_, game::GameForm::STATE_CHASE_CHARA);
    game::Camera& cam = game::Camera::GetInstance();
    EXPECT_EQ(cam.state_, game::Camera::STATE_CHASE);
    // The camera holds whatever it follows as its sub player. It must be a person, and that
    // person's data must be the very row whose profile was open, not just some guest in the store.
    auto* followed = dynamic_cast<game::Human*>(cam.SubPlayer());
    ASSERT_NE(followed, nullptr);
    EXPECT_EQ(followed->GetCharaData(), inside);
    // Once the camera is on him, select opens the followed guest's profile, which may follow him again.
    ASSERT_TRUE(RunUntil([&] { return screen->state_ == game::GameForm::STATE_MAIN; }, 200));
    ASSERT_EQ(cam.SubPlayer(), followed);
    Key(key::Return);
    ASSERT_EQ(TopType(), SubForm::TYPE_CHARA_INFO);
    EXPECT_TRUE(TopWindow()->charaInfoChase_);
    // The window refers to the person by handle, so the comparison is with Handle() and not with
    // the pointer.
    EXPECT_EQ(TopWindow()->chara_, followed->Handle());
    EXPECT_EQ(TopWindow()->guestData_, inside);
    // The guest keeps walking while the camera travels and may have left the store by now.
    // Following again is checked only if he is still inside.
    if (InStore(*followed)) {
        Key(key::Return);
        EXPECT_TRUE(TopIs(Data().frmGame_.get()));
        EXPECT_EQ(cam.SubPlayer(), followed);
    }
}

TEST_F(CharaPlayTest, AHiredClerkWalksInWithItsRewardAndTheUniformAndDismissalActOnTheStaff) {
    // The size before hiring is the baseline: one more is expected after the reward, and the same
    // number again after the dismissal.
    const size_t staff = Employed().size();
    std::vector<GuestData*> candidates = GuestData::GetClerkList();
    ASSERT_FALSE(candidates.empty()) << "the content's clerks open at rank 0";
    game::GameWindowRequest recruit;
    recruit.type = SubForm::TYPE_CLERK_INFO_RECRUIT;
    recruit.guests.assign(candidates.begin(), candidates.end());
    // The maker fills the window from a request, which is how the candidates reach it. They are
    // copied in the order of `candidates`, so the window's page_ can index that vector further
    // down.
    ASSERT_TRUE(game::GameWindowMakers::Push(recruit));
    Frames(2);
    ASSERT_EQ(TopType(), SubForm::TYPE_CLERK_INFO_RECRUIT);
    // Moves off the first candidate, so the check also covers that the clerk hired is the one
    // shown and not simply the first in the list.
    Key(key::Right);
    const int32_t shown = TopWindow()->page_;
    GuestData* hired = candidates.at(static_cast<size_t>(shown));
    Key(key::Return);
    ASSERT_EQ(TopType(), SubForm::TYPE_DIALOG);
    Key(key::Return);  // "はい"
    bool onMap = false;
    // The person is looked for before the reward is read: he is on the map already, while his row
    // joins the staff only when the reward has closed.
    for (game::Human* h : u->clerkList_.List())
        onMap = onMap || h->GetCharaData() == hired;
    EXPECT_TRUE(onMap) << "the clerk walks in";
    // Searches every form on the stack and not just the top one, since another window may lie over
    // the reward. The id is compared too, so a reward for something else does not count.
    auto rewardShown = [&] {
        game::FormManager* fm = game::FormManager::GetInstance();
        for (int32_t i = 0; i < fm->GetFormsNum(); ++i)
            if (auto* w = dynamic_cast<SubForm*>(fm->GetForm(i).get()))
                if (w->type_ == SubForm::TYPE_GET_OBJ && w->getObjValue_ == hired->id_) return true;
        return false;
    };
    ASSERT_TRUE(rewardShown());
    Shot("clerk-hired.png");
    // The player reads the reward and the greeting: the clerk is on the staff from then on.
    for (int i = 0; i < 100 && rewardShown(); ++i)
        PlayFrame();
    ASSERT_FALSE(rewardShown());
    EXPECT_EQ(hired->state_, GuestData::STATE_FINDED);
    EXPECT_EQ(Employed().size(), staff + 1);
    CloseAbove(Data().frmGame_.get());

    // The profile while following the clerk: the uniform changes for every employed clerk.
    u->uniformFlag_ = (1 << 0) | (1 << 2) | (1 << 4);
    game::Human* person = u->GetCharaInTownFromCharaInfoWindow(*hired);
    ASSERT_NE(person, nullptr);
    // CHARAINFO_CHASE_OK opens the profile as if the clerk were being followed, which the uniform
    // and the dismissal need. The result is borrowed from the stack, so it must not be used once
    // the window has been closed.
    auto profile = [&](GuestData* row, game::Human* h) {
        game::GameWindowRequest r;
        r.type = SubForm::TYPE_CLERK_INFO2;
        r.guest = row;
        r.chara = h;
        r.value1 = SubForm::CHARAINFO_CHASE_OK;
        EXPECT_TRUE(game::GameWindowMakers::Push(r));
        Frames(2);
        return TopWindow();
    };
    SubForm* w = profile(hired, person);
    ASSERT_EQ(TopType(), SubForm::TYPE_CLERK_INFO2);
    EXPECT_TRUE(w->charaInfoChase_);
    Key(key::Right);
    // value1_ is the position in the window's list, not the uniform itself; the entry at that
    // position holds the number that every employed clerk's row must now carry.
    const int32_t uniform = w->ary1.at(static_cast<size_t>(w->value1_)).NumberValue();
    for (GuestData* clerk : Employed())
        EXPECT_EQ(clerk->uniform_, uniform) << clerk->id_;
    Shot("clerk-profile.png");
    Frames(1);
    EXPECT_EQ(At(*w, 118, 105), kBox) << "the clerk's profile is on the screen";

    // The staff's first clerk cannot go while he is the only one: let the hired one go first.
    CloseAbove(Data().frmGame_.get());
    // The hired clerk leaves: asked, then the staff shrinks and the game screen comes back.
    profile(hired, person);
    Key(kLeftSoft);
    ASSERT_EQ(TopType(), SubForm::TYPE_DIALOG);
    Key(key::Return);
    Frames(3);
    EXPECT_EQ(hired->state_, GuestData::STATE_DISMISSAL);
    EXPECT_EQ(Employed().size(), staff);
    // The dismissal has to reach two places: the clerk's state in the table, checked above, and
    // the list of clerks walking about the store. One without the other would leave a clerk
    // working unemployed, or employed but absent.
    for (game::Human* h : u->clerkList_.List())
        EXPECT_NE(h->GetCharaData(), hired);
    CloseAbove(Data().frmGame_.get());
    EXPECT_TRUE(TopIs(Data().frmGame_.get()));

    // Now one clerk is left, and he stays.
    ASSERT_EQ(Employed().size(), 1u);
    GuestData* last = Employed().front();
    SubForm* lastProfile = profile(last, u->GetCharaInTownFromCharaInfoWindow(*last));
    const int32_t refusals = Ran(SubForm::EVENT_CLERKDISMISSAL_ONLY1);
    Key(kLeftSoft);
    EXPECT_EQ(Ran(SubForm::EVENT_CLERKDISMISSAL_ONLY1), refusals + 1);
    // The refusal comes instead of the question: no confirmation is opened, so there is nothing
    // that could be answered with yes.
    EXPECT_FALSE(lastProfile->dialog_);
    EXPECT_EQ(last->state_, GuestData::STATE_FINDED);
}

TEST_F(CharaPlayTest, TheGameRoomShowsItsGuestsAndCostAndRefusesTooFewHeartsOrPeople) {
    // Emptied before the room opens, so that the guests counted below are the ones the room drew
    // by itself.
    u->activityCapList_.RemoveAllElements();
    auto room = Open(SubForm::TYPE_GAMEROOM2_TOP);
    CloseAbove(room.get());
    const auto& list = u->activityCapList_.List();
    ASSERT_GE(list.size(), 2u) << "the first visit draws the found guests";
    const int32_t cost = room->GameRoomCost();
    EXPECT_GT(cost, 0);
    ASSERT_NE(u->GetGameRoomGameData(), nullptr) << "the new store owns a title";
    Shot("game-room.png");
    Frames(1);
    EXPECT_EQ(At(*room, 120, 145), kBox) << "the game room's box is on the screen";

    // Sets the chosen row directly instead of moving the cursor, so each attempt starts from the
    // same row whatever the previous one left selected.
    auto holdMeeting = [&] {
        room->select_ = 2;
        Key(key::Return);
    };
    // One heart short is the tightest case of the refusal. The hearts must stay as they were, so
    // nothing is charged before the check.
    u->heartNum_ = cost - 1;
    const int32_t short1 = Ran(SubForm::EVENT_NONE_HEART);
    holdMeeting();
    EXPECT_EQ(Ran(SubForm::EVENT_NONE_HEART), short1 + 1);
    EXPECT_EQ(u->heartNum_, cost - 1);
    CloseAbove(room.get());

    // Taken before the list is emptied, then put back alone: one guest is the largest group that
    // is still too small. The hearts are still at cost - 1, yet the refusal expected now is the
    // one about people.
    GuestData* first = list.front();
    u->activityCapList_.RemoveAllElements();
    u->activityCapList_.AddElement(first);
    const int32_t lonely = Ran(SubForm::EVENT_GAMEROOM_NONE_2HUMAN);
    holdMeeting();
    EXPECT_EQ(Ran(SubForm::EVENT_GAMEROOM_NONE_2HUMAN), lonely + 1);
    CloseAbove(room.get());

    // Redrawn at random ("おまかせ", the left soft key), then held with the hearts it costs.
    Key(kLeftSoft);
    ASSERT_GE(u->activityCapList_.Size(), 2);
    // The cost is asked for again after the redraw instead of reusing the earlier figure. Holding
    // exactly that many hearts shows that the full price is enough and that precisely this much is
    // taken, leaving 0.
    u->heartNum_ = room->GameRoomCost();
    const int32_t held = u->grNum_;
    holdMeeting();
    EXPECT_EQ(u->heartNum_, 0);
    EXPECT_EQ(u->grNum_, held + 1);
    EXPECT_EQ(TopType(), SubForm::TYPE_GAMEROOM2_FINISH);
}

TEST_F(CharaPlayTest, TheGameRoomsTitleMachineFacesThePlayerWithItsScreenRunningWhileChosen) {
    auto room = Open(SubForm::TYPE_GAMEROOM2_TOP);
    CloseAbove(room.get());
    ASSERT_EQ(room->select_, 0) << "the title row is chosen first";
    const game::GameData* title = u->GetGameRoomGameData();
    ASSERT_NE(title, nullptr);
    // The map chip's frames on the title row (its set, at the machine's place) as drawn.
    auto chipFrames = [&] {
        // Draws into a recorder that keeps each call as a line of text. Only "seb " lines at
        // 155,98 are kept, and the number after " f" is the frame: a line with " f8" gives 8.
        // Several layers drawn at the same place give several numbers, in drawing order.
        WindowRecorder g;
        room->Draw(g);
        std::vector<int32_t> frames;
        for (const std::string& l : g.lines)
            if (l.rfind("seb ", 0) == 0 && l.find(" @155,98") != std::string::npos)
                frames.push_back(std::stoi(l.substr(l.find(" f") + 2)));
        return frames;
    };
    // The window's frame counter is set by hand and only Draw is called, so the sampled moments do
    // not depend on how long the room has been open.
    for (int32_t frame : {0, 1, 5, 13, 30, 47, 95}) {
        room->frame_ = frame;
        const std::vector<int32_t> frames = chipFrames();
        ASSERT_FALSE(frames.empty()) << "frame " << frame << ": no machine on the title row";
        EXPECT_EQ(frames.front(), 0) << "frame " << frame << ": the machine faces the player";
        // The remainder by 4 is the facing, and 0 faces the player. A layer may move on through 4
        // or 8 as its screen runs, but 5 would show it turned another way than the machine.
        for (int32_t f : frames) EXPECT_EQ(f % 4, 0) << "frame " << frame << ": every layer faces the same way";
    }
}

TEST_F(CharaPlayTest, TheNewGuestsOfALevelArriveAtNormalAndDoubledSpeedAndAreFoundAfterwards) {
    // Two levels that bring guests not yet found.
    std::vector<int32_t> levels;
    for (auto& g : Guests()) {
        const int32_t lv = g->appearActGroup_[GuestData::APPEARACTGROUP_LV];
        // Level 0 or below is skipped, and so is a level already listed: guests at levels 3, 3 and
        // 5 give {3, 5}. Two different levels are needed because the first pass leaves its own
        // guests found.
        if (lv > 0 && g->state_ != GuestData::STATE_FINDED &&
            std::find(levels.begin(), levels.end(), lv) == levels.end())
            levels.push_back(lv);
    }
    ASSERT_GE(levels.size(), 2u);
    // Selects by level alone and not by state, so the same guests are looked at before and after
    // the window closes.
    auto arrivals = [&](int32_t level) {
        std::vector<GuestData*> out;
        for (auto& g : Guests())
            if (g->appearActGroup_[GuestData::APPEARACTGROUP_LV] == level) out.push_back(g.get());
        return out;
    };
    // Two frames of the scene have run when the window is open; 75 finish it, two a frame while the
    // select key is held.
    for (const bool held : {false, true}) {
        const int32_t level = levels[held ? 1 : 0];
        auto w = Open(SubForm::TYPE_GETGUEST_CAP_FINISH, [&](SubForm& s) { s.value1_ = level; });
        ASSERT_EQ(TopType(), SubForm::TYPE_GETGUEST_CAP_FINISH);
        if (held) {
            // 2 frames from opening, 36 held frames counting double and the release frame make 2 +
            // 72 + 1 = 75. The unheld run gets there with 2 + 60 + 13.
            HoldSelect(36);
        } else {
            Frames(60);
            EXPECT_NE(w->animeData_.at(0), 999) << "not over after 62 frames";
            Shot("new-guests.png");
            Frames(13);
        }
        // 999 in the first slot marks the scene as over. The window is still open at that point,
        // so holding the key speeds the scene up but does not close it.
        EXPECT_EQ(w->animeData_.at(0), 999) << held;
        EXPECT_TRUE(TopIs(w.get())) << "a fresh press closes it";
        // The guests become found on the press that closes the window, not when the scene ends, so
        // their state is checked on both sides of that press.
        for (GuestData* g : arrivals(level))
            EXPECT_NE(g->state_, GuestData::STATE_FINDED) << g->id_;
        Key(key::Return);
        EXPECT_FALSE(TopIs(w.get()));
        for (GuestData* g : arrivals(level))
            EXPECT_EQ(g->state_, GuestData::STATE_FINDED) << g->id_;
        CloseAbove(Data().frmGame_.get());
    }
}

}  // namespace
}  // namespace windowtest
