#pragma once
// The windows the game screen opens, by window type: each window class registers how it is made
// and pushed at start-up, and the screen's requests reach it without the screen knowing the
// class. A type with no maker opens nothing.

#include <cstdint>
#include <functional>

#include "screen/GameFormServices.h"

namespace game {

class GameWindowMakers {
public:
    /// Makes and pushes the window for a request; true when a form was pushed.
    using Maker = std::function<bool(const GameWindowRequest&)>;
    /// Registers (or with an empty maker removes) the window of a type.
    static void Set(int32_t type, Maker maker);
    /// Opens the request's window; false when its type has no maker or none was pushed.
    static bool Push(const GameWindowRequest& request);
    static bool Has(int32_t type);
    /// The maker of a type (empty when none), so that a test can watch it.
    static Maker Get(int32_t type);
    /// Removes every maker (tests).
    static void Clear();
};

}  // namespace game
