#pragma once
// Worker threads on the engine's virtual clock, scheduled the way a deterministic simulator
// schedules them, so that a headless run repeats to the frame even when workers take part.
//
// Threads the program starts enrol here (the starter enrols them, before they run). While an
// engine runs on the virtual clock, an enrolled worker's sleeps and waits park it: a sleeper
// wakes in the first frame whose time has reached its wake time; a waiter (for a UI task, a
// flag, a lock the UI thread holds) goes at the first of those points after the engine's thread
// made its condition true. The engine's thread lets parked workers go only at fixed points
// (before and after each frame's time moves, after it started a thread, inside its own waits for
// workers), one worker at a time in the order they enrolled, and each time waits until that
// worker has parked again or ended. So workers and frames interleave the same way in every run,
// and workers that run CPU-bound work simply finish their step first.
//
// Without such an engine (the real clock, no engine, a thread that did not enrol) nothing here
// changes how anything waits: the helpers fall back to the real-time polling they replace.
//
// A worker must not block, outside these waits, on something the engine's thread holds while it
// lets workers go (a mutex around a settle): the engine's thread would wait for it for ever.

#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>

namespace host {

class WorkerClock {
public:
    struct Worker;
    /// One enrolled thread; the starter and the thread share it.
    using Ticket = std::shared_ptr<Worker>;
    /// A wake time that never comes.
    static constexpr int64_t kNever = std::numeric_limits<int64_t>::max();

    // Workers -------------------------------------------------------------------------------
    /// Enrols a thread about to start, on the starting thread (it counts as running at once).
    static Ticket Enrol();
    /// Withdraws a ticket whose thread never started.
    static void Withdraw(const Ticket& ticket);
    /// The first object of an enrolled thread's body: the calling thread is the ticket's
    /// worker until it goes (the thread has then left).
    class Membership {
    public:
        explicit Membership(Ticket ticket);
        ~Membership();
        Membership(const Membership&) = delete;
        Membership& operator=(const Membership&) = delete;

    private:
        Ticket ticket_;
    };
    /// The calling thread is an enrolled worker and an engine on the virtual clock keeps time.
    static bool Scheduled();
    /// The calling thread runs an engine on the virtual clock: its own sleeps measure nothing.
    static bool OnVirtualEngineThread();
    /// The engine's time for workers, in microseconds since its first frame: the current
    /// frame's start.
    static int64_t NowMicros();
    /// Parks the calling worker until the frame time reaches `wakeMicros` or `ready` (when set)
    /// answers true; `ready` is asked on the engine's thread while every worker is parked, and
    /// a failure counts as true. Returns false at once, without waiting, when not Scheduled()
    /// or when the engine went meanwhile: the caller then waits in real time.
    static bool Park(int64_t wakeMicros, const std::function<bool()>& ready);
    /// Waits until `ready()`: parked when Scheduled(), letting workers go on the engine's
    /// thread, else polling every `poll` of real time (as a plain polling loop does).
    static void WaitUntil(const std::function<bool()>& ready, std::chrono::milliseconds poll);
    /// After `ticket`'s thread was started: it runs to its first park before the starter goes
    /// on (the engine's thread settles, a scheduled worker parks until then).
    static void AfterStart(const Ticket& ticket);
    /// Before joining `ticket`'s thread: the engine's thread lets workers go until it has left,
    /// waking it early when it sleeps (time stands still inside a frame); a worker parks till then.
    static void BeforeJoin(const Ticket& ticket);

    // The engine's thread -------------------------------------------------------------------
    /// Lets every worker whose wait is over go, one at a time, until all are parked or gone.
    static void Settle();
    /// One turn of a wait on the engine's thread for workers: settles; when no worker could
    /// go, wakes the earliest sleeper early (time stands still inside a frame, so it would
    /// never come); when none sleeps either, sleeps `poll` of real time. Elsewhere, or without
    /// a virtual engine, just sleeps `poll`.
    static void Idle(std::chrono::milliseconds poll);
    /// The engine on the virtual clock starts on the calling thread, at time 0.
    static void Begin();
    /// Settles, moves time to `micros` and settles again (sleepers now due wake).
    static void AdvanceTo(int64_t micros);
    /// The engine goes: parked workers are let go and wait in real time from now on.
    static void End();
};

}  // namespace host
