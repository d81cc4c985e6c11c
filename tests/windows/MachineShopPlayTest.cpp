// The machine information windows and the shop played on the booted game's new store with the
// content pack, by keys: every kind of item bought from the menu's shop, the stock and purse limits,
// buy-once items that unlock a uniform and a special corner and are refused the second time,
// selling at a quarter of the price, the thanks line's time; a machine's pages by the corners it
// stands in, its level changed and taken back, a developed title renamed, refused a banned name and
// recycled.

#include <filesystem>
#include <functional>

#include "gamedata/BaseGameData.h"
#include "gamedata/GameData.h"
#include "gamedata/GameTables.h"
#include "gamedata/ItemData.h"
#include "gamedata/SpCornerData.h"
#include "gamedata/StreamingData.h"
#include "host/PngCodec.h"
#include "screen/GameWindowMakers.h"
#include "shell/ScriptWindows.h"
#include "store/GameMachine.h"
#include "store/UserData.h"
#include "support/HeadlessGame.h"
#include "windows/WindowFixture.h"

namespace windowtest {
namespace {

using game::AppData;
using game::GameMachine;
using game::ItemData;
using game::SubForm;
using game::UserData;
namespace key = host::key;

// The content pack's items and the new store's machines by uid.
constexpr int32_t kPlush = 0, kRobot = 1, kSweets = 3, kUniform = 14, kCornerBook = 12, kGuideBook = 15;
constexpr int32_t kCrane = 0, kVideo = 3, kPuzzle = 6, kBench = 7;
constexpr int32_t kCornerTaught = 1;

class MachineShopPlayTest : public gametest::HeadlessGameFixture {
protected:
    void SetUp() override {
        gametest::HeadlessGameFixture::SetUp();
        BootToTitle();
        ASSERT_FALSE(HasFatalFailure());
        ChooseNewGame("Shop Store");
        ASSERT_TRUE(RunUntil([&] { return GameScreenUp(); }, 200));
        Frames(3);
        CloseScriptWindows();
        ASSERT_TRUE(TopIs(Data().frmGame_.get()));
        u = UserData::GetInstance();
        SetMoney(100000);
    }
    void TearDown() override {
        game::StreamingData::GetInstance().SetBanWords(std::nullopt);
        gametest::HeadlessGameFixture::TearDown();
    }
    static SubForm* TopWindow() { return dynamic_cast<SubForm*>(Top()); }
    static int32_t TopType() {
        SubForm* w = TopWindow();
        return w != nullptr ? w->type_ : -1;
    }
    static int64_t Money() { return Data().save_->lngs->at(AppData::SAVEL_MONEY); }
    static void SetMoney(int64_t m) { Data().save_->lngs->at(AppData::SAVEL_MONEY) = m; }
    static ItemData& Item(int32_t id) { return *game::GameTables::Current().itemData_->at(static_cast<size_t>(id)); }
    static game::SpCornerData& Corner(int32_t id) {
        return *game::GameTables::Current().spCornerData_->at(static_cast<size_t>(id));
    }
    static int32_t Ran(int32_t event) {
        const auto& n = Data().eventNum_;
        return static_cast<size_t>(event) < n.size() ? n[static_cast<size_t>(event)] : 0;
    }
    GameMachine* Machine(int32_t uid) const {
        for (GameMachine* m : u->gameMachineList_.List())
            if (m->uid_ == uid) return m;
        return nullptr;
    }
    /// Closes the event windows over `form`, as a player reading them would; the number closed.
    int CloseAbove(const tfw::FormBase* form) {
        int n = 0;
        for (int i = 0; i < 20 && Top() != nullptr && Top() != form; ++i, ++n) {
            game::FormManager::GetInstance()->Pop(Top());
            Frames(1);
        }
        return n;
    }
    /// The shop entry of the main menu: the front over the game screen, the menus gone.
    SubForm* OpenShopFromMenu() {
        u->OnEventFlg(UserData::EVENTFLG_MENU_SHOP | UserData::EVENTFLG_MENU_SHOP_NEW);
        Key(kMenuKey);
        SubForm* menu = TopWindow();
        if (menu == nullptr || menu->type_ != SubForm::TYPE_MAIN_MENU) return nullptr;
        size_t row = 0;
        while (row < menu->menus_.size() && menu->menus_[row][0] != SubForm::MENU_ACT_SHOP) ++row;
        for (size_t i = 0; i < row; ++i) Key(key::Down);
        Key(key::Return);
        return TopType() == SubForm::TYPE_SHOPPING_TOP ? TopWindow() : nullptr;
    }
    /// Moves the list's cursor onto the item with keys; false when it is not listed.
    bool CursorTo(SubForm& list, int32_t itemId) {
        for (size_t i = 0; i < list.ary1.size(); ++i)
            if (list.ary1[i].As<ItemData>()->id_ == itemId) {
                for (size_t k = 0; k <= list.ary1.size() && list.select_ != static_cast<int32_t>(i); ++k)
                    Key(key::Down);
                return list.select_ == static_cast<int32_t>(i);
            }
        ADD_FAILURE() << "item " << itemId << " is not listed";
        return false;
    }
    static std::vector<int32_t> Ids(const SubForm& list) {
        std::vector<int32_t> out;
        for (const auto& e : list.ary1) out.push_back(e.As<ItemData>()->id_);
        return out;
    }
    /// The machine information window of a placed machine, as the game screen opens it.
    SubForm* OpenInfo(int32_t uid) {
        game::GameWindowRequest r;
        r.type = SubForm::TYPE_TENANT_INFO_NEWVER;
        r.machine = Machine(uid);
        if (!game::GameWindowMakers::Push(r)) return nullptr;
        Frames(2);
        return TopType() == SubForm::TYPE_TENANT_INFO_NEWVER ? TopWindow() : nullptr;
    }
    static std::vector<std::string> Texts(SubForm& w) {
        WindowRecorder g;
        w.Draw(g);
        return g.With("text");
    }
    void Shot(const char* name) {
        if (const char* dir = std::getenv("ARCADE_SHOT_DIR")) {
            Frames(1);
            host::WritePng(std::filesystem::path(dir) / name, engine->Framebuffer());
        }
    }
    /// The framebuffer pixel of a point of window `w`.
    host::Color32 At(const SubForm& w, int32_t x, int32_t y) const {
        const game::GameView& view = *game::GameView::GetInstance();
        const float r = view.GetScaleRatio() / 100.0f;
        const auto o = w.DrawOrigin();
        return engine->Framebuffer().At(
            static_cast<int32_t>(static_cast<float>(view.GetX()) + static_cast<float>(x + o[0]) * r),
            static_cast<int32_t>(static_cast<float>(view.GetY()) + static_cast<float>(y + o[1]) * r));
    }

