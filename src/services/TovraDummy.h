#pragma once
// The built-in service object that answers when the program installs no service base.

#include "services/TovraBase.h"

namespace tfw {

class TovraDummy : public TovraBase {};

}  // namespace tfw
