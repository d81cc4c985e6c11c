#pragma once
// The do-nothing service object handed out while the game registers none: its saves do nothing
// and everything else is the service base's.

#include "services/TovraBase.h"

namespace tfw {

class TovraDummy : public TovraBase {};

}  // namespace tfw