    /// A tap on a point of window `w`, through the game view's place and scale.
    void TapAt(const SubForm& w, int32_t x, int32_t y) {
        const game::GameView& view = *game::GameView::GetInstance();
        const float r = view.GetScaleRatio() / 100.0f;
        const auto o = w.DrawOrigin();
        Tap(static_cast<int32_t>(static_cast<float>(view.GetX()) + static_cast<float>(x + o[0]) * r),
            static_cast<int32_t>(static_cast<float>(view.GetY()) + static_cast<float>(y + o[1]) * r));
    }

    UserData* u = nullptr;
    static constexpr host::Color32 kSelect{255, 153, 0, 255}, kWindowBody{245, 244, 186, 255};
    /// Pops talks the windows' events opened over the top window.
    void CloseTalks() {
        for (int i = 0; i < 10 && TopType() == SubForm::TYPE_TALK; ++i) {
            game::FormManager::GetInstance()->Pop(Top());
            Frames(1);
        }
    }
};

TEST_F(MachineShopPlayTest, TheShopSellsEveryKindAndABuyOnceItemUnlocksOnceThenIsRefused) {
    SubForm* front = OpenShopFromMenu();
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(game::FormManager::GetInstance()->GetFormsNum(), 2) << "the menus closed";
    EXPECT_FALSE(u->ChEventFlg(UserData::EVENTFLG_MENU_SHOP_NEW));
    EXPECT_EQ(Ran(AppData::EVENT_INIT_SHOPTOP_RANK0), 1);
    Key(key::Down);
    EXPECT_EQ(front->select_, 1);
    Key(key::Up);
    Shot("shop-front.png");
    Frames(1);
    EXPECT_EQ(At(*front, 15, 190), kWindowBody) << "the front's frame";

    Key(key::Return);
    ASSERT_EQ(TopType(), SubForm::TYPE_SHOPPING_ITEMSELECT);
    // Held here too: the list is read after it closed.
    const auto held = std::dynamic_pointer_cast<SubForm>(game::FormManager::GetInstance()->GetTopForm());
    SubForm& list = *held;
    // Rank 0: prizes, sweets, goods, a corner's know-how, a uniform and a development book.
    EXPECT_EQ(Ids(list), (std::vector<int32_t>{0, 1, 3, 8, 12, 14, 15}));
    EXPECT_EQ(SubForm::shopMode_helpMsg, tfw::String(u"何を買いますか"));
    // A prize the store may restock offers the switch on the left soft key; goods do not.
    const auto& labels = AppData::softLabels_();
    EXPECT_EQ(list.GetLeftSoftLabel(), labels.at(AppData::SOFT_AUTOSTOCK));
    const bool restock = Item(kPlush).isAutoStock_;
    Key(kLeftSoftKey);
    EXPECT_NE(Item(kPlush).isAutoStock_, restock);
    Key(kLeftSoftKey);
    EXPECT_EQ(Item(kPlush).isAutoStock_, restock);
    ASSERT_TRUE(CursorTo(list, kGuideBook));
    EXPECT_EQ(list.GetLeftSoftLabel(), labels.at(AppData::SOFT_NONE));
    ASSERT_TRUE(CursorTo(list, kPlush));

    // A prize, three pieces: the quantity starts at 1.
    const int64_t money = Money();
    const int32_t plush = Item(kPlush).haveNum_;
    Key(key::Return);
    ASSERT_EQ(TopType(), SubForm::TYPE_SHOPPING_ITEMSELECT2);
    EXPECT_EQ(TopWindow()->value2_, 1);
    Key(key::Right);
    Key(key::Right);
    Key(key::Return);
    EXPECT_EQ(Top(), &list);
    EXPECT_EQ(Item(kPlush).haveNum_, plush + 3);
    EXPECT_EQ(Money(), money - 3 * Item(kPlush).price_);
    EXPECT_EQ(SubForm::shopMode_helpMsg, tfw::String(u"まいどあり!"));
    EXPECT_EQ(SubForm::shopMode_helpMsg_num, 3);
    EXPECT_EQ(SubForm::shopMode_helpMsg_price, Item(kPlush).price_);
    Shot("shop-buy-list.png");
    Frames(1);
    EXPECT_EQ(At(list, 120, 95 + 15), kSelect) << "the cursor's row";
    // The thanks line lasts 40 of the list's steps, then the resting text comes back.
    EXPECT_GT(SubForm::shopMode_helpMsgCnt, 30);
    Frames(30);
    EXPECT_GT(SubForm::shopMode_helpMsgCnt, 0);
    Frames(12);
    EXPECT_EQ(SubForm::shopMode_helpMsgCnt, 0);
    EXPECT_EQ(SubForm::shopMode_helpMsg, tfw::String(u"何を買いますか"));

    // Sweets and a development item, one piece each; confirm while the thanks show only hides them.
    for (int32_t id : {kSweets, kGuideBook}) {
        const int32_t before = Item(id).haveNum_;
        ASSERT_TRUE(CursorTo(list, id));
        Key(key::Return);
        ASSERT_EQ(TopType(), SubForm::TYPE_SHOPPING_ITEMSELECT2);
        Key(key::Return);
        EXPECT_EQ(Item(id).haveNum_, before + 1) << id;
        ASSERT_GE(SubForm::shopMode_helpMsgCnt, 1);
        Key(key::Return);
        EXPECT_EQ(SubForm::shopMode_helpMsgCnt, 0);
        EXPECT_EQ(Top(), &list) << "no quantity window";
    }

    // A uniform: bought at once, no quantity; its reward shows and the clerks may wear it.
    ASSERT_TRUE(CursorTo(list, kUniform));
    int64_t before = Money();
    Key(key::Return);
    EXPECT_EQ(TopType(), SubForm::TYPE_GET_OBJ);
    EXPECT_EQ(TopWindow()->getObjType_, SubForm::ITEMGETTYPE_UNIFORM);
    EXPECT_EQ(Item(kUniform).state_, ItemData::STATE_BUY_SPITEM);
    EXPECT_EQ(Item(kUniform).haveNum_, 1);
    EXPECT_NE(u->uniformFlag_ & (1 << 2), 0);
    EXPECT_EQ(Ran(AppData::EVENT_INIT_BUY_UNIFORM), 1);
    EXPECT_EQ(Money(), before - Item(kUniform).price_);
    CloseAbove(&list);
    // Bought once: confirming it again is refused and changes nothing.
    Key(key::Return);
    Key(key::Return);
    EXPECT_EQ(Ran(AppData::EVENT_SHOP_HAVENUM_MAX), 1);
    EXPECT_EQ(Money(), before - Item(kUniform).price_);
    EXPECT_EQ(Item(kUniform).haveNum_, 1);
    CloseAbove(&list);

    // A special corner's know-how teaches its corner.
    ASSERT_EQ(Corner(kCornerTaught).state_, game::SpCornerData::STATE_UNFINDED);
    ASSERT_TRUE(CursorTo(list, kCornerBook));
    Key(key::Return);
    ASSERT_EQ(TopType(), SubForm::TYPE_GET_OBJ);
    EXPECT_EQ(TopWindow()->getObjType_, SubForm::ITEMGETTYPE_SPCORNER);
    EXPECT_EQ(TopWindow()->getObjValue_, kCornerTaught);
    EXPECT_EQ(Corner(kCornerTaught).state_, game::SpCornerData::STATE_FINDED);
    EXPECT_TRUE(u->IsExistNew_spCornerData());
    u->RefreshNew_spCornerData();
    EXPECT_FALSE(u->IsExistNew_spCornerData());
    CloseAbove(&list);
    Key(key::Return);
    Key(key::Return);
    EXPECT_EQ(Ran(AppData::EVENT_SHOP_HAVENUM_MAX), 2);
    CloseAbove(&list);

    // Back: the listed items are seen, their new marks gone; the front is there again.
    Key(kBackKey);
    EXPECT_EQ(Top(), front);
    for (int32_t id : Ids(list)) {
        EXPECT_FALSE(Item(id).new_) << id;
        EXPECT_TRUE(Item(id).isShopSee_) << id;
    }
    // The bought-once items are no longer offered.
    Key(key::Return);
    ASSERT_EQ(TopType(), SubForm::TYPE_SHOPPING_ITEMSELECT);
    EXPECT_EQ(Ids(*TopWindow()), (std::vector<int32_t>{0, 1, 3, 8, 15}));
    Key(kBackKey);
    Key(kBackKey);
    EXPECT_TRUE(TopIs(Data().frmGame_.get()));

    // An event script's shop opens the buy list itself, without the front.
    game::ScriptWindow script;
    script.type = game::ScriptWindows::TYPE_SHOPPING_ITEMSELECT;
    game::ScriptWindows::Current().Open(script);
    Frames(2);
    ASSERT_EQ(TopType(), SubForm::TYPE_SHOPPING_ITEMSELECT);
    EXPECT_EQ(TopWindow()->value1_, 0);
    EXPECT_FALSE(TopWindow()->ary1.empty());
    Key(kBackKey);
    EXPECT_TRUE(TopIs(Data().frmGame_.get()));
}

TEST_F(MachineShopPlayTest, StockAndPurseLimitTheQuantityAndSellingPaysAQuarterPerPiece) {
    auto open = [&](int32_t mode) {
        auto w = std::make_shared<SubForm>(SubForm::TYPE_SHOPPING_ITEMSELECT);
        w->value1_ = mode;
        Data().Push(w);
        Frames(2);
        return w;
    };
    // 998 held: the quantity reaches 1 only, and only that piece is paid.
    Item(kPlush).haveNum_ = 998;
    auto list = open(0);
    ASSERT_TRUE(TopIs(list.get()));
    int64_t money = Money();
    Key(key::Return);
    ASSERT_EQ(TopType(), SubForm::TYPE_SHOPPING_ITEMSELECT2);
    Key(key::Right);
    Key(key::Right);
    EXPECT_EQ(TopWindow()->value2_, 1);
    Key(key::Return);
    EXPECT_EQ(Item(kPlush).haveNum_, 999);
    EXPECT_EQ(Money(), money - Item(kPlush).price_);
    // 999 held: refused before the quantity window.
    Key(key::Return);  // hides the thanks
    Key(key::Return);
    EXPECT_EQ(Ran(AppData::EVENT_SHOP_HAVENUM_MAX), 1);
    CloseAbove(list.get());
    EXPECT_EQ(Top(), list.get());

    // A purse short of one piece: the money event, no quantity window.
    SetMoney(500);
    ASSERT_TRUE(CursorTo(*list, kRobot));
    Key(key::Return);
    EXPECT_EQ(Ran(AppData::EVENT_NONE_MONEY), 1);
    EXPECT_GT(CloseAbove(list.get()), 0);
    // Short of two pieces: the quantity window runs the event and keeps its count.
    Item(kPlush).haveNum_ = 0;
    ASSERT_TRUE(CursorTo(*list, kPlush));
    Key(key::Return);
    SubForm* quantity = TopWindow();
    ASSERT_EQ(quantity->type_, SubForm::TYPE_SHOPPING_ITEMSELECT2);
    Key(key::Right);
    Key(key::Return);
    EXPECT_EQ(Ran(AppData::EVENT_NONE_MONEY), 2);
    CloseAbove(quantity);
    ASSERT_EQ(Top(), quantity);
    EXPECT_EQ(quantity->value2_, 2);
    EXPECT_EQ(Item(kPlush).haveNum_, 0);
    EXPECT_EQ(Money(), 500);
    // Lowered to 0 (not below): confirm closes without a deal and without an event.
    Key(key::Left);
    Key(key::Left);
    Key(key::Left);
    EXPECT_EQ(quantity->value2_, 0);
    Key(key::Return);
    EXPECT_EQ(Top(), list.get());
    EXPECT_EQ(Money(), 500);
    EXPECT_EQ(Ran(AppData::EVENT_NONE_MONEY), 2);
    EXPECT_EQ(SubForm::shopMode_helpMsgCnt, 0);
    Key(kBackKey);

    // Selling: stocked items that are not bought once; three plush toys bring 3 x (300 / 4).
    Item(kPlush).haveNum_ = 5;
    list = open(1);
    for (int32_t id : Ids(*list)) {
        EXPECT_FALSE(Item(id).IsBuyOnce()) << id;
        EXPECT_GE(Item(id).haveNum_, 1) << id;
    }
    ASSERT_TRUE(CursorTo(*list, kPlush));
    money = Money();
    Key(key::Return);
    ASSERT_EQ(TopType(), SubForm::TYPE_SHOPPING_ITEMSELECT2);
    for (int i = 0; i < 6; ++i) Key(key::Right);
    EXPECT_EQ(TopWindow()->value2_, 5) << "no more than the stock";
    Key(key::Left);
    Key(key::Left);
    Key(key::Return);
    EXPECT_EQ(Item(kPlush).haveNum_, 2);
    EXPECT_EQ(Money(), money + 3 * (300 / 4));
    EXPECT_EQ(SubForm::shopMode_helpMsg_price, 75);
    EXPECT_EQ(u->records_[static_cast<size_t>(u->GameCalendar()[1])][UserData::RECORD_ID_SHOP][0], 3 * 75);
    // Sold out while listed: the row stays, grey, and is refused.
    Item(kPlush).haveNum_ = 0;
    Key(key::Return);  // hides the thanks
    Key(key::Return);
    EXPECT_EQ(Ran(AppData::EVENT_ITEM_NONE), 1);
    CloseAbove(list.get());
    Key(kBackKey);
    EXPECT_TRUE(TopIs(Data().frmGame_.get()));

    // Nothing to sell: the event runs and the list closes at once.
    for (auto& item : *game::GameTables::Current().itemData_) item->haveNum_ = 0;
    list = open(1);
    EXPECT_EQ(Ran(AppData::EVENT_ITEM_NONE), 2);
    CloseAbove(Data().frmGame_.get());
    EXPECT_TRUE(TopIs(Data().frmGame_.get()));
}

TEST_F(MachineShopPlayTest, TheColumnPagesWrapAndOneItemKeepsTheCursor) {
    auto w = std::make_shared<SubForm>(SubForm::TYPE_SHOPPING_ITEMSELECT);
    Data().Push(w);
    Frames(2);
    ASSERT_TRUE(TopIs(w.get()));
    struct Step {
        int32_t key, page;
    };
    for (const Step s : {Step{key::Left, 3}, Step{key::Right, 0}, Step{key::Right, 1}, Step{key::Right, 2},
                         Step{key::Right, 3}, Step{key::Right, 0}}) {
        Key(s.key);
        EXPECT_EQ(w->page_, s.page);
        const auto texts = Texts(*w);
        const std::string title = tfw::Language::LT(tfw::String(u"ﾊﾟﾝﾌﾟｷﾝ商会 <0>/<1>"),
                                                    tfw::String::FromUtf8(std::to_string(s.page + 1) + "\t4"))
                                      .ToUtf8();
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const std::string& l) {
            return l.find(title) != std::string::npos;
        })) << title;
    }
    // A list of one item: up and down keep the cursor at 0.
    w->ary1.erase(w->ary1.begin() + 1, w->ary1.end());
    Key(key::Up);
    EXPECT_EQ(w->select_, 0);
    Key(key::Down);
    EXPECT_EQ(w->select_, 0);
}

