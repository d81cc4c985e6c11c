/*
 * Steps a set of timers and calls back those that have run out. The Add methods store an entry
 * under a fresh id, and each DoUpdate pass moves the entries' clocks on, switching them between
 * waiting and pausing. Entries that have fired often enough are collected during the pass and
 * erased after it, so the walk and the callbacks work on a map that only callbacks change.
 */
#include "online/RepeateEventManager.h"

#include "core/Exception.h"
#include "host/Engine.h"

namespace online {

// Type, count and pause keep their defaults: one firing, then removal.
RepeateEventManager::EventArgs::EventArgs(int32_t id, float limitTime, VoidEventDelegate callback,
                                          String data)
    : ID(id), LimitTime(limitTime), MEventData(std::move(data)), MDelegate(std::move(callback)) {}

RepeateEventManager::EventArgs::EventArgs(int32_t id, float limitTime, EventArgsType type, int32_t times,
                                          VoidEventDelegate callback, String data)
    : ID(id),
      ArgsType(type),
      LimitTime(limitTime),
      TimesLeftNum(static_cast<float>(times)),
      MEventData(std::move(data)),
      MDelegate(std::move(callback)) {}

RepeateEventManager::EventArgs::EventArgs(int32_t id, float limitTime, EventArgsType type, int32_t times,
                                          float beforeNextTime, VoidEventDelegate callback, String data)
    : ID(id),
      ArgsType(type),
      LimitTime(limitTime),
      TimesLeftNum(static_cast<float>(times)),
      MEventData(std::move(data)),
      MDelegate(std::move(callback)),
      BeforeNextTime(beforeNextTime) {}

int32_t RepeateEventManager::Add(float limitTime, VoidEventDelegate callback, const String& data) {
    const int32_t id = ++MaxNum_;
    _mEventArgsList.emplace(id, EventArgs(id, limitTime, std::move(callback), data));
    return id;
}

int32_t RepeateEventManager::Add(int32_t, float limitTime, EventArgsType type, int32_t times,
                                 VoidEventDelegate callback, const String& data) {
    const int32_t id = ++MaxNum_;
    _mEventArgsList.emplace(id, EventArgs(id, limitTime, type, times, std::move(callback), data));
    return id;
}

int32_t RepeateEventManager::Add(int32_t, float limitTime, EventArgsType type, int32_t times,
                                 float beforeNextTime, VoidEventDelegate callback, const String& data) {
    const int32_t id = ++MaxNum_;
    _mEventArgsList.emplace(id,
                            EventArgs(id, limitTime, type, times, beforeNextTime, std::move(callback), data));
    return id;
}

// May be called from a callback, since the pass walks a copy of the ids and looks each one up
// again.
void RepeateEventManager::Remove(int32_t id) {
    _mEventArgsList.erase(id);
}

void RepeateEventManager::DoDestroy() {
    _mEventArgsList.clear();
}

// The pointer leads into the map: it outlives changes to other entries but not the removal of its
// own.
const RepeateEventManager::EventArgs* RepeateEventManager::Find(int32_t id) const {
    auto at = _mEventArgsList.find(id);
    return at == _mEventArgsList.end() ? nullptr : &at->second;
}

void RepeateEventManager::DoUpdate() {
    DoUpdate(host::EngineDeltaTime());
}

void RepeateEventManager::DoUpdate(float dt) {
    std::vector<int32_t> ids;
    ids.reserve(_mEventArgsList.size());
    for (const auto& [id, e] : _mEventArgsList)
        ids.push_back(id);
    // Ids that finished in a pass a callback's exception ended are still listed: they go at the end of this
    // one.
    for (int32_t id : ids) {
        auto at = _mEventArgsList.find(id);
        if (at == _mEventArgsList.end()) continue;
        EventArgs& e = at->second;
        e.CurrTime += dt;
        if (e.IsEnabled) {
            // The clock restarts at 0 in every phase and any excess is dropped. Even a pause of 0
            // takes one pass: with a limit of 1 and steps of 0.4, firings come in passes 3, 7 and
            // 11.
            if (e.CurrTime >= e.BeforeNextTime) {
                e.IsEnabled = false;
                e.CurrTime = 0;
            }
            continue;
        }
        if (e.CurrTime < e.LimitTime) continue;
        // The phase changes before the callback runs, so an entry whose callback throws goes on to
        // its pause instead of firing again in the next pass. That firing is not counted.
        e.IsEnabled = true;
        e.CurrTime = 0;
        if (!e.MDelegate) throw tfw::NullReferenceException("the repeating event has no callback");
        // The callback may remove its own entry: keep what the rest of the step needs.
        VoidEventDelegate callback = e.MDelegate;
        String data = e.MEventData;
        callback(data);
        // The reference from before the call may be dangling now. Ids are not reused, so an entry
        // found here is still the same one.
        at = _mEventArgsList.find(id);
        if (at == _mEventArgsList.end()) continue;
        EventArgs& fired = at->second;
        ++fired.CurrTimeNum;
        if (fired.ArgsType == EventArgsType::TimesRepeat &&
            static_cast<float>(fired.CurrTimeNum) >= fired.TimesLeftNum) {
            // Until the pass ends, Find and Count still see a finished entry.
            _mEventRemoveArgsList.push_back(id);
        }
    }
    // An id that a later callback has already removed erases nothing.
    for (int32_t id : _mEventRemoveArgsList)
        _mEventArgsList.erase(id);
    _mEventRemoveArgsList.clear();
}

}  // namespace online
