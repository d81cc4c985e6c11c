#include "store/UserData.h"

#include "gamedata/GameData.h"
#include "gamedata/GameUtil.h"

namespace game {

namespace {
// The instance while it lives (its destructor clears it): a pass asks for the store some 45
// times, and the function-local static behind Instance() checks its guard on every call.
UserData* current = nullptr;
}  // namespace

std::unique_ptr<UserData>& UserData::Instance() {
    static std::unique_ptr<UserData> instance;
    return instance;
}

UserData* UserData::GetInstance() {
    if (current != nullptr) return current;
    auto& instance = Instance();
    // Constructed in full before it is stored, so a failing start leaves no half store.
    if (!instance) {
        instance = std::make_unique<UserData>();
        // The money operations book the months' income and expenses into this store.
        StoreBook::registered = instance.get();
    }
    current = instance.get();
    return current;
}

void UserData::DestroyInstance() {
    if (StoreBook::registered == Instance().get()) StoreBook::registered = nullptr;
    Instance().reset();
}

UserData::UserData() {
    Init();
}

UserData::~UserData() {
    if (current == this) current = nullptr;
    // The table rows reach the store through the bound links: never through a store that is gone.
    if (&StoreLinks::Current() == static_cast<StoreLinks*>(this)) StoreLinks::Bind(nullptr);
}

void UserData::Init() {
    GameUtil sineTable;  // fills the shared sine table again
    (void)sineTable;
    appear_rate = 50;
    heartNum_ = 30;
    develPointNum_ = 10;
    tHold_[THOLD_STATE] = THOLDSTATE_NONE;
    actMeter_ = {0, 0, 1, 1};
    shopMeter_ = {0, 0, 1};
    grGuestAry_.fill(DATA_NONE);
    hscGuestAry_.fill(DATA_NONE);
    grData_.fill(0);
    develParam_ = {0, 0, DATA_NONE, 0, 0, 0};
    PASSER_LIMIT = 22;
    PASSER_RATE = {20, 50};
}

void UserData::SetPeople(UserDataPeople* people) {
    people_ = people;
}

UserDataPeople& UserData::Nobody() {
    static UserDataPeople nobody;
    return nobody;
}

void UserData::SetWorld(StoreWorld* world) {
    world_ = world;
}

StoreWorld& UserData::EmptyWorld() {
    static StoreWorld empty;
    return empty;
}

void UserData::SetPassTrace(std::function<void(std::string_view)> trace) {
    passTrace_ = std::move(trace);
}

void UserData::Trace(std::string_view step) {
    if (passTrace_) passTrace_(step);
}

}  // namespace game