TEST_F(MachineShopPlayTest, AMachinesPagesFollowItsCornersFiveToAPage) {
    GameMachine* m = Machine(kVideo);
    ASSERT_NE(m, nullptr);
    // The pack's corners and more of their kind, eleven in all, each named apart.
    auto& rows = *game::GameTables::Current().spCornerData_;
    for (size_t i = rows.size(); i < 11; ++i) {
        auto copy = std::make_unique<game::SpCornerData>(*rows[0]);
        copy->id_ = static_cast<int32_t>(i);
        copy->name_ = tfw::String::FromUtf8("Corner " + std::to_string(i));
        rows.push_back(std::move(copy));
    }
    struct Case {
        int corners;
        std::vector<int32_t> pages;
        int lastPageRows;
    };
    for (const Case& c : {Case{0, {0, 1, 2}, 0}, Case{5, {0, 1, 2}, 5}, Case{6, {0, 1, 2, 3}, 1},
                          Case{11, {0, 1, 2, 3, 4}, 1}}) {
        m->spCornerFlag_.fill(0);
        for (int i = 0; i < c.corners; ++i) m->spCornerFlag_[0] |= 1 << i;
        SubForm* w = OpenInfo(kVideo);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(static_cast<int>(w->ary1.size()), c.corners);
        EXPECT_EQ(w->ary3, c.pages) << c.corners << " corners";
        // Up from the first page is the last.
        Key(key::Up);
        EXPECT_EQ(w->page_, static_cast<int32_t>(c.pages.size()) - 1);
        const auto texts = Texts(*w);
        int drawn = 0;
        for (int i = 0; i < c.corners; ++i) {
            const std::string name = tfw::Language::LT(Corner(i).name_, tfw::String(u"")).ToUtf8();
            for (const std::string& l : texts) drawn += l.find("'" + name + "'") != std::string::npos ? 1 : 0;
        }
        EXPECT_EQ(drawn, c.lastPageRows) << c.corners << " corners";
        // The total line counts every corner, whatever the page.
        const std::string total = ">" + std::to_string(c.corners) + "</co>";
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const std::string& l) {
            return l.rfind("text2", 0) == 0 && l.find(total) != std::string::npos;
        })) << c.corners << " corners";
        if (c.corners == 0) {
            const std::string none = tfw::Language::LT(tfw::String(u"ボーナスはありません"), tfw::String(u"")).ToUtf8();
            EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                                    [&](const std::string& l) { return l.find(none) != std::string::npos; }));
        }
        Key(key::Down);
        EXPECT_EQ(w->page_, 0);
        // The second page is the title's popularity in the generation and gender blocks.
        Key(key::Down);
        const auto popularity = Texts(*w);
        for (const char16_t* heading : {u"世代別", u"性別", u"男性", u"女性"}) {
            const std::string text = tfw::Language::LT(tfw::String(heading), tfw::String(u"")).ToUtf8();
            EXPECT_TRUE(std::any_of(popularity.begin(), popularity.end(),
                                    [&](const std::string& l) { return l.find("'" + text + "'") != std::string::npos; }))
                << text;
        }
        // Confirm on a page other than the first closes.
        Key(key::Return);
        EXPECT_TRUE(TopIs(Data().frmGame_.get()));
    }
    m->spCornerFlag_.fill(0);
    m->UpdateParam();
}

