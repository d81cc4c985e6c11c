#pragma once
// The component of "GlobalScripts" that holds the online player data: the account record, the
// latest decoded server message of each type (shared by the process), and the running
// cool-down timers, which it steps every frame.

#include <memory>
#include <typeindex>
#include <vector>

#include "cloud/ZandelPlayerData.h"
#include "host/Scene.h"
#include "online/CDTiming.h"

namespace online {

class GameDataManager : public host::Component {
public:
    /// Creates the account record.
    void Awake() override;
    /// Settles the readiness flag, then steps every timer in order (one appended during the pass
    /// is stepped in it too).
    void Update() override;

    /// Remembers a decoded server message, replacing the one of the same exact type in its
    /// place; a null message stores nothing.
    template <class T>
    static void SetServerData(std::shared_ptr<T> message) {
        if (!message) return;
        const std::type_index type(typeid(*message));
        StoreServerData(type, std::shared_ptr<const void>(std::move(message)));
    }
    /// The remembered message whose exact type is T; null when none came.
    template <class T>
    static std::shared_ptr<T> GetServerData() {
        return std::static_pointer_cast<T>(
            std::const_pointer_cast<void>(FindServerData(std::type_index(typeid(T)))));
    }
    /// Messages remembered (one per type).
    static int32_t ServerDataCount();
    /// Forgets every message (tests).
    static void ClearServerData();

    /// Adds a timer last, first dropping the one with an equal EventName.
    void AddCDTiming(std::shared_ptr<CDTiming> timer);
    void RemoveCDTiming(const CDTiming* timer);
    const std::vector<std::shared_ptr<CDTiming>>& GetCDTimings() const { return cdTimings; }
    /// Nothing to release.
    void Release() {}

    bool hasInit = false;
    std::unique_ptr<ZandelPlayerData> MActorData;
    String ServerListJson = String::Empty();

private:
    struct ServerData {
        std::type_index type;
        std::shared_ptr<const void> message;
    };
    static void StoreServerData(std::type_index type, std::shared_ptr<const void> message);
    static std::shared_ptr<const void> FindServerData(std::type_index type);
    static std::vector<ServerData>& ServerDataList();

    std::vector<std::shared_ptr<CDTiming>> cdTimings;
};

}  // namespace online
