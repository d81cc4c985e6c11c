#pragma once
// One purchase as the maker's virtual-currency service records it, and the failure raised when
// the service rejects a purchase.

#include <cstdint>

#include "core/Exception.h"
#include "core/String.h"

namespace tfw {

class PaymentDataRecord {
public:
    /// Token " " and time stamp -1 until set; not to be sent until `send_` is set.
    PaymentDataRecord(const String& productId, const String& orderId, int32_t amount, int32_t actCode);

    void SetTimeStamp(int64_t time) { timestamp_ = time; }
    const String& GetProductId() const { return productId_; }
    const String& GetOrderId() const { return orderId_; }
    /// productId_ "[" timestamp_ "]\n" orderId_.
    String ToString() const;

    String productId_;
    String orderId_;
    String purchaseToken_{" "};
    int64_t timestamp_ = -1;
    bool send_ = false;
    int32_t amount_;
    int32_t actCode_;
};

/// The service rejected the purchase.
TFW_DECLARE_EXCEPTION(IllegalPurchaseException, Exception, "tovra.system.payment.IllegalPurchaseException");

}  // namespace tfw
