#pragma once
// The component of "GlobalScripts" that keeps the object-store credentials fresh: each fixed step
// adds its length to the time since the last key, and from the refresh time on asks for a new key
// (key type -1) every fixed step until a key reply resets the time.

#include <cstdint>
#include <functional>
#include <vector>

#include "host/Scene.h"

namespace online {

class OssManager : public host::Component {
public:
    static constexpr float keyFreshTime = 1200.0f;

    /// Fills the small test array.
    void Awake() override;
    void FixedUpdate() override;

    /// A key reply came: the time starts again.
    void KeyReceived() { fromLastGetKeyTime = 0; }

    /// How the key request is sent; the game-server connection installs it.
    static inline std::function<void(int32_t keyType)> RequestOssKey;

    float fromLastGetKeyTime = 0;
    std::vector<int32_t> testArray;
};

}  // namespace online
