#include "host/SystemDialog.h"

namespace host {

int32_t DialogButtonAnswer(int32_t type, size_t index) {
    uint32_t first = type == 3 ? 4u : 1u;
    // More than a few buttons never reach a dialog; keep the shift inside the type.
    return index < 24 ? static_cast<int32_t>(first << index) : 0;
}

int32_t DefaultDialogAnswer(int32_t type) {
    return type == 3 ? kDialogNo : kDialogOk;
}

}  // namespace host
