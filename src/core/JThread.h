#pragma once
// Thread wrappers: a wrapper either owns a thread it starts, names an existing thread (those come
// from `CurrentThread`), or has none. Interruption wakes a thread sleeping in `Sleep`.
//
// A thread is "in the plain running state" unless it has not started, has ended, or is sleeping
// in `Sleep`; `CurrentThread` prunes the other wrappers from its buffer when it grows.

#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "core/JRunnable.h"
#include "core/Object.h"

namespace tfw {

namespace detail {
struct ThreadControl;
}

class JThread : public Object {
  public:
    /// Where a wrapped thread is; only Running counts as the plain running state.
    enum class State { Unstarted, Running, Sleeping, Finished };

    /// A wrapper with no thread.
    JThread();
    /// A new, unstarted thread whose body calls `target->Run()`; the target must outlive the body.
    /// A null target throws ArgumentNullException.
    explicit JThread(JRunnable* target);
    /// A new, unstarted thread whose body calls `body`.
    explicit JThread(std::function<void()> body);
    /// A thread this wrapper started is interrupted, then joined (as `std::jthread` stops and
    /// joins), so no body outlives the objects it was given.
    ~JThread() override;
    JThread(const JThread&) = delete;
    JThread& operator=(const JThread&) = delete;

    /// Starts the thread; nothing without one. InvalidOperationException when it already runs or ran.
    /// On the virtual clock the new thread first runs to its first sleep or wait (host/WorkerClock.h).
    void Start();
    /// Marks the thread interrupted: a sleep in progress, or the next one, throws
    /// ThreadInterruptedException in it. Nothing without a thread.
    void Interrupt();
    /// Whether an interruption is pending (not yet delivered by a sleep).
    bool IsInterrupted() const;
    /// Started and not ended.
    bool IsAlive() const;
    /// The wrapped thread's state; Unstarted for a wrapper without a thread.
    State GetState() const;
    /// Waits until a thread this wrapper started has ended; returns at once otherwise.
    void Join();

    /// Blocks the calling thread for the low 32 bits of `millis` as a signed count: -1 waits until
    /// interrupted, other negative counts throw ArgumentOutOfRangeException. Throws
    /// ThreadInterruptedException when the thread is or becomes interrupted (clearing the mark).
    /// A thread started here sleeps in the engine's time while an engine runs on the virtual
    /// clock (it wakes in the first frame at or past its wake time, host/WorkerClock.h); other
    /// threads, and every thread on the real clock, sleep in real time.
    static void Sleep(int64_t millis);
    /// A sleep of 0 ms.
    static void Yield() { Sleep(0); }
    /// The calling thread's wrapper from the shared buffer (same wrapper while it stays there).
    static std::shared_ptr<JThread> CurrentThread();
    /// True when `thread` is not null and wraps the calling thread.
    static bool IsCurrentThread(const JThread* thread);

    /// True for a JThread wrapping the same thread (two wrappers without one are equal).
    bool Equals(const Object* other) const override;
    /// True when this wrapper holds the thread with that id.
    bool Equals(std::thread::id thread) const;
    /// `Equals` when both are not null, else whether both are null.
    static bool OpEquality(const JThread* a, const JThread* b);
    static bool OpInequality(const JThread* a, const JThread* b) { return !OpEquality(a, b); }

  private:
    explicit JThread(std::shared_ptr<detail::ThreadControl> existing);

    std::shared_ptr<detail::ThreadControl> thread_;  // null: no thread
    std::function<void()> body_;                     // empty for a wrapper of an existing thread
    std::thread worker_;                             // the thread this wrapper started
};

}  // namespace tfw
