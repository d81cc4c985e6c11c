#pragma once
// An application event delivered to the live forms from the top down.

#include <any>
#include <cstdint>
#include <vector>

namespace tfw {

enum class AppEventType : int32_t { Hidden = 0, Sleep = 1, Browser = 2, Exit = 3, Resume = 4 };

class AppEvent {
public:
    AppEvent(AppEventType type, std::vector<std::any> args) : Type(type), Args(std::move(args)) {}

    AppEventType Type;
    /// The arguments; empty when there are none (`Browser` carries the URL as a String).
    std::vector<std::any> Args;
};

}  // namespace tfw
