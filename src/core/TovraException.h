#pragma once
// The framework's exception: a message for the log plus a text meant for the player.

#include "core/Exception.h"

namespace tfw {

class TovraException : public Exception {
  public:
    TovraException(String message, String displayMessage, std::exception_ptr inner = nullptr)
        : Exception(std::move(message), std::move(inner)), displayMessage_(std::move(displayMessage)) {}

    const char* TypeName() const noexcept override { return "tfw.TovraException"; }
    /// The text for the player.
    const String& DisplayMessage() const noexcept { return displayMessage_; }

  protected:
    String displayMessage_;
};

}  // namespace tfw
