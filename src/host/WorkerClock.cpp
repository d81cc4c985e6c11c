/*
 * Passes control between one engine thread and its enrolled workers through a single Schedule
 * guarded by one mutex. A worker in Park marks itself parked and blocks on its own condition
 * variable; the engine thread, in SettleLocked, releases one worker and waits on `changed` until
 * none runs. Membership ties a ticket to its thread through a thread-local, which is how Park
 * knows its caller. Begin makes the calling thread the engine's, AdvanceTo moves time, and End
 * sends the parked workers back to real-time waiting.
 */
#include "host/WorkerClock.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "host/HostLog.h"

namespace host {

struct WorkerClock::Worker {
    enum class State { Running, Parked, Left };
    // Atomic because the conditions built in AfterStart and BeforeJoin read it without the lock
    // when Park first asks them.
    std::atomic<State> state{State::Running};  // written under the schedule's lock
    int64_t wake = kNever;
    // Borrowed from the caller of Park, which cannot return before it has cleared this pointer.
    const std::function<bool()>* ready = nullptr;
    // Tells a real release from a spurious wake-up or the end of the engine.
    bool released = false;
    std::condition_variable resume;
};

namespace {

using Worker = WorkerClock::Worker;
using State = Worker::State;

struct Schedule {
    std::mutex mutex;
    std::condition_variable changed;           // a worker parked or left
    std::vector<WorkerClock::Ticket> workers;  // in the order they enrolled
    std::atomic<bool> active{false};
    std::thread::id engineThread;
    int64_t now = 0;
    uint64_t generation = 0;  // a new engine, or none: parked workers stop waiting
};

// Never destroyed: workers may still run while statics go at exit.
Schedule& TheSchedule() {
    static Schedule* schedule = new Schedule;
    return *schedule;
}

thread_local WorkerClock::Ticket t_self;

bool Ask(const std::function<bool()>& ready) {
    try {
        return ready();
    } catch (...) {
        return true;  // the worker asks again itself and meets the failure there
    }
}

bool OnEngineThread(const Schedule& s) {
    return s.active.load() && s.engineThread == std::this_thread::get_id();
}

// Call with the lock held. The state changes here and not in the woken thread, so WaitNoneRunning
// counts the worker at once; otherwise a second one could be released before the first had woken.
void Release(Worker& w) {
    w.released = true;
    w.state = State::Running;
    w.resume.notify_one();
}

// True when it had to wait for a running worker.
bool WaitNoneRunning(Schedule& s, std::unique_lock<std::mutex>& lock) {
    // Also true once the engine has ended, so End can free a thread that waits here.
    auto none = [&s] {
        return !s.active.load() || std::none_of(s.workers.begin(), s.workers.end(),
                                                [](const auto& w) { return w->state == State::Running; });
    };
    if (none()) return false;
    // A worker blocked on something this thread holds would stop the run for ever: say so.
    if (!s.changed.wait_for(lock, std::chrono::seconds(10), none)) {
        WriteLog(
            "host: the frame waits for a worker thread that is neither asleep nor waiting on the "
            "engine's clock");
        s.changed.wait(lock, none);
    }
    return true;
}

// One worker at a time, the first in enrolment order whose wait is over; true when any worker
// went or was still running (something may have changed).
bool SettleLocked(Schedule& s, std::unique_lock<std::mutex>& lock) {
    bool any = false;
    for (;;) {
        // The wait stands on the left of `||` so that it runs even when `any` is already true.
        any = WaitNoneRunning(s, lock) || any;
        if (!s.active.load()) return any;
        Worker* next = nullptr;
        for (const auto& w : s.workers) {
            if (w->state != State::Parked) continue;
            // The condition is asked with the schedule's lock held, so it must not call anything
            // here that takes that lock, such as NowMicros. After each release the search starts
            // again from the front, since that worker may have made an earlier one ready.
            if (w->wake <= s.now || (w->ready && Ask(*w->ready))) {
                next = w.get();
                break;
            }
        }
        if (!next) return any;
        Release(*next);
        any = true;
    }
}

}  // namespace

WorkerClock::Ticket WorkerClock::Enrol() {
    auto ticket = std::make_shared<Worker>();
    Schedule& s = TheSchedule();
    std::lock_guard<std::mutex> lock(s.mutex);
    // The ticket starts out Running, so a settle waits for it from now on; if its thread fails to
    // start, only Withdraw ends that wait.
    s.workers.push_back(ticket);
    return ticket;
}

void WorkerClock::Withdraw(const Ticket& ticket) {
    if (!ticket) return;
    Schedule& s = TheSchedule();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Whoever still holds the ticket, such as BeforeJoin, learns from this state that the worker
    // has left, even though the list no longer has it.
    ticket->state = State::Left;
    std::erase(s.workers, ticket);
    s.changed.notify_all();
}

WorkerClock::Membership::Membership(Ticket ticket) : ticket_(std::move(ticket)) {
    t_self = ticket_;
}

WorkerClock::Membership::~Membership() {
    t_self.reset();
    Withdraw(ticket_);
}

bool WorkerClock::Scheduled() {
    return t_self && TheSchedule().active.load();
}

bool WorkerClock::OnVirtualEngineThread() {
    Schedule& s = TheSchedule();
    return s.active.load() && OnEngineThread(s);
}

int64_t WorkerClock::NowMicros() {
    Schedule& s = TheSchedule();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.now;
}

bool WorkerClock::Park(int64_t wakeMicros, const std::function<bool()>& ready) {
    Ticket self = t_self;
    if (!self) return false;
    Schedule& s = TheSchedule();
    std::unique_lock<std::mutex> lock(s.mutex);
    if (!s.active.load()) return false;
    if (wakeMicros <= s.now) return true;
    // The first ask happens without the lock, on the worker's own thread, so `active` has to be
    // checked again afterwards. A condition that turns true in between is not missed, because the
    // next settle asks again.
    lock.unlock();
    if (ready && Ask(ready)) return true;
    lock.lock();
    if (!s.active.load()) return false;
    uint64_t generation = s.generation;
    self->state = State::Parked;
    self->wake = wakeMicros;
    self->ready = ready ? &ready : nullptr;
    self->released = false;
    s.changed.notify_all();
    self->resume.wait(lock, [&] { return self->released || s.generation != generation; });
    // False when only the generation changed: the engine went, and the caller must wait in real
    // time.
    bool released = self->released;
    self->state = State::Running;
    self->ready = nullptr;
    self->wake = kNever;
    self->released = false;
    return released;
}

void WorkerClock::WaitUntil(const std::function<bool()>& ready, std::chrono::milliseconds poll) {
    while (!ready()) {
        // The engine thread has no ticket, so Park returns false there and Idle lets workers go.
        // `ready` is asked again after each wake, which is where an exception swallowed by Ask
        // comes out.
        if (!Park(kNever, ready)) Idle(poll);
    }
}

void WorkerClock::AfterStart(const Ticket& ticket) {
    if (!ticket) return;
    Schedule& s = TheSchedule();
    if (OnEngineThread(s)) {
        Settle();
    } else if (Scheduled()) {
        Park(kNever, [&ticket] { return ticket->state != State::Running; });
    }
}

void WorkerClock::BeforeJoin(const Ticket& ticket) {
    if (!ticket) return;
    Schedule& s = TheSchedule();
    if (OnEngineThread(s)) {
        for (;;) {
            std::unique_lock<std::mutex> lock(s.mutex);
            bool went = SettleLocked(s, lock);
            if (ticket->state == State::Left || !s.active.load()) return;
            if (went) continue;
            if (ticket->state == State::Parked && ticket->wake != kNever) {
                Release(*ticket);  // asleep inside this frame: its time would never come
                continue;
            }
            // The worker waits for a condition. Idle takes the lock itself and may wake another
            // sleeper whose work makes that condition true.
            lock.unlock();
            Idle(std::chrono::milliseconds(1));
        }
    } else if (Scheduled()) {
        Park(kNever, [&ticket] { return ticket->state == State::Left; });
    }
}

void WorkerClock::Settle() {
    Schedule& s = TheSchedule();
    if (!OnEngineThread(s)) return;
    std::unique_lock<std::mutex> lock(s.mutex);
    SettleLocked(s, lock);
}

void WorkerClock::Idle(std::chrono::milliseconds poll) {
    Schedule& s = TheSchedule();
    if (OnEngineThread(s)) {
        std::unique_lock<std::mutex> lock(s.mutex);
        if (SettleLocked(s, lock)) return;
        Worker* earliest = nullptr;
        for (const auto& w : s.workers) {
            // Strictly less, so of two equal wake times the worker enrolled first goes.
            if (w->state == State::Parked && w->wake != kNever && (!earliest || w->wake < earliest->wake))
                earliest = w.get();
        }
        if (earliest) {
            Release(*earliest);
            SettleLocked(s, lock);
            return;
        }
    }
    if (poll.count() > 0) std::this_thread::sleep_for(poll);
}

void WorkerClock::Begin() {
    Schedule& s = TheSchedule();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.engineThread = std::this_thread::get_id();
    s.now = 0;
    ++s.generation;
    // Set after the engine thread's id, because OnEngineThread reads `active` first and without
    // the lock.
    s.active = true;
}

void WorkerClock::AdvanceTo(int64_t micros) {
    Schedule& s = TheSchedule();
    if (!OnEngineThread(s)) return;
    std::unique_lock<std::mutex> lock(s.mutex);
    // Work due at the old time finishes before the clock moves. With `now` 16000, an advance to
    // 33000 wakes a sleeper due at 20000 in the second settle, and it reads 33000. Time does not
    // run backwards.
    SettleLocked(s, lock);
    s.now = std::max(s.now, micros);
    SettleLocked(s, lock);
}

void WorkerClock::End() {
    Schedule& s = TheSchedule();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.active.load()) return;
    s.active = false;
    ++s.generation;
    s.engineThread = std::thread::id();
    // The new generation ends each Park with false, and `changed` frees an engine thread still
    // waiting for a worker.
    for (const auto& w : s.workers)
        w->resume.notify_one();
    s.changed.notify_all();
}

}  // namespace host
