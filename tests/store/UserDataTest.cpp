/*
 * Runs the store's per-frame pass against a scripted world and checks which calls it makes and in
 * what order. The world writes its calls to one log, and the pass trace adds each step name to
 * that same log, so a single list comparison covers both the steps and the work done inside them.
 * Tests that care only about people and machines filter the step names out again. The last tests
 * need no world: they cover the shared instance, a pass without a world, and the timing of queued
 * notices.
 */
#include "store/UserData.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace game {
namespace {

// People with scripted answers; every call the pass makes is written to `log`.
class RecordingWorld : public StoreWorld {
  public:
    struct Person {
        std::string name;
        bool leaves = false;      // Control answer
        // With 0 the person stays; the tests use 1 to have the pass remove them.
        int32_t update = 0;       // Update answer
        GroupRole role = GroupRole::None;
        int group = -1;
        bool throws = false;
    };
    std::vector<Person> people;
    std::map<int, bool> groupFinished;
    int machines = 0;
    std::vector<std::string> log;
    std::function<void()> onControl;

    int32_t HumanCount() override { return static_cast<int32_t>(people.size()); }
    bool ControlHuman(int32_t i) override {
        log.push_back("Control " + people.at(i).name);
        // Runs before the person is looked up again, because the hook may grow `people` and so
        // invalidate references into it.
        if (onControl) onControl();
        if (people.at(i).throws) throw std::runtime_error("walk failed");
        return people.at(i).leaves;
    }
    int32_t UpdateHuman(int32_t i) override {
        log.push_back("Update " + people.at(i).name);
        return people.at(i).update;
    }
    GroupRole GroupRoleOf(int32_t i) override { return people.at(i).role; }
    // A group not seen before is inserted as false, so groups count as unfinished until
    // FinishGroup is called for them.
    bool IsGroupFinished(int32_t i) override { return groupFinished[people.at(i).group]; }
    void FinishGroup(int32_t i) override {
        log.push_back("FinishGroup " + std::to_string(people.at(i).group));
        groupFinished[people.at(i).group] = true;
    }
    void LeaveLeaderMachine(int32_t i) override { log.push_back("LeaveMachine " + people.at(i).name); }
    void ReflectToGuestRow(int32_t i) override { log.push_back("Reflect " + people.at(i).name); }
    void RemoveHumanAt(int32_t i) override {
        log.push_back("Remove " + people.at(i).name);
        // Erasing shifts later people down one index. The pass walks from the last person to the
        // first, so those still to be visited keep their indices.
        people.erase(people.begin() + i);
    }
    int32_t MachineCount() override { return machines; }
    void UpdateMachine(int32_t i) override { log.push_back("Machine " + std::to_string(i)); }
};

class UserDataPassTest : public ::testing::Test {
  protected:
    void SetUp() override {
        store_.SetWorld(&world_);
        store_.SetPassTrace([this](std::string_view step) { world_.log.push_back("step " + std::string(step)); });
    }
    std::vector<std::string> PeopleCalls() const {
        std::vector<std::string> out;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        for (const auto& l : world_.log)
            if (l.rfind("step ", 0) != 0) out.push_back(l);
        return out;
    }
    RecordingWorld world_;
    UserData store_;
};

// People are walked from last to first but machines from first to last, and the Control walk
// finishes for everyone before the first Update.
TEST_F(UserDataPassTest, StepsRunInTheirFixedOrder) {
    world_.people = {{"a"}, {"b"}, {"c"}};
    world_.machines = 2;
    store_.Update();
    const std::vector<std::string> want = {
        "step UpdateMonthWindow", "step Update_monthPlan", "step UpdateRTWindow", "step Update_autoDoor",
        "step Proc_chLocationTestFinish", "step Update_appear", "step Update_benchTask", "step Update_btmBarMsg",
        "step Control", "Control c", "Control b", "Control a",
        "step HumanUpdate", "Update c", "Update b", "Update a",
        "step GameMachineUpdate", "Machine 0", "Machine 1"};
    EXPECT_EQ(world_.log, want);
    EXPECT_EQ(store_.frame_, 1);
    EXPECT_EQ(store_.cntDispBtmBar, 1);
}

TEST_F(UserDataPassTest, WithNobodyTheMachinesStillRun) {
    world_.machines = 3;
    store_.Update();
    EXPECT_EQ(PeopleCalls(), (std::vector<std::string>{"Machine 0", "Machine 1", "Machine 2"}));
}

// The leader has the highest index, so group 7 is already finished when the walk reaches m1. That
// member is removed although its own Control answer is false, and with no Reflect call. Only
// "alone" is left for the update step.
TEST_F(UserDataPassTest, LeaderLeavingAtTheEntranceTakesItsGroupWithoutWritingBackMembers) {
    using R = StoreWorld::GroupRole;
    world_.people = {{"m1", false, 0, R::Member, 7}, {"alone"}, {"lead", true, 0, R::Leader, 7}};
    store_.Update();
    EXPECT_EQ(PeopleCalls(),
              (std::vector<std::string>{"Control lead", "FinishGroup 7", "Reflect lead", "Remove lead",
                                        "Control alone", "Control m1", "Remove m1", "Update alone"}));
    ASSERT_EQ(world_.people.size(), 1u);
}

// Here the group finishes during the update step, after the Control walk is over, so "m" leaves
// through its own update answer and is reflected like the others. LeaveMachine is expected for the
// leader and the member, but not for "solo", who has no group role.
TEST_F(UserDataPassTest, PersonLeavingTheWorldIsWrittenBackAndLeavesItsLeadersMachine) {
    using R = StoreWorld::GroupRole;
    world_.people = {{"solo", false, 1}, {"m", false, 1, R::Member, 3}, {"lead", false, 1, R::Leader, 3}};
    store_.Update();
    EXPECT_EQ(PeopleCalls(),
              (std::vector<std::string>{"Control lead", "Control m", "Control solo",
                                        "Update lead", "FinishGroup 3", "LeaveMachine lead", "Reflect lead",
                                        "Remove lead", "Update m", "LeaveMachine m", "Reflect m", "Remove m",
                                        "Update solo", "Reflect solo", "Remove solo"}));
    EXPECT_TRUE(world_.people.empty());
}

// The exception costs "bad" only the rest of its Control turn: it stays in the list, is still
// updated, and the people after it and the machine get their calls.
TEST_F(UserDataPassTest, AFailingWalkIsCaughtPerPerson) {
    world_.people = {{"a"}, {"bad"}, {"c"}};
    world_.people[1].throws = true;
    world_.machines = 1;
    EXPECT_NO_THROW(store_.Update());
    EXPECT_EQ(PeopleCalls(), (std::vector<std::string>{"Control c", "Control bad", "Control a", "Update c",
                                                       "Update bad", "Update a", "Machine 0"}));
    EXPECT_EQ(world_.people.size(), 3u);
}

TEST_F(UserDataPassTest, FailuresOfTheUpdateStepAreNotCaught) {
    class Throwing : public RecordingWorld {
        int32_t UpdateHuman(int32_t) override { throw std::runtime_error("update failed"); }
    } world;
    world.people = {{"a"}};
    store_.SetWorld(&world);
    EXPECT_THROW(store_.Update(), std::runtime_error);
}

// The Control walk is at index 0 when "new" is added at index 1, so it has already passed that
// place. The update step takes the count afresh and starts with "new".
TEST_F(UserDataPassTest, PeopleArrivingDuringAStepWaitForTheNextOne) {
    world_.people = {{"a"}};
    world_.onControl = [this] {
        if (world_.people.size() == 1) world_.people.push_back({"new"});
    };
    store_.Update();
    EXPECT_EQ(PeopleCalls(), (std::vector<std::string>{"Control a", "Update new", "Update a"}));
}

// The counter goes from 2147483646 to 0, one short of the int32_t maximum, so the increment cannot
// overflow.
TEST_F(UserDataPassTest, FrameCounterWraps) {
    store_.frame_ = 2147483645;
    store_.Update();
    EXPECT_EQ(store_.frame_, 2147483646);
    store_.Update();
    EXPECT_EQ(store_.frame_, 0);
}

TEST(UserDataTest, OneInstance) {
    UserData* a = UserData::GetInstance();
    UserData* b = UserData::GetInstance();
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->appear_rate, 50);
    EXPECT_EQ(a->grGuestAry_, (std::array<int32_t, 3>{-1, -1, -1}));
    // Drops the shared instance so that its state does not carry over into later tests.
    UserData::DestroyInstance();
}

