#pragma once
// The online layer's publish/subscribe bus, keyed by full event names: publisher name + ":" +
// event name ("MonoEvent:MonoFocus"), compared exactly.
//
// Delivery is in subscription order, over a snapshot of the name's list taken when the
// publication starts; a subscriber is called only while the live list still holds it. So:
// a subscriber added during a publication is first called by the next one; one removed before
// its turn is not called; a handler may unsubscribe itself or publish (the inner publication
// runs to its end first); UnsubscribeAll inside a handler ends the delivery. Handlers share the
// one argument array, and an exception of a handler leaves the publication at once and reaches
// the publisher's caller, with every registration as the handlers left it.
//
// Main thread only; no locks.

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "online/Value.h"

namespace online {

/// The handle a subscriber keeps.
class ISubscriber {
public:
    using HandlerFn = std::function<void(Args& args)>;
    virtual ~ISubscriber() = default;
    /// Sets the callback (replacing an earlier one); an empty one is skipped at delivery.
    virtual void Handler(HandlerFn handler) = 0;
    /// Removes the subscriber from the bus.
    virtual void Unsubscribe() = 0;
};

class EventManager {
public:
    EventManager() = delete;

    class Subscriber : public ISubscriber {
    public:
        /// A subscriber for `key`, with no handler; registers nothing.
        explicit Subscriber(String key) : m_subscribeKey(std::move(key)) {}

        void Handler(HandlerFn handler) override { m_handler = std::move(handler); }
        /// Removes it from its name's list (the name leaves the bus with its last subscriber)
        /// and clears its key. After UnsubscribeAll, or a second time, it finds nothing to
        /// remove and changes nothing on the bus.
        void Unsubscribe() override;
        /// Calls the handler with the arguments, when one is set.
        void Notify(Args& args);

        /// The full event name it is registered under; null once unsubscribed.
        const String& Key() const { return m_subscribeKey; }

    private:
        String m_subscribeKey;
        HandlerFn m_handler;
    };

    /// Publishers derive from this and publish under their Name.
    class Publisher {
    public:
        virtual ~Publisher() = default;
        /// The part of the full event name before the colon.
        virtual String Name() const = 0;

    protected:
        Publisher() = default;
        /// Publishes Name() + ":" + `eventName` with the arguments.
        void Notify(const String& eventName, Args& args) const;
        void Notify(const String& eventName, Args&& args) const { Notify(eventName, args); }
    };

    /// Registers a new subscriber for the full event name; the caller then sets its Handler.
    static std::shared_ptr<ISubscriber> Subscribe(const String& eventName);
    /// Removes every subscriber of every name (the lists are emptied in place first, so a
    /// running publication skips the rest of its subscribers).
    static void UnsubscribeAll();

    /// Subscribers registered under a full name now (0 when the name is not on the bus).
    static int32_t SubscriberCount(const String& eventName);
    /// Names on the bus now.
    static int32_t NameCount();

private:
    using List = std::vector<std::shared_ptr<Subscriber>>;
    static void Notify(const String& eventName, Args& args);
    static std::unordered_map<String, std::shared_ptr<List>>& Subscribers();
};

}  // namespace online
