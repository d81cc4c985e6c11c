#include "core/JThread.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "core/Exception.h"
#include "host/HostLog.h"
#include "host/WorkerClock.h"

namespace tfw {

namespace detail {

// One per platform thread: its identity for the wrappers, its state and its interruption mark.
struct ThreadControl {
    std::mutex mutex;
    std::condition_variable wake;
    bool interrupted = false;
    std::thread::id id;
    std::atomic<JThread::State> state{JThread::State::Unstarted};
    host::WorkerClock::Ticket ticket;  // set by Start, before the thread runs
};

}  // namespace detail

using detail::ThreadControl;
using ThreadState = JThread::State;

namespace {

// The calling thread's control, made on first use for threads this class did not start; the
// thread is marked ended when its thread-local storage goes.
struct CurrentControlHolder {
    std::shared_ptr<ThreadControl> control;
    ~CurrentControlHolder() {
        if (control) control->state = ThreadState::Finished;
    }
};
thread_local CurrentControlHolder t_current;

const std::shared_ptr<ThreadControl>& CurrentControl() {
    if (!t_current.control) {
        auto control = std::make_shared<ThreadControl>();
        control->id = std::this_thread::get_id();
        control->state = ThreadState::Running;
        t_current.control = std::move(control);
    }
    return t_current.control;
}

// `threadBuffer_`: the wrappers handed out by CurrentThread, behind one lock. Never destroyed, so
// threads still running at exit can use it.
struct ThreadBuffer {
    std::mutex mutex;
    std::vector<std::shared_ptr<JThread>> threadBuffer_;
};
ThreadBuffer& Buffer() {
    static ThreadBuffer* buffer = new ThreadBuffer;
    return *buffer;
}

}  // namespace

JThread::JThread() = default;

JThread::JThread(JRunnable* target) {
    if (!target) throw ArgumentNullException("thread target is null");
    thread_ = std::make_shared<ThreadControl>();
    body_ = [target] { target->Run(); };
}

JThread::JThread(std::function<void()> body) {
    if (!body) throw ArgumentNullException("thread body is empty");
    thread_ = std::make_shared<ThreadControl>();
    body_ = std::move(body);
}

JThread::JThread(std::shared_ptr<ThreadControl> existing) : thread_(std::move(existing)) {}

JThread::~JThread() {
    if (!worker_.joinable()) return;
    Interrupt();
    if (worker_.get_id() == std::this_thread::get_id()) {
        worker_.detach();  // the body dropped its own wrapper; it ends by itself
    } else {
        host::WorkerClock::BeforeJoin(thread_->ticket);
        worker_.join();
    }
}

void JThread::Start() {
    if (!thread_) return;
    if (!body_ || thread_->state != ThreadState::Unstarted)
        throw InvalidOperationException("thread already started");
    thread_->state = ThreadState::Running;
    std::shared_ptr<ThreadControl> control = thread_;
    host::WorkerClock::Ticket ticket = host::WorkerClock::Enrol();
    control->ticket = ticket;
    try {
        worker_ = std::thread([control, body = body_, ticket] {
            host::WorkerClock::Membership member(ticket);  // goes last: the thread has then left
            {
                std::lock_guard<std::mutex> lock(control->mutex);
                control->id = std::this_thread::get_id();
            }
            t_current.control = control;
            try {
                body();
            } catch (const ThreadInterruptedException&) {
                // An interrupted body that lets the interruption out has simply stopped.
            } catch (...) {
                host::WriteLog("Unhandled exception in thread: " +
                               DescribeException(std::current_exception()).ToUtf8());
            }
            control->state = ThreadState::Finished;
        });
    } catch (...) {
        host::WorkerClock::Withdraw(ticket);
        control->state = ThreadState::Unstarted;
        throw;
    }
    // On the virtual clock the new thread runs to its first wait before this one goes on.
    host::WorkerClock::AfterStart(ticket);
}

void JThread::Interrupt() {
    if (!thread_) return;
    std::lock_guard<std::mutex> lock(thread_->mutex);
    thread_->interrupted = true;
    thread_->wake.notify_all();
}

bool JThread::IsInterrupted() const {
    if (!thread_) return false;
    std::lock_guard<std::mutex> lock(thread_->mutex);
    return thread_->interrupted;
}

bool JThread::IsAlive() const {
    if (!thread_) return false;
    ThreadState state = thread_->state;
    return state == ThreadState::Running || state == ThreadState::Sleeping;
}

JThread::State JThread::GetState() const {
    return thread_ ? thread_->state.load() : State::Unstarted;
}

void JThread::Join() {
    if (!worker_.joinable() || worker_.get_id() == std::this_thread::get_id()) return;
    host::WorkerClock::BeforeJoin(thread_->ticket);
    worker_.join();
}

void JThread::Sleep(int64_t millis) {
    const auto count = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(millis)));
    if (count < -1) throw ArgumentOutOfRangeException("sleep time is negative");
    ThreadControl& self = *CurrentControl();
    std::unique_lock<std::mutex> lock(self.mutex);
    auto deliver = [&self] {
        self.interrupted = false;
        throw ThreadInterruptedException("Thread was interrupted from a waiting state.");
    };
    if (self.interrupted) deliver();
    if (count == 0) {
        lock.unlock();
        std::this_thread::yield();
        return;
    }
    self.state = ThreadState::Sleeping;
    if (host::WorkerClock::Scheduled()) {
        // The engine's time: parked until the first frame at or past the wake time.
        lock.unlock();
        int64_t wake = count == -1 ? host::WorkerClock::kNever
                                   : host::WorkerClock::NowMicros() + int64_t{count} * 1000;
        bool parked = host::WorkerClock::Park(wake, [&self] {
            std::lock_guard<std::mutex> guard(self.mutex);
            return self.interrupted;
        });
        lock.lock();
        if (parked || self.interrupted) {
            self.state = ThreadState::Running;
            if (self.interrupted) deliver();
            return;
        }
        // The engine went: the sleep goes on in real time.
    }
    auto interrupted = [&self] { return self.interrupted; };
    if (count == -1) {
        self.wake.wait(lock, interrupted);
    } else {
        self.wake.wait_for(lock, std::chrono::milliseconds(count), interrupted);
    }
    self.state = ThreadState::Running;
    if (self.interrupted) deliver();
}

