#include "services/PaymentDataRecord.h"

#include <string>

namespace tfw {

PaymentDataRecord::PaymentDataRecord(const String& productId, const String& orderId, int32_t amount,
                                     int32_t actCode)
    : productId_(productId), orderId_(orderId), amount_(amount), actCode_(actCode) {}

String PaymentDataRecord::ToString() const {
    return productId_ + "[" + String(std::to_string(timestamp_).c_str()) + "]\n" + orderId_;
}

}  // namespace tfw
