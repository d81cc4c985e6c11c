// Store activities (meters, costs, preparation, vacation bonuses, discovered items, block 2) and
// items (stock bounds, prices, restock, the shop list and its marks, unlocks, block 6).

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <utility>

#include "TablesFixture.h"
#include "gamedata/TableException.h"

namespace tables_test {
namespace {

// Builds activity and item rows from lines of default columns, with single columns replaced by
// their number, then runs the game rules on them. Results are read from the rows and from the
// fixture's shared world, which collects effects such as hearts, opened corners and event flags.
// Static calls such as GetShopItemList work on the current table, so a test that needs special
// rows replaces activities or items first and then calls NewGame to give them their starting
// state. The save tests write the rows to a block, reset them and read the block back.
tfw::String ActivityLine(int id, const std::map<int, std::string>& set = {}) {
    return Line({std::to_string(id), "activity", "0", "500", "50", "1", "10", "2", "3", "5", "0", "0", "1",
                 "-1", "", "explain", "0"},
                set);
}

class ActivityItemTest : public TablesTest {
protected:
    ActivityItemTest() { StandardTables(); }
    // Looks the row up on every call, so it follows a test that replaces items; a reference kept
    // from before the replacement does not. A bad index throws.
    ItemData& I(int i) { return *items.at(static_cast<size_t>(i)); }
};

TEST_F(ActivityItemTest, ActivityMeterLevels) {
    struct Case {
        int32_t level, points, outLevel, outPoints;
    };
    // Points pay for one level after another and the rest is carried over: 63 at level 0 pays 23
    // and then 40, which gives level 2 with 0 left. 900 at level 25 pays 896 for two levels and
    // keeps 4. Level 99 is the last, so its points stay as they are.
    for (Case c : {Case{0, 22, 0, 22}, Case{0, 23, 1, 0}, Case{0, 63, 2, 0}, Case{98, 447, 98, 447},
                   Case{98, 448, 99, 0}, Case{99, 10000, 99, 10000}, Case{25, 900, 27, 4}}) {
        const auto& out = ActivityData::UpdateMeterValue(c.level, c.points);
        EXPECT_EQ(out[0], c.outLevel) << c.level << "/" << c.points;
        EXPECT_EQ(out[1], c.outPoints) << c.level << "/" << c.points;
    }
    EXPECT_EQ(ActivityData::GetNextLvUpValue(0), 23);
    EXPECT_EQ(ActivityData::GetNextLvUpValue(1), 40);
    EXPECT_EQ(ActivityData::GetNextLvUpValue(40), 448);
}

TEST_F(ActivityItemTest, ActivityCostsAndPreparation) {
    // With 10 in column 2 the cost follows world.extendNum instead of the row's own price.
    ActivityData ext(ActivityLine(0, {{2, "10"}}));
    struct Cost {
        int32_t built, cost;
    };
    // The price stops rising at the fourth extension: 4 and 9 cost the same.
    for (Cost c : {Cost{0, 10000}, Cost{3, 200000}, Cost{4, 300000}, Cost{9, 300000}}) {
        world.extendNum = c.built;
        EXPECT_EQ(ext.GetCost(), c.cost) << c.built;
    }
    ActivityData ad(ActivityLine(1));
    EXPECT_EQ(ad.GetCost(), 500);

    struct Rate {
        int32_t weeks, passes, rate;
    };
    // A week of preparation takes 400 passes, so two weeks are complete at 800. The percentage is
    // rounded down: 799 of 800 gives 99. Zero weeks give 0 instead of a division by zero.
    for (Rate c : {Rate{2, 0, 0}, Rate{2, 400, 50}, Rate{2, 799, 99}, Rate{2, 800, 100}, Rate{0, 5000, 0}}) {
        ad.pripareWeek_ = c.weeks;
        ad.actStateCnt_ = c.passes;
        EXPECT_EQ(ad.GetActivityProcessRate(), c.rate) << c.weeks << "/" << c.passes;
    }
    ad.ChangeActState(ActivityData::ACTSTATE_PRIPARE);
    // A non-zero week, so that the reset to 0 by the change to the finished state can be seen.
    ad.actStateFinishWeek_ = 3;
    EXPECT_EQ(ad.GetIconIndex(), 0);
    ad.ChangeActState(ActivityData::ACTSTATE_FINISH);
    EXPECT_EQ(ad.actStateFinishWeek_, 0);
    EXPECT_EQ(ad.GetIconIndex(), 2);
    // isAct_ goes before the state: the activity is still finished, yet the icon changes from 2 to
    // 1.
    ad.isAct_ = true;
    EXPECT_EQ(ad.GetIconIndex(), 1);

    struct Kind {
        int32_t effect, status, icon;
    };
    // The two indexes come from separate mappings: effect 1 has a status but icon 0, effect 2 an
    // icon but status 0.
    for (Kind c : {Kind{1, 6, 0}, Kind{2, 0, 2}, Kind{3, 2, 0}, Kind{4, 3, 0}, Kind{7, 0, 3}, Kind{8, 0, 4},
                   Kind{9, 1, 1}, Kind{0, 0, 0}}) {
        ad.effect_[0] = c.effect;
        EXPECT_EQ(ad.GetIconStatusIndex(), c.status) << c.effect;
        EXPECT_EQ(ad.GetDrawIconIndex(), c.icon) << c.effect;
    }

    ad.effect_[0] = ActivityData::EFFECTROOT_SET_GAMEROOM;
    ad.SetDataAfterSetUp();
    // Both event bits must be set, 256 + 512 = 768, and the newest popup must be the one for the
    // added menu.
    EXPECT_EQ(world.eventFlags, 256 | 512);
    EXPECT_EQ(world.popups.back().first, ActivityData::PUPID_ADD_MENU);
}

TEST_F(ActivityItemTest, VacationBonusKinds) {
    GuestData& g = *guests[2];
    // 70 + 50 would be 120; the parameter stops at 100.
    g.param_[GuestData::PARAM_FIRE] = 70;
    ActivityData::AddBonusValue(ActivityData::VAEFF_GUEST_P_FIRE, 50, &g, nullptr, {});
    EXPECT_EQ(g.param_[GuestData::PARAM_FIRE], 100);
    // The luck bonus is read from addParam_, whereas the fire bonus above went into param_ itself.
    ActivityData::AddBonusValue(ActivityData::VAEFF_GUEST_P_LUCK, 7, &g, nullptr, {});
    EXPECT_EQ(g.addParam_[GuestData::PARAM_LUCK], 7);
    ActivityData::AddBonusValue(ActivityData::VAEFF_GUEST_GFRIEND, 12, &g, nullptr, {});
    EXPECT_EQ(g.addGoodFriendPoint_, 12);
    // Kinds 8 and 12 add to the same world total, 3 + 3 = 6, while 9, 10 and 11 each have their
    // own. Kind 1 with its 99 must leave all four totals alone.
    for (int32_t kind : {8, 12})
        ActivityData::AddBonusValue(kind, 3, &g, nullptr, {});
    ActivityData::AddBonusValue(9, 4, &g, nullptr, {});
    ActivityData::AddBonusValue(10, 5, &g, nullptr, {});
    ActivityData::AddBonusValue(11, 6, &g, nullptr, {});
    ActivityData::AddBonusValue(1, 99, &g, nullptr, {});
    EXPECT_EQ(world.actBonus, 6);
    EXPECT_EQ(world.actMeter, 4);
    EXPECT_EQ(world.hearts, 5);
    EXPECT_EQ(world.devel_points, 6);

    // Only the whole name is replaced, and only when the flag is set; "Pinata" alone stays as it
    // is.
    EXPECT_EQ(ActivityData::LocalName("Pinata Party", true), "Piñata Party");
    EXPECT_EQ(ActivityData::LocalName("Pinata Party", false), "Pinata Party");
    EXPECT_EQ(ActivityData::LocalName("Pinata", true), "Pinata");
}

TEST_F(ActivityItemTest, ActivityRecordKeepsTheDiscoveryOrder) {
    activities =
        Make<ActivityData>("activityPlan.txt", {ActivityLine(0, {{14, "2&0"}, {16, "1"}}), ActivityLine(1)});
    for (auto& a : activities)
        a->NewGame();
    ActivityData& a = *activities[0];
    // Column 16 is 1 for this row, so it is known from the start and not marked new. The second
    // row is marked when its state changes later.
    EXPECT_EQ(a.state_, 1);
    EXPECT_FALSE(a.new_);
    activities[1]->ChangeState(2);
    EXPECT_TRUE(activities[1]->new_);
    // Item 2 is registered twice but listed once, and the list keeps the order of discovery, 2
    // before 0, not the order of the table.
    a.RegistDiscoverItem(&I(2));
    a.RegistDiscoverItem(&I(0));
    a.RegistDiscoverItem(&I(2));
    ASSERT_EQ(a.GetItemList_.size(), 2u);
    a.ChangeActState(ActivityData::ACTSTATE_PRIPARE);
    // Two different bytes, so the record below shows the byte order.
    a.actStateCnt_ = 0x0102;
    a.isAct_ = true;
    // The high byte comes first: the counter 0x0102 ends in 1, 2 at offsets 11 and 12. The last
    // six bytes are the number of items, 2, and then the ids 2 and 0, two bytes each.
    EXPECT_EQ(Record(a),
              (std::vector<uint8_t>{0, 1, 0, 0, 0, 0, 0, 0, 2, 0, 0, 1, 2, 0, 0, 1, 0, 2, 0, 2, 0, 0}));
    const tfw::ByteArray block = SerializeRows(activities);
    for (auto& row : activities)
        row->NewGame();
    DeserializeRows(activities, block.Span(), u"activityPlan.txt");
    EXPECT_EQ(a.GetItemList_, (std::vector<ItemData*>{&I(2), &I(0)}));
    EXPECT_EQ(a.actState_, ActivityData::ACTSTATE_PRIPARE);

    // A discovered item the item table does not hold fails the load and changes nothing.
    std::vector<uint8_t> bad(block.Span().begin(), block.Span().end());
    // Offset 19 is the low byte of the first item id, and the table has no item 9.
    bad[19] = 9;
    // The block holds isAct_ as true, so a load that wrote part of its data before failing would
    // turn this back on.
    a.isAct_ = false;
    EXPECT_THROW(DeserializeRows(activities, bad, u"activityPlan.txt"), TableException);
    EXPECT_FALSE(a.isAct_);
    EXPECT_THROW(Make<ActivityData>("activityPlan.txt", {ActivityLine(0, {{12, "3"}})}), TableException);
}

TEST_F(ActivityItemTest, TheActStateRevisionMovesWithEveryActStateWriter) {
    activities = Make<ActivityData>("activityPlan.txt", {ActivityLine(0), ActivityLine(1)});
    ActivityData& a = *activities[0];
    a.ChangeActState(ActivityData::ACTSTATE_PRIPARE);
    const tfw::ByteArray block = SerializeRows(activities);
    // An optional lets the copy be constructed, assigned and destroyed as three separate writers.
    std::optional<ActivityData> copy;
    // The order matters: "assigned" and "gone" need the copy that "copied" creates.
    const std::pair<const char*, std::function<void()>> writers[] = {
        {"state changed", [&] { a.ChangeActState(ActivityData::ACTSTATE_FINISH); }},
        {"emptied", [&] { a.Init(); }},
        {"new game", [&] { a.NewGame(); }},
        {"read", [&] { DeserializeRows(activities, block.Span(), u"activityPlan.txt"); }},
        {"copied", [&] { copy.emplace(a); }},
        {"assigned", [&] { *copy = *activities[1]; }},
        {"gone", [&] { copy.reset(); }},
    };
    for (const auto& [what, write] : writers) {
        // Read again before each writer, so every one must move the revision by itself. Only a
        // change is required, not a certain step.
        const uint64_t before = ActivityData::actStateRevision_;
        write();
        EXPECT_NE(ActivityData::actStateRevision_, before) << what;
    }
}

TEST_F(ActivityItemTest, ItemStockPricesAndRestock) {
    ItemData& it = I(0);
    // 997 + 5 would be 1002; the stock stops at 999. Taking away more than there is stops at 0 in
    // the same way.
    it.haveNum_ = 997;
    it.AddItem(5);
    EXPECT_EQ(it.haveNum_, 999);
    EXPECT_EQ(it.state_, 1);
    EXPECT_TRUE(it.new_);
    it.SubItem(1200);
    EXPECT_EQ(it.haveNum_, 0);
    it.SubItem();
    EXPECT_EQ(it.haveNum_, 0);
    EXPECT_EQ(it.GetPrice(ItemData::PRICE_BUY), 150);
    EXPECT_EQ(it.GetPrice(ItemData::PRICE_SELL), 37);
    // Kind 7 gets the same price as PRICE_SELL.
    EXPECT_EQ(it.GetPrice(7), 37);

    // Prize (type 0), no stock: lacking unless restocked.
    EXPECT_TRUE(it.IsLackPrize());
    it.isAutoStock_ = true;
    EXPECT_FALSE(it.IsLackPrize());
    // The restock switch opens once the store's rank reaches rankShop_: refused at 1, allowed at
    // 2.
    it.rankShop_ = 2;
    world.nowRank = 1;
    EXPECT_FALSE(it.IsAutoStockChangeAble());
    world.nowRank = 2;
    EXPECT_TRUE(it.IsAutoStockChangeAble());
    it.flag_ = ItemData::FLAG_BUY_ONCE;
    EXPECT_FALSE(it.IsAutoStockChangeAble());
    EXPECT_FALSE(it.IsLackPrize());
    // The flag is cleared again so that the item type is the only reason left for the refusal.
    it.flag_ = 0;
    it.ufoItemType_ = ItemData::UFOITEMTYPE_NONE;
    EXPECT_FALSE(it.IsAutoStockChangeAble());

    struct Mark {
        int32_t raise, marks;
    };
    // 1 to 4 give one mark, 5 to 9 two, and 10 or more three; zero and negative raises give none.
    for (Mark c :
         {Mark{0, 0}, Mark{1, 1}, Mark{4, 1}, Mark{5, 2}, Mark{9, 2}, Mark{10, 3}, Mark{12, 3}, Mark{-2, 0}})
        EXPECT_EQ(ItemData::PlusMarkNum(c.raise), c.marks) << c.raise;
    struct Icon {
        int32_t icon, kind;
    };
    // The kind is the icon's hundred, 0 to 2; from 300 on there is none and the result is -1.
    for (Icon c : {Icon{5, 0}, Icon{150, 1}, Icon{250, 2}, Icon{300, -1}}) {
        it.icon_ = c.icon;
        EXPECT_EQ(it.IconKind(), c.kind) << c.icon;
    }
}

TEST_F(ActivityItemTest, ShopListBuyOnceItemsAndTheirUnlocks) {
    // Items 1 and 4 have the same script in column 9. Only item 1 also has a rank in column 8,
    // which lets it in when the script fails.
    items = Make<ItemData>(
        "item.txt",
        {ItemLine(0), ItemLine(1, {{8, "1"}, {9, "5,1"}}), ItemLine(2, {{26, "4"}, {2, "6"}, {3, "6"}}),
         ItemLine(3, {{26, "4"}, {2, "7"}, {4, "3"}, {6, "1"}}), ItemLine(4, {{9, "5,1"}})});
    for (auto& i : items)
        i->NewGame();
    // Item 3 is known from the start and buy-once: bought at once, its corner opened.
    EXPECT_EQ(I(3).state_, 2);
    EXPECT_FALSE(I(3).new_);
    EXPECT_TRUE(I(3).isShopSee_);
    EXPECT_EQ(world.corners, std::vector<int32_t>{3});

    auto ids = [](const std::vector<ItemData*>& v) {
        std::vector<int32_t> out;
        for (auto* i : v)
            out.push_back(i->id_);
        return out;
    };
    // Empty term scripts hold; item 1 by rank once the store reaches it; item 4's script fails.
    EXPECT_EQ(ids(ItemData::GetShopItemList()), (std::vector<int32_t>{0, 2}));
    EXPECT_TRUE(I(0).new_);
    EXPECT_TRUE(ItemData::IsExistShopItemNew());
    world.nowRank = 1;
    EXPECT_EQ(ids(ItemData::GetShopItemList()), (std::vector<int32_t>{0, 1, 2}));
    // Clearing the marks is enough to make IsExistShopItemNew false, although items 0, 1 and 2 are
    // still on sale.
    for (auto& i : items)
        i->new_ = false;
    EXPECT_FALSE(ItemData::IsExistShopItemNew());

    // Buying the uniform (icon 6): bit (6 + 28) mod 32 = 2; it leaves the shop list.
    I(2).AddItem(1);
    EXPECT_EQ(I(2).state_, 2);
    // Bit 2 alone is set: 1 << 2 = 4.
    EXPECT_EQ(world.uniformBits, 4);
    EXPECT_EQ(ids(ItemData::GetShopItemList()), (std::vector<int32_t>{0, 1}));
}

TEST_F(ActivityItemTest, ItemRecordAndStartingLists) {
    items = Make<ItemData>("item.txt", {ItemLine(0, {{26, "2"}}), ItemLine(1, {{26, "2"}, {2, "2"}}),
                                        ItemLine(2, {{26, "8"}}), ItemLine(3, {{7, "12"}, {26, "9"}})});
    // Setting fills static lists with pointers to rows, so it must run after the table has been
    // replaced. Items 0 and 1 share the 2 in column 26, and column 2 sends item 1 to the sweet
    // list.
    ItemData::Setting();
    EXPECT_EQ(ItemData::ufoInitList, std::vector<ItemData*>{&I(0)});
    EXPECT_EQ(ItemData::ufoSweetInitList, std::vector<ItemData*>{&I(1)});
    EXPECT_EQ(ItemData::itemData_trophy_, &I(2));
    for (auto& i : items)
        i->NewGame();
    // Column 7 is the starting stock; an item that starts with some is known at once.
    EXPECT_EQ(I(3).haveNum_, 12);
    EXPECT_EQ(I(3).state_, 1);
    I(3).haveNum_ = 0x0203;
    I(3).isAutoStock_ = true;
    EXPECT_EQ(Record(I(3)), (std::vector<uint8_t>{0, 1, 0, 0, 0, 2, 3, 1, 1}));
    const tfw::ByteArray block = SerializeRows(items);
    // Four records of nine bytes, with nothing before or between them.
    EXPECT_EQ(block.Size(), 36);
    for (auto& i : items)
        i->NewGame();
    DeserializeRows(items, block.Span(), u"item.txt");
    EXPECT_EQ(I(3).haveNum_, 0x0203);
    // A starting stock above 999 fails the load; it is not cut down as AddItem does.
    EXPECT_THROW(Make<ItemData>("item.txt", {ItemLine(0, {{7, "1000"}})}), TableException);
}

}  // namespace
}  // namespace tables_test