std::shared_ptr<JThread> JThread::CurrentThread() {
    const std::shared_ptr<ThreadControl>& self = CurrentControl();
    ThreadBuffer& buffer = Buffer();
    std::lock_guard<std::mutex> lock(buffer.mutex);
    auto& list = buffer.threadBuffer_;
    for (const auto& wrapper : list) {
        if (wrapper->thread_ == self) return wrapper;
    }
    if (list.size() > 6) {
        for (size_t i = list.size(); i-- > 0;) {
            if (list[i]->thread_->state != ThreadState::Running)
                list.erase(list.begin() + static_cast<ptrdiff_t>(i));
        }
    }
    list.push_back(std::shared_ptr<JThread>(new JThread(self)));
    return list.back();
}

bool JThread::IsCurrentThread(const JThread* thread) {
    return thread && thread->thread_ && thread->thread_ == CurrentControl();
}

bool JThread::Equals(const Object* other) const {
    auto* wrapper = dynamic_cast<const JThread*>(other);
    return wrapper && wrapper->thread_ == thread_;
}

bool JThread::Equals(std::thread::id thread) const {
    if (!thread_) return false;
    std::lock_guard<std::mutex> lock(thread_->mutex);
    return thread_->id == thread && thread != std::thread::id();
}

bool JThread::OpEquality(const JThread* a, const JThread* b) {
    if (a && b) return a->Equals(b);
    return !a && !b;
}

}  // namespace tfw