TEST_F(MachineShopPlayTest, ALevelChangesTheMachineAtOnceAndBackRestoresIt) {
    GameMachine* m = Machine(kVideo);
    ASSERT_NE(m, nullptr);
    m->SetGameDifficult(4);
    m->UpdateParam();
    const auto params = m->param_;
    SubForm* info = OpenInfo(kVideo);
    ASSERT_NE(info, nullptr);
    Shot("machine-info.png");
    Frames(1);
    EXPECT_EQ(At(*info, 120, 199 + 15), kSelect) << "the single button of a video game";
    // A video game without a developed title has no pair: confirm opens the level window.
    Key(key::Left);
    EXPECT_EQ(info->select_, 0);
    Key(key::Return);
    ASSERT_EQ(TopType(), SubForm::TYPE_TENANT_SETUP_CHANGE);
    EXPECT_EQ(Ran(AppData::EVENT_INIT_GAME_SETUP), 1);
    SubForm* level = TopWindow();
    // Right at 4 wraps to 0, at once on the machine with its parameters.
    Key(key::Right);
    EXPECT_EQ(m->gameDifficult_, 0);
    const auto changed = m->param_;
    m->UpdateParam();
    EXPECT_EQ(m->param_, changed);
    EXPECT_NE(changed, params);
    // Confirm on the level row does nothing; back restores the level and parameters.
    Key(key::Return);
    EXPECT_EQ(Top(), level);
    Key(kBackKey);
    EXPECT_EQ(Top(), info);
    EXPECT_EQ(m->gameDifficult_, 4);
    EXPECT_EQ(m->param_, params);
    // Again, then kept with the button: the change's event runs every time.
    Key(key::Return);
    EXPECT_EQ(Ran(AppData::EVENT_INIT_GAME_SETUP), 1) << "once";
    Key(key::Left);
    Key(key::Down);
    Key(key::Return);
    EXPECT_EQ(Top(), info);
    EXPECT_EQ(m->gameDifficult_, 3);
    EXPECT_EQ(Ran(AppData::EVENT_GAMESETUP_CHANGE), 1);
    Key(kBackKey);
    EXPECT_TRUE(TopIs(Data().frmGame_.get()));

    // A crane: left chooses the level, the other button the prize picker.
    info = OpenInfo(kCrane);
    ASSERT_NE(info, nullptr);
    Key(key::Left);
    EXPECT_EQ(info->select_, 1);
    Key(key::Return);
    EXPECT_EQ(TopType(), SubForm::TYPE_TENANT_SETUP_CHANGE);
    Key(kBackKey);
    Key(key::Right);
    EXPECT_EQ(info->select_, 0);
    Key(key::Return);
    EXPECT_EQ(TopType(), SubForm::TYPE_TENANT_INFO_ITEMSELECT_UFO);
    EXPECT_EQ(Ran(AppData::EVENT_INIT_WIN_CHANGEPRIZE), 1);
    Key(kBackKey);
    Key(kBackKey);
    // A facility closes on confirm.
    info = OpenInfo(kBench);
    ASSERT_NE(info, nullptr);
    Key(key::Return);
    EXPECT_TRUE(TopIs(Data().frmGame_.get()));
}

