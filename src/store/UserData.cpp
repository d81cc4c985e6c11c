#include "store/UserData.h"

#include "world/GameUtil.h"

namespace game {

std::unique_ptr<UserData>& UserData::Instance() {
    static std::unique_ptr<UserData> instance;
    return instance;
}

UserData* UserData::GetInstance() {
    auto& instance = Instance();
    // Constructed in full before it is stored, so a failing start leaves no half store.
    if (!instance) instance = std::make_unique<UserData>();
    return instance.get();
}

void UserData::DestroyInstance() {
    Instance().reset();
}

UserData::UserData() {
    Init();
}

void UserData::Init() {
    GameUtil sineTable;  // fills the shared sine table again
    (void)sineTable;
    appear_rate = 50;
    grGuestAry_.fill(DATA_NONE);
    hscGuestAry_.fill(DATA_NONE);
    grData_.fill(DATA_NONE);
    develParam_[DEVELPARAM_DEVELOPER] = DATA_NONE;
    develParam_[DEVELPARAM_GAME] = DATA_NONE;
    develParam_[DEVELPARAM_ITEM1] = DATA_NONE;
    PASSER_LIMIT = 22;
    PASSER_RATE = {20, 50};
}

void UserData::SetWorld(StoreWorld* world) {
    world_ = world;
}

StoreWorld& UserData::World() {
    static StoreWorld empty;
    return world_ != nullptr ? *world_ : empty;
}

void UserData::SetPassTrace(std::function<void(std::string_view)> trace) {
    passTrace_ = std::move(trace);
}

void UserData::Trace(std::string_view step) {
    if (passTrace_) passTrace_(step);
}

}  // namespace game
