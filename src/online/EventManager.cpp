/*
 * Keeps a process-wide map from full event names to lists of subscribers and delivers publications
 * to them. Subscribe adds an entry and returns its handle, Publisher::Notify joins the publisher's
 * and the event's names and delivers, and Unsubscribe takes the entry out again. Lists and
 * subscribers are held by shared pointers because handlers may change the bus while it is
 * delivering.
 */
#include "online/EventManager.h"

#include <algorithm>

#include "online/KeshDebug.h"

namespace online {

std::unordered_map<String, std::shared_ptr<EventManager::List>>& EventManager::Subscribers() {
    static std::unordered_map<String, std::shared_ptr<List>> subscribers;
    return subscribers;
}

std::shared_ptr<ISubscriber> EventManager::Subscribe(const String& eventName) {
    auto& map = Subscribers();
    auto& list = map[eventName];
    // Indexing the map creates a null entry for a new name, which gets its list here.
    if (!list) list = std::make_shared<List>();
    auto subscriber = std::make_shared<Subscriber>(eventName);
    list->push_back(subscriber);
    return subscriber;
}

void EventManager::UnsubscribeAll() {
    auto& map = Subscribers();
    for (auto& [name, list] : map)
        list->clear();
    map.clear();
}

int32_t EventManager::SubscriberCount(const String& eventName) {
    auto& map = Subscribers();
    auto at = map.find(eventName);
    return at == map.end() ? 0 : static_cast<int32_t>(at->second->size());
}

int32_t EventManager::NameCount() {
    return static_cast<int32_t>(Subscribers().size());
}

void EventManager::Notify(const String& eventName, Args& args) {
    auto& map = Subscribers();
    auto at = map.find(eventName);
    // Publishing a name nobody subscribed to is normal and does nothing.
    if (at == map.end()) return;
    // The live list stays alive (and may leave the map) while its snapshot is delivered.
    std::shared_ptr<List> live = at->second;
    // Handlers may add to or erase from the live list, which would invalidate iterators into it;
    // the copy also keeps its subscribers alive until delivery ends.
    const List snapshot = *live;
    for (const std::shared_ptr<Subscriber>& s : snapshot) {
        if (std::find(live->begin(), live->end(), s) == live->end()) continue;
        KeshDebug::Log("Notify:" + eventName);
        s->Notify(args);
    }
}

void EventManager::Subscriber::Unsubscribe() {
    KeshDebug::Log("Unsubscribe:" + m_subscribeKey);
    // A second call finds no key: nothing is on the bus under it.
    if (m_subscribeKey.IsNull()) return;
    auto& map = Subscribers();
    auto at = map.find(m_subscribeKey);
    if (at == map.end()) return;
    List& list = *at->second;
    auto self = std::find_if(list.begin(), list.end(), [this](const auto& s) { return s.get() == this; });
    std::shared_ptr<Subscriber> keep;  // the list may hold the last reference to this subscriber
    if (self != list.end()) {
        // Without this reference the erase could destroy the object whose key is still cleared
        // below.
        keep = *self;
        list.erase(self);
    }
    if (list.empty()) {
        // Names without subscribers are dropped, so NameCount counts only those in use. The list
        // may die with its entry and must not be used afterwards.
        map.erase(at);
        KeshDebug::Log("Subscriber removed!");
    }
    m_subscribeKey = nullptr;
}

void EventManager::Subscriber::Notify(Args& args) {
    if (m_handler) m_handler(args);
}

void EventManager::Publisher::Notify(const String& eventName, Args& args) const {
    EventManager::Notify(Name() + ":" + eventName, args);
}

}  // namespace online
