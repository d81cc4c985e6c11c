#include "services/NotifyManager.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <set>

#include "core/Log.h"
#include "host/Preferences.h"
#include "localisation/Language.h"
#include "services/TovraBase.h"
#include "services/TovraPlugin.h"

namespace tfw {

namespace {
std::atomic<NotifyManager::Device*> g_device{nullptr};
std::unique_ptr<MyNotify> g_myNotify;
}  // namespace

int32_t NotifyManager::Device::GetNotificationFilter() {
    return TovraPlugin::GetNotificationFilter();
}
std::vector<String> NotifyManager::Device::GetNotificationData() {
    return TovraPlugin::GetNotificationData();
}
void NotifyManager::Device::RemoveNotificationData() {
    TovraPlugin::RemoveNotificationData();
}
void NotifyManager::Device::CancelNotifications(bool notify, bool alarm) {
    TovraPlugin::CancelNotifications(notify, alarm);
}

NotifyManager::Device& NotifyManager::TheDevice() {
    static Device bridge;
    Device* d = g_device.load();
    return d != nullptr ? *d : bridge;
}

void NotifyManager::SetDevice(Device* device) {
    g_device = device;
}

NotifyManager::NotifyManager() {
    if (host::Preferences* prefs = Language::Preferences(); prefs != nullptr && prefs->HasKey(kPrefsKey))
        values_ = Split(String::FromUtf8(prefs->GetString(kPrefsKey)));
    filterLevel_ = static_cast<FilterLevel>(std::clamp(TheDevice().GetNotificationFilter(), 0, 3));
}

String NotifyManager::Join(const std::vector<String>& values) {
    String text = String::Empty();
    for (const String& v : values) {
        if (!text.IsNullOrEmpty()) text += "\n";
        text += v;
    }
    return text;
}

std::vector<String> NotifyManager::Split(const String& text) {
    std::vector<String> values;
    if (text.IsNull()) return values;
    std::u16string_view rest = text.View();
    while (true) {
        const size_t nl = rest.find(u'\n');
        const std::u16string_view piece = rest.substr(0, nl);
        if (!piece.empty()) values.emplace_back(piece);
        if (nl == std::u16string_view::npos) break;
        rest = rest.substr(nl + 1);
    }
    return values;
}

String NotifyManager::GetValue(int32_t index) const {
    if (index < 0 || index >= GetValuesNum()) return String();
    return values_[static_cast<size_t>(index)];
}

void NotifyManager::RemoveValues(const std::vector<int32_t>& indices) {
    std::set<int32_t> inside;
    for (int32_t i : indices)
        if (i >= 0 && i < GetValuesNum()) inside.insert(i);
    // Highest first, so the lower indices keep their meaning.
    for (auto it = inside.rbegin(); it != inside.rend(); ++it)
        values_.erase(values_.begin() + *it);
    SaveValues();
}

void NotifyManager::SaveValues() {
    try {
        host::Preferences* prefs = Language::Preferences();
        if (prefs == nullptr) return;
        prefs->SetString(kPrefsKey, Join(values_).ToUtf8());
        prefs->Flush();
    } catch (...) {
        Log::Info(std::current_exception());
    }
}

void NotifyManager::UpdateValues() {
    if (TovraBase::GetInstance() == nullptr) return;
    try {
        const std::vector<String> received = TheDevice().GetNotificationData();
        if (received.empty()) return;
        values_.insert(values_.end(), received.begin(), received.end());
        SaveValues();
        TheDevice().RemoveNotificationData();
        OnReceiveValue();
    } catch (...) {
        Log::Info(std::current_exception());
    }
}

void NotifyManager::DoCancel() {
    const bool playing = TovraBase::GetInstance()->IsGamePlaying();
    TheDevice().CancelNotifications(true, playing);
}

void NotifyManager::DoNotify() {
    if (!TovraBase::GetInstance()->IsGamePlaying()) return;
    TheDevice().CancelNotifications(false, true);
    OnNotify();
}

MyNotify* MyNotify::GetInstance() {
    if (instance == nullptr) {
        g_myNotify.reset(new MyNotify());
        instance = g_myNotify.get();
    }
    return dynamic_cast<MyNotify*>(instance);
}

void MyNotify::ResetForTest() {
    if (instance == g_myNotify.get()) instance = nullptr;
    g_myNotify.reset();
}

void MyNotify::OnReceiveValue() {
    for (int32_t i = GetValuesNum() - 1; i >= 0; --i)
        RemoveValues({i});
}

}  // namespace tfw