TEST_F(MachineShopPlayTest, ADevelopedTitleIsRenamedRefusedABannedNameAndRecycled) {
    GameMachine* m = Machine(kVideo);
    ASSERT_NE(m, nullptr);
    game::GameData* title = m->GetGameData();
    ASSERT_NE(title, nullptr);
    title->setInfo_ = game::GameData::SETINFO_DEVELOP;
    // A name from a save that carries mark-up: filtered wherever it is shown.
    title->name_ = tfw::String(u"Neo<co=FF0000>Red</co>");
    SubForm* info = OpenInfo(kVideo);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(Ran(AppData::EVENT_INIT_WIN_DEVELGAMEMACHINE), 1);
    EXPECT_EQ(info->GetLeftSoftLabel(), AppData::softLabels_().at(AppData::SOFT_RECYCLE));
    for (const std::string& l : Texts(*info)) EXPECT_EQ(l.find("<co=FF0000>"), std::string::npos) << l;

    Answer(1, "Neo Shooter");
    Key(key::Return);
    Frames(3);
    EXPECT_EQ(title->name_.ToUtf8(), "Neo Shooter\b");
    EXPECT_EQ(Top(), info);
    // A banned word: the game's dialog, the old name kept.
    Answer(1, "badword");
    Key(key::Return);
    Frames(3);
    EXPECT_TRUE(ConfirmDialog(game::StreamingData::BANWORD_MESSAGE.ToUtf8()));
    EXPECT_EQ(title->name_.ToUtf8(), "Neo Shooter\b");
    EXPECT_EQ(Top(), info);

    // Recycled: the title and its machines go, and the game screen is the only form.
    auto recycle = [&] {
        Key(kLeftSoftKey);
        CloseTalks();
        ASSERT_EQ(TopType(), SubForm::TYPE_DESTRUCT_DEVELGAME);
        for (int i = 0; i < 12 && TopType() == SubForm::TYPE_DESTRUCT_DEVELGAME; ++i) {
            Frames(5);
            Key(key::Return);
            CloseTalks();
        }
        Frames(2);
        CloseScriptWindows();
        EXPECT_TRUE(TopIs(Data().frmGame_.get()));
        EXPECT_EQ(game::FormManager::GetInstance()->GetFormsNum(), 1);
    };
    const size_t titles = u->titles_.size();
    recycle();
    EXPECT_EQ(u->titles_.size(), titles - 1);
    EXPECT_EQ(Machine(kVideo), nullptr);

    // Opened from a list, as the build window's information does: the same hand-over, and the
    // window never reads the title it gave up.
    GameMachine* puzzle = Machine(kPuzzle);
    ASSERT_NE(puzzle, nullptr);
    game::GameData* other = puzzle->GetGameData();
    other->setInfo_ = game::GameData::SETINFO_DEVELOP;
    auto fromList = std::make_shared<SubForm>(SubForm::TYPE_TENANT_INFO_NEWVER);
    fromList->baseGameData_ = &other->GetBaseGameData();
    fromList->gameData_ = other;
    fromList->isConfirm_ = true;
    Data().Push(fromList);
    Frames(2);
    CloseTalks();
    ASSERT_EQ(Top(), fromList.get());
    recycle();
    EXPECT_EQ(u->titles_.size(), titles - 2);
}

