/*
 * Checks the record of a paused script: its byte format, its ids, its countdown and the search for
 * the script it belongs to. A delay id joins a kind of script and a table row in one number, and
 * the lookups at the end use that numbering in both directions. A pause line becomes a record, the
 * record waits in a list, and Countdown takes it out and hands it to a callback when its wait is
 * over. The format tests go through two small helpers, so they compare plain byte vectors.
 */
#include "store/DelayEvent.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/ByteArrayInputStream.h"
#include "core/ByteArrayOutputStream.h"
#include "core/Exception.h"

namespace game {
namespace {

// Copies the bytes out, since the stream that holds them ends with this function.
std::vector<uint8_t> Bytes(const std::vector<DelayEvent>& list) {
    tfw::ByteArrayOutputStream out;
    DelayEvent::SerializeList(out, list);
    auto v = out.View();
    return {v.begin(), v.end()};
}

std::vector<DelayEvent> Read(const std::vector<uint8_t>& bytes) {
    tfw::ByteArrayInputStream in{std::span<const uint8_t>(bytes)};
    return DelayEvent::DeserializeList(in);
}

// Fixes the layout byte by byte: numbers take four bytes, highest first, and text and number list
// each follow their own length. 1005 is 0x3ED, and -2 is written as FF FF FF FE.
TEST(DelayEventTest, GoldenBytes) {
    std::vector<int32_t> nums{7, -2};
    DelayEvent e(1005, 3, 40, -1, 2, tfw::String(u"ab"), &nums);
    const std::vector<uint8_t> want = {
        0x00, 0x00, 0x00, 0x01,                          // count
        0x00, 0x00, 0x03, 0xED,                          // delay id 1005
        0x00, 0x00, 0x00, 0x03,                          // line
        0x00, 0x00, 0x00, 0x28,                          // wait 40
        0xFF, 0xFF, 0xFF, 0xFF,                          // hour -1
        0x00, 0x00, 0x00, 0x02,                          // ride character
        0x00, 0x00, 0x00, 0x02, 'a', 'b',                // text
        0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x07,  // numbers
        0xFF, 0xFF, 0xFF, 0xFE,
    };
    EXPECT_EQ(Bytes({e}), want);
    EXPECT_EQ(Bytes({}), (std::vector<uint8_t>{0, 0, 0, 0}));
    // A record with an empty text and no numbers is 28 bytes; absent ones are written empty.
    EXPECT_EQ(Bytes({DelayEvent()}).size(), 4u + 28u);
    // Five numbers of four bytes and two zero lengths make 5 * 4 + 4 + 4 = 28.
    DelayEvent absent(5, 1, 1, -1, -1, tfw::String(), nullptr);
    EXPECT_EQ(Bytes({absent}).size(), 4u + 28u);
}

TEST(DelayEventTest, RoundTrip) {
    std::vector<int32_t> nums{1, 2, 3};
    std::vector<DelayEvent> list;
    list.emplace_back(7003, 12, 400, 6, 9, tfw::String(u"名前"), &nums);
    list.emplace_back(5, 1, 1, -1, -1, tfw::String(), nullptr);
    std::vector<uint8_t> bytes = Bytes(list);
    std::vector<DelayEvent> back = Read(bytes);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].delayId_, 7003);
    EXPECT_EQ(back[0].line_, 12);
    EXPECT_EQ(back[0].wait_, 400);
    EXPECT_EQ(back[0].hour_, 6);
    EXPECT_EQ(back[0].rideChara_, 9);
    EXPECT_EQ(back[0].args_, tfw::String(u"名前"));
    EXPECT_EQ(back[0].argi_, nums);
    // Absent text and numbers come back empty; the hour stays -1.
    EXPECT_FALSE(back[1].args_.IsNull());
    EXPECT_EQ(back[1].args_.Length(), 0);
    ASSERT_TRUE(back[1].argi_.has_value());
    EXPECT_TRUE(back[1].argi_->empty());
    EXPECT_EQ(back[1].hour_, -1);
    // Null text and missing numbers were read back as empty, yet the bytes match, because both
    // forms are written as length 0.
    EXPECT_EQ(Bytes(back), bytes);
}

