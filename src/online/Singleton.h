#pragma once
// The lazily made single instance of a class: `class X : public Singleton<X>`, reached through
// X::Instance(). Constructing a second X raises AssertExpeption. The instance lives to the end
// of the process. Main thread only.

#include <cstdint>
#include <memory>

#include "online/Debug.h"

namespace online {

template <class T>
class Singleton {
public:
    /// The one T, made with its parameterless constructor on first use.
    static T& Instance() {
        if (!instance_ || callNum_ == 0) {
            callNum_ = 1;
            instance_.reset(new T());
        }
        return *instance_;
    }
    /// 0 until the first instance is made, then 1.
    static int32_t CallNum() { return callNum_; }

    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

protected:
    Singleton() { Debug::Assert(instance_ == nullptr, "Singleton can only has one instance."); }
    ~Singleton() = default;

private:
    static inline std::unique_ptr<T> instance_;
    static inline int32_t callNum_ = 0;
};

}  // namespace online
