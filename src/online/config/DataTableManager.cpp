#include "online/config/DataTableManager.h"

namespace online {

String DataTableManager::GetWordText(int32_t) {
    return String::Empty();
}

}  // namespace online
