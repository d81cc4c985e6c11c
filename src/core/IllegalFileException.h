#pragma once
// A record file whose stored checksum does not match its payload.

#include "core/Exception.h"

namespace tfw {

TFW_DECLARE_EXCEPTION(IllegalFileException, IOException, "tfw.IllegalFileException");

}  // namespace tfw
