/*
 * Stores the latest server message of each type and steps the running cool-down timers. Messages
 * live in a static list shared by all instances, while the timers and the account record belong to
 * the component. The record is null until Awake creates it.
 */
#include "online/GameDataManager.h"

#include <algorithm>

#include "cloud/ThirdPartyPlatform.h"
#include "online/GameDefines.h"

namespace online {

std::vector<GameDataManager::ServerData>& GameDataManager::ServerDataList() {
    static std::vector<ServerData> list;
    return list;
}

void GameDataManager::StoreServerData(std::type_index type, std::shared_ptr<const void> message) {
    auto& list = ServerDataList();
    for (ServerData& entry : list) {
        // The pointer is stored as void, so the type index alone tells which type it may be cast
        // back to.
        if (entry.message && entry.type == type) {
            entry.message = std::move(message);
            return;
        }
    }
    list.push_back(ServerData{type, std::move(message)});
}

std::shared_ptr<const void> GameDataManager::FindServerData(std::type_index type) {
    for (const ServerData& entry : ServerDataList()) {
        if (entry.message && entry.type == type) return entry.message;
    }
    return nullptr;
}

int32_t GameDataManager::ServerDataCount() {
    return static_cast<int32_t>(ServerDataList().size());
}

void GameDataManager::ClearServerData() {
    ServerDataList().clear();
}

void GameDataManager::Awake() {
    MActorData = std::make_unique<ZandelPlayerData>();
}

void GameDataManager::Update() {
    // Stays true once set. Without upgrades the first frame sets it; otherwise it waits for
    // initGameOK.
    if (!hasInit && (!GameDefines::UpgradCanBeUse || ThirdPartyPlatform::initGameOK)) hasInit = true;
    // Walks by index and rereads the size each time, because a callback that adds a timer may
    // reallocate the vector.
    for (size_t i = 0; i < cdTimings.size(); ++i) {
        // Held here: a timer's callback may drop it from the list.
        std::shared_ptr<CDTiming> timer = cdTimings[i];
        if (timer) timer->Update();
    }
}

void GameDataManager::AddCDTiming(std::shared_ptr<CDTiming> timer) {
    if (!timer) return;
    // Copied before the timer is moved into the list. A replaced timer gives up its place and the
    // new one goes last.
    const String name = timer->EventName();
    auto same = std::find_if(cdTimings.begin(), cdTimings.end(),
                             [&](const std::shared_ptr<CDTiming>& t) { return t && t->EventName() == name; });
    if (same != cdTimings.end()) cdTimings.erase(same);
    cdTimings.push_back(std::move(timer));
}

void GameDataManager::RemoveCDTiming(const CDTiming* timer) {
    // Compared by address only; the pointer is never dereferenced.
    auto at = std::find_if(cdTimings.begin(), cdTimings.end(),
                           [timer](const std::shared_ptr<CDTiming>& t) { return t.get() == timer; });
    if (at != cdTimings.end()) cdTimings.erase(at);
}

}  // namespace online
