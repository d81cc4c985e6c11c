// The store pass's door and bench steps as the people's world runs them.

#include <gtest/gtest.h>

#include <memory>

#include "store/Human.h"
#include "store/HumanWorld.h"
#include "world/MapAutoDoors.h"

namespace game {
namespace {

TEST(HumanWorldSteps, DoorsOpenForTheWorldsGuestsButNotForPassersBy) {
    HumanWorld world;
    tfw::Vector<std::array<int32_t, 5>> doors;
    doors.AddElement({2, 2, 0, MapAutoDoors::AUTODOOR_OPENTIME, 0});
    auto passer = std::make_unique<Human>();
    passer->charaType_ = Human::CHARATYPE_PASSER;
    passer->address_ = {2, 2};
    Human& p = world.AddHuman(std::move(passer));
    world.UpdateAutoDoors(doors);
    EXPECT_EQ(doors.ElementAt(0)[MapAutoDoors::ADIDX_DOORCNT], MapAutoDoors::AUTODOOR_OPENTIME);
    p.charaType_ = Human::CHARATYPE_GUEST;
    world.UpdateAutoDoors(doors);
    EXPECT_EQ(doors.ElementAt(0)[MapAutoDoors::ADIDX_DOORCNT], MapAutoDoors::AUTODOOR_OPENTIME - 1);
    world.Clear();
}

}  // namespace
}  // namespace game