TEST(DelayEventTest, BadBlocksFailWithoutAResult) {
    std::vector<int32_t> nums{1};
    std::vector<uint8_t> bytes = Bytes({DelayEvent(1, 2, 3, 4, 5, tfw::String(u"x"), &nums)});
    // Tries every shorter length, from no bytes at all to one byte missing. The full block is 37
    // bytes: 4 for the count, 20 for the five numbers, 5 for the text and 8 for the number list.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        std::vector<uint8_t> part(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_THROW(Read(part), tfw::Exception) << cut;
    }
    // A count of -1 must be refused, not taken as an empty list.
    EXPECT_THROW(Read({0xFF, 0xFF, 0xFF, 0xFF}), tfw::Exception);
    // A huge count fails at the end of the data.
    EXPECT_THROW(Read({0x7F, 0xFF, 0xFF, 0xFF}), tfw::Exception);
    // Cuts off the list's length and its single value, then adds a huge length with nothing behind
    // it. Only tfw::Exception passes, so a reader that first reserved memory for the claimed
    // length could fail here with another error.
    std::vector<uint8_t> hugeNums(bytes.begin(), bytes.end() - 8);
    hugeNums.insert(hugeNums.end(), {0x7F, 0xFF, 0xFF, 0xFF});
    EXPECT_THROW(Read(hugeNums), tfw::Exception);
    // A record that fails to read keeps its old values.
    DelayEvent e(9, 9, 9, 9, 9, tfw::String(u"keep"), nullptr);
    // Skips the list count and keeps 16 bytes, enough for the first four numbers but not the
    // fifth. Reading fails midway, so Deserialize may change the record only after everything has
    // been read.
    std::vector<uint8_t> shortRecord(bytes.begin() + 4, bytes.begin() + 20);
    tfw::ByteArrayInputStream in{std::span<const uint8_t>(shortRecord)};
    EXPECT_THROW(e.Deserialize(in), tfw::Exception);
    EXPECT_EQ(e.delayId_, 9);
    EXPECT_EQ(e.args_, tfw::String(u"keep"));
}

TEST(DelayEventTest, DelayIdsNameTheirScripts) {
    using S = DelayEvent::Script;
    struct Case {
        int32_t id;
        DelayEvent::Target want;
    };
    // The thousands choose the script and the rest is the row: 5042 is GoodFriend1, row 42. Some
    // scripts own two ranges, as 1000 and 2017 both mean GuestAppear. An empty target means that
    // the id names no script.
    const Case cases[] = {{-1, {}},
                          {0, {S::Event, 0}},
                          {999, {S::Event, 999}},
                          {1000, {S::GuestAppear, 0}},
                          {2017, {S::GuestAppear, 17}},
                          {3000, {S::GoodFriend1, 0}},
                          {5042, {S::GoodFriend1, 42}},
                          {6001, {S::GoodFriend2, 1}},
                          {7000 + 8, {S::GoodFriend3, 8}},
                          {8000, {}},
                          {123456, {}}};
    for (const Case& c : cases) EXPECT_EQ(DelayEvent::TargetOf(c.id), c.want) << c.id;
    // Checked from target to id and back only. The other way wouldn't hold for each id, since two
    // ids can name the same target.
    for (S s : {S::Event, S::GuestAppear, S::GoodFriend1, S::GoodFriend2, S::GoodFriend3}) {
        for (int32_t row : {0, 1, 500, 999}) {
            EXPECT_EQ(DelayEvent::TargetOf(DelayEvent::DelayIdOf(s, row)), (DelayEvent::Target{s, row}));
        }
        // Row 1000 would spill into the next range: event 1000 would read back as GuestAppear row
        // 0.
        EXPECT_EQ(DelayEvent::DelayIdOf(s, 1000), -1);
        EXPECT_EQ(DelayEvent::DelayIdOf(s, -1), -1);
    }
    EXPECT_EQ(DelayEvent::DelayIdOf(S::None, 3), -1);
}

// A pass lowers waits from the front and stops at the first entry that runs out. Pass 1 takes id
// 10 from 5 to 4 and runs 11, pass 2 takes it to 3 and runs 12, and passes 3 to 5 bring it to 0.
TEST(DelayEventTest, OneResumptionPerPassInListOrder) {
    std::vector<DelayEvent> list;
    for (auto [id, wait] : {std::pair{10, 5}, {11, 1}, {12, 1}}) list.emplace_back(id, 0, wait, -1, -1, tfw::String(), nullptr);
    std::vector<std::pair<int, int32_t>> ran;  // (pass, id)
    for (int pass = 1; pass <= 6; ++pass) {
        DelayEvent::Countdown(list, [&](const DelayEvent& e) { ran.emplace_back(pass, e.delayId_); });
        if (pass == 1) {
            EXPECT_EQ(list[0].wait_, 4);
            // Id 11 has already left the list, so index 1 is now id 12.
            EXPECT_EQ(list[1].wait_, 1) << "entries behind the resumed one wait uncounted";
        }
        if (pass == 2) {
            EXPECT_EQ(list[0].wait_, 3);
        }
    }
    EXPECT_EQ(ran, (std::vector<std::pair<int, int32_t>>{{1, 11}, {2, 12}, {5, 10}}));
    EXPECT_TRUE(list.empty());
    EXPECT_FALSE(DelayEvent::Countdown(list, nullptr));
}