// The frame is counted even when no world is set.
TEST(UserDataTest, WithoutAWorldThePassTouchesNothingElse) {
    UserData store;
    EXPECT_NO_THROW(store.Update());
    EXPECT_EQ(store.frame_, 1);
}

TEST(GoodFriendNoticeTest, NoticesPlayOneAfterAnother) {
    UserData store;
    store.UpdateRTWindow();  // empty: nothing happens
    EXPECT_EQ(store.trwin_.Size(), 0);
    store.AddRTWindow(UserData::RTWINTYPE_GOODFRIEND, 4, 9);
    // The same pair in reverse order is queued as a notice of its own.
    store.AddRTWindow(UserData::RTWINTYPE_GOODFRIEND, 9, 4);
    EXPECT_EQ(store.trwin_.ElementAt(0), (std::array<int32_t, 5>{0, 0, 0, 4, 9}));
    // A notice spends 20 passes in state 0, 60 in state 1 and 20 in state 2, and its count
    // restarts at 0 on each change. Pass 99 is therefore state 2 with count 19, and pass 100
    // removes the notice.
    struct Step {
        int pass;
        int32_t size, state, count;
    };
    // Pass numbers counted from the adding; the first leaves after 100, the second after 200.
    const Step steps[] = {{19, 2, 0, 19}, {20, 2, 1, 0},  {80, 2, 2, 0},  {99, 2, 2, 19},
                          {100, 1, 0, 0}, {101, 1, 0, 1}, {199, 1, 2, 19}, {200, 0, -1, -1}};
    int pass = 0;
    for (const Step& s : steps) {
        // `pass` carries over between rows, so each row runs only the difference: going from 20 to
        // 80 takes 60 updates.
        while (pass < s.pass) {
            store.UpdateRTWindow();
            ++pass;
        }
        ASSERT_EQ(store.trwin_.Size(), s.size) << pass;
        // Once the queue is empty there is no element to read, so the -1 values of the last row
        // are never compared.
        if (s.size == 0) continue;
        EXPECT_EQ(store.trwin_.ElementAt(0)[UserData::RTWIN_STATE], s.state) << pass;
        EXPECT_EQ(store.trwin_.ElementAt(0)[UserData::RTWIN_STATECNT], s.count) << pass;
        if (s.size == 2) {
            // The second notice does not age while it waits; its count first moves at pass 101,
            // after the first has left.
            EXPECT_EQ(store.trwin_.ElementAt(1)[UserData::RTWIN_STATECNT], 0) << pass;
        }
    }
}

}  // namespace
}  // namespace game
