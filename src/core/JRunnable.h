#pragma once
// The body of a thread.

namespace tfw {

class JRunnable {
  public:
    virtual ~JRunnable() = default;
    virtual void Run() = 0;
};

}  // namespace tfw