TEST(DelayEventTest, AResumedScriptThatPausesAgainQueuesAtTheEnd) {
    std::vector<DelayEvent> list;
    list.emplace_back(1, 4, 1, -1, -1, tfw::String(), nullptr);
    list.emplace_back(2, 0, 3, -1, -1, tfw::String(), nullptr);
    bool ran = DelayEvent::Countdown(list, [&](const DelayEvent& e) {
        list.emplace_back(e.delayId_, e.line_ + 2, 2, -1, -1, tfw::String(), nullptr);
    });
    EXPECT_TRUE(ran);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].delayId_, 2);
    EXPECT_EQ(list[1].delayId_, 1);
    EXPECT_EQ(list[1].line_, 6);
    // Waits of 0 or less, even the lowest, run in the first pass.
    std::vector<DelayEvent> low;
    // Subtracting 1 from the lowest value would overflow, so the wait has to be tested before it
    // is lowered.
    low.emplace_back(3, 0, INT32_MIN, -1, -1, tfw::String(), nullptr);
    // Without a callback a due entry is still removed and reported as run.
    EXPECT_TRUE(DelayEvent::Countdown(low, nullptr));
    EXPECT_TRUE(low.empty());
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// Rows with just the script fields the lookups use.
struct FakeScript {
    int tag = 0;
};
// The lookups reach the scripts through these member names, so the names must match those the
// lookups use.
struct FakeEvent {
    FakeScript execsScript_;
};
struct FakeGuest {
    FakeScript execsScript_appear, execsScript_goodFriend1_, execsScript_goodFriend2_, execsScript_goodFriend3_;
};

// The line's numbers are the command, the wait and an optional hour. The record points to the line
// after the pause, 5 + 1 = 6, so that resuming doesn't meet the same pause again.
TEST(DelayEventTest, ADelayLineMakesTheRecord) {
    std::vector<int32_t> nums{4};
    const std::vector<int32_t> waitOnly{DelayEvent::SCR_DELAY, 30};
    DelayEvent a = DelayEvent::FromDelayLine(2003, 5, waitOnly, 8, tfw::String(u"t"), &nums);
    EXPECT_EQ(a.line_, 6);
    EXPECT_EQ(a.wait_, 30);
    EXPECT_EQ(a.hour_, -1);
    EXPECT_EQ(a.rideChara_, 8);
    EXPECT_EQ(a.argi_, nums);
    nums[0] = 99;  // the record keeps its own copy
    EXPECT_EQ((*a.argi_)[0], 4);
    tfw::ByteArrayOutputStream out;
    a.Serialize(out);
    tfw::ByteArrayInputStream in{out.View()};
    DelayEvent back;
    back.Deserialize(in);
    EXPECT_EQ(back.hour_, -1);
    const std::vector<int32_t> withHour{DelayEvent::SCR_DELAY, 30, 7};
    EXPECT_EQ(DelayEvent::FromDelayLine(1, 0, withHour, -1, tfw::String(), nullptr).hour_, 7);
    const std::vector<int32_t> bare{DelayEvent::SCR_DELAY};
    // A missing wait counts as 0, which is due in the first pass.
    EXPECT_EQ(DelayEvent::FromDelayLine(1, 0, bare, -1, tfw::String(), nullptr).wait_, 0);
}

// The fake scripts all hold equal values, so only their addresses tell them apart. Rows are held
// by pointer, which keeps those addresses fixed while the vectors grow.
TEST(DelayEventTest, ScriptsAreFoundByIdentityAndById) {
    std::vector<std::unique_ptr<FakeEvent>> events;
    events.push_back(std::make_unique<FakeEvent>());
    events.push_back(nullptr);  // a gap in the event table
    events.push_back(std::make_unique<FakeEvent>());
    std::vector<std::unique_ptr<FakeGuest>> guests;
    for (int i = 0; i < 3; ++i) guests.push_back(std::make_unique<FakeGuest>());

    // The search has to step over the empty row 1 to reach this one.
    EXPECT_EQ(DelayEvent::FindDelayId(&events[2]->execsScript_, events, guests), 2);
    // GuestAppear ids are made from 2000, so row 1 gives 2001, although ids from 1000 are
    // understood too.
    EXPECT_EQ(DelayEvent::FindDelayId(&guests[1]->execsScript_appear, events, guests), 2001);
    EXPECT_EQ(DelayEvent::FindDelayId(&guests[0]->execsScript_goodFriend1_, events, guests), 5000);
    EXPECT_EQ(DelayEvent::FindDelayId(&guests[2]->execsScript_goodFriend2_, events, guests), 6002);
    EXPECT_EQ(DelayEvent::FindDelayId(&guests[2]->execsScript_goodFriend3_, events, guests), 7002);
    FakeScript stray;
    EXPECT_EQ(DelayEvent::FindDelayId(&stray, events, guests), -1);

    EXPECT_EQ(DelayEvent::ScriptOf(0, events, guests), &events[0]->execsScript_);
    EXPECT_EQ(DelayEvent::ScriptOf(1, events, guests), nullptr);  // the gap
    EXPECT_EQ(DelayEvent::ScriptOf(7000 + 1, events, guests), &guests[1]->execsScript_goodFriend3_);
    EXPECT_EQ(DelayEvent::ScriptOf(3002, events, guests), &guests[2]->execsScript_goodFriend1_);
    EXPECT_EQ(DelayEvent::ScriptOf(1005, events, guests), nullptr);  // no guest row 5
    EXPECT_EQ(DelayEvent::ScriptOf(-1, events, guests), nullptr);
    EXPECT_EQ(DelayEvent::ScriptOf(8000, events, guests), nullptr);
}

}  // namespace
}  // namespace game
