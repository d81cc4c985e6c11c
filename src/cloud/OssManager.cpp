#include "cloud/OssManager.h"

#include "host/Engine.h"

namespace online {

void OssManager::Awake() {
    testArray = {1, 2, 3};
}

void OssManager::FixedUpdate() {
    host::Engine* engine = OwnerEngine();
    fromLastGetKeyTime += engine ? engine->FixedDeltaTime() : 1.0f;
    if (fromLastGetKeyTime >= keyFreshTime && RequestOssKey) RequestOssKey(-1);
}

}  // namespace online
