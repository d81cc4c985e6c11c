#pragma once
// The notification manager: keeps the data of received notifications in a list that survives
// restarts (the preference "_notification_data"), cancels the device's scheduled notifications
// and alarms when play resumes, lets a subclass schedule its own when the player leaves during
// play, and hands newly received data to the subclass. None exists until the game's subclass
// is asked for; every caller skips its step while there is none.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/String.h"

namespace tfw {

class NotifyManager {
public:
    enum class FilterLevel : int32_t { None = 0, Important = 1, Middle = 2, All = 3 };

    /// The device's notification calls; by default the plug-in bridge's (tests record them).
    class Device {
    public:
        virtual ~Device() = default;
        virtual int32_t GetNotificationFilter();
        virtual std::vector<String> GetNotificationData();
        virtual void RemoveNotificationData();
        virtual void CancelNotifications(bool notify, bool alarm);
    };

    static constexpr const char* kPrefsKey = "_notification_data";

    /// Loads the stored values and asks the device for its filter level.
    NotifyManager();
    virtual ~NotifyManager() = default;
    NotifyManager(const NotifyManager&) = delete;
    NotifyManager& operator=(const NotifyManager&) = delete;

    /// The manager, or null; never makes one.
    static NotifyManager* GetInstance() { return instance; }
    /// Installs a manager (not owned); null removes it.
    static void SetInstance(NotifyManager* manager) { instance = manager; }

    bool IsPushEnable() const { return pushEnable_; }
    FilterLevel GetFilterLevel() const { return filterLevel_; }
    int32_t GetValuesNum() const { return static_cast<int32_t>(values_.size()); }
    /// Null for an index outside the list.
    String GetValue(int32_t index) const;
    /// Removes the listed indices that lie in the list (each once), then saves.
    void RemoveValues(const std::vector<int32_t>& indices);
    /// Writes the stored form; a failure is logged, not passed on.
    void SaveValues();

    /// Takes newly received data from the device, stores it and tells the subclass.
    virtual void UpdateValues();
    /// Cancels scheduled notifications, and alarms too while a game is played.
    virtual void DoCancel();
    /// While a game is played: cancels alarms, then lets the subclass schedule.
    virtual void DoNotify();

    /// The stored text of a list and back (empty pieces dropped).
    static String Join(const std::vector<String>& values);
    static std::vector<String> Split(const String& text);

    /// Replaces the device calls (tests); null: the plug-in bridge's.
    static void SetDevice(Device* device);

    /// Push ids are registered with the maker's notification service; nothing sets it.
    bool pushEnable_ = false;

    static inline NotifyManager* instance = nullptr;

protected:
    /// Where a subclass schedules its notifications.
    virtual void OnNotify() {}
    /// Called after new values were stored.
    virtual void OnReceiveValue() {}

    static Device& TheDevice();

    std::vector<String> values_;
    FilterLevel filterLevel_ = FilterLevel::All;
};

/// The game's manager: it schedules nothing and throws every received value away.
class MyNotify : public NotifyManager {
public:
    /// Makes the manager on first use.
    static MyNotify* GetInstance();
    /// Drops the made manager (tests).
    static void ResetForTest();

protected:
    void OnNotify() override {}
    void OnReceiveValue() override;
};

}  // namespace tfw