TEST_F(MachineShopPlayTest, TapsChooseTheButtonsRowsArrowsAndDeals) {
    SubForm* front = OpenShopFromMenu();
    ASSERT_NE(front, nullptr);
    // The sell plate: one tap chooses and confirms it.
    Item(kPlush).haveNum_ = 5;
    TapAt(*front, 120, 143 + 13);
    ASSERT_EQ(TopType(), SubForm::TYPE_SHOPPING_ITEMSELECT);
    EXPECT_EQ(TopWindow()->value1_, 1);
    Key(kBackKey);
    ASSERT_EQ(Top(), front);
    TapAt(*front, 120, 117 + 13);
    ASSERT_EQ(TopType(), SubForm::TYPE_SHOPPING_ITEMSELECT);
    SubForm* list = TopWindow();
    EXPECT_EQ(list->value1_, 0);
    // A row: the first tap marks it, the second opens its quantity.
    TapAt(*list, 100, 95 + 19 * 1 + 8);
    EXPECT_EQ(list->select_, 1);
    EXPECT_EQ(Top(), list);
    TapAt(*list, 100, 95 + 19 * 1 + 8);
    ASSERT_EQ(TopType(), SubForm::TYPE_SHOPPING_ITEMSELECT2);
    SubForm* quantity = TopWindow();
    EXPECT_EQ(quantity->itemData_->id_, kRobot);
    // The right arrow raises the count and chooses the quantity row; the deal button buys.
    TapAt(*quantity, 200, 133);
    EXPECT_EQ(quantity->value2_, 2);
    EXPECT_EQ(quantity->select_, 1);
    const int32_t robots = Item(kRobot).haveNum_;
    const int64_t money = Money();
    for (int i = 0; i < 2 && Top() == quantity; ++i) TapAt(*quantity, 120, 176 + 8);
    EXPECT_EQ(Top(), list);
    EXPECT_EQ(Item(kRobot).haveNum_, robots + 2);
    EXPECT_EQ(Money(), money - 2 * Item(kRobot).price_);
    Key(kBackKey);
    Key(kBackKey);
    ASSERT_TRUE(TopIs(Data().frmGame_.get()));

    // The crane's pair: a tap on the right button chooses the level window's side.
    SubForm* info = OpenInfo(kCrane);
    ASSERT_NE(info, nullptr);
    TapAt(*info, 170, 199 + 8);
    EXPECT_EQ(info->select_, 1);
    Key(key::Return);
    ASSERT_EQ(TopType(), SubForm::TYPE_TENANT_SETUP_CHANGE);
    SubForm* level = TopWindow();
    GameMachine* crane = Machine(kCrane);
    const int32_t before = crane->gameDifficult_;
    TapAt(*level, 164 + 11, 113 + 11);
    EXPECT_EQ(crane->gameDifficult_, (before + 1) % 5);
    TapAt(*level, 51 + 11, 113 + 11);
    EXPECT_EQ(crane->gameDifficult_, before);
    Key(kBackKey);
    Key(kBackKey);
    EXPECT_TRUE(TopIs(Data().frmGame_.get()));
}

}  // namespace
}  // namespace windowtest
