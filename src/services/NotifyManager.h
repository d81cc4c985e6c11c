#pragma once
// The local notification manager: schedules the game's reminders while it is not played and
// cancels them while it is. None is installed until the game sets one up.

namespace tfw {

class NotifyManager {
public:
    virtual ~NotifyManager() = default;

    /// The installed manager, or null.
    static NotifyManager* GetInstance() { return instance; }
    /// Installs a manager (not owned); null removes it.
    static void SetInstance(NotifyManager* manager) { instance = manager; }

    /// When the game is being played, cancels pending alarms and issues the notifications.
    virtual void DoNotify() {}
    /// Cancels pending notifications (and alarms while the game is being played).
    virtual void DoCancel() {}
    /// Takes notification data the device delivered and reports it.
    virtual void UpdateValues() {}

    /// Push notifications are wanted: the service base registers the device's push id.
    bool pushEnable_ = false;

    static inline NotifyManager* instance = nullptr;
};

}  // namespace tfw
