// Payment records: purchases reported to the maker's virtual-currency service, its answer before a
// purchase flow, and the reports queued while the service cannot be reached.
#include <string>

#include "core/Config.h"
#include "core/EncodeUtil.h"
#include "core/JThread.h"
#include "core/Log.h"
#include "services/ClockTime.h"
#include "services/ServiceApp.h"
#include "services/TovraBase.h"
#include "services/TovraPlugin.h"

namespace tfw {

namespace {

// Reports purchases to the currency service and asks for its answer before a purchase. The records
// become lines of text that are either sent through Connect or handed to the retry queue.
// ConnectPaymemtMoney does this for three modes and returns a number, which AddPaymentMoney turns
// into success, an exception or a queued report. The last records and the longer replies are kept
// under fieldLock_ and handed out as copies.
String Decimal(int64_t v) {
    return String(std::to_string(v).c_str());
}

// False when there is no app object or no UI thread has been set, so such a process may send
// directly.
bool OnUiThread() {
    ServiceApp* app = ServiceApp::Current();
    return app != nullptr && app->HasUiThread() && app->CheckUiThread();
}

// The record lines of the records to send, joined by a tab.
String PaymentBody(int32_t mode, const std::vector<PaymentDataRecord>& records) {
    String package = TovraPlugin::GetPackageName();
    if (package.IsNull()) package = "";
    String body("");
    bool first = true;
    for (const PaymentDataRecord& r : records) {
        if (!r.send_) continue;
        // A mode 2 line reads for example "2,order,product,package,100,0,1700,token,1". Fields are
        // joined as they are, so their order and the commas make up the format.
        String line = Decimal(mode) + "," + r.orderId_ + "," + r.productId_ + "," + package + "," +
                      Decimal(r.amount_) + "," + Decimal(r.actCode_) + "," + Decimal(r.timestamp_) + "," +
                      r.purchaseToken_;
        if (mode == 2) line = line + ",1";
        body = first ? line : body + "\t" + line;
        first = false;
    }
    return body;
}

}  // namespace

int32_t TovraBase::ConnectPaymemtMoney(int32_t mode, const std::vector<PaymentDataRecord>& records,
                                       bool async) {
    // The range check also keeps the index into CONNECT_TRY valid further down.
    if (mode < 1 || mode > 3 || records.empty()) return -1;
    // A report is queued even before there is a user id: the queue sends it after the login.
    if (GetUserId().IsNullOrEmpty() && !(async && mode == 2)) return -1;
    const String text = PaymentBody(mode, records);
    // Records whose send_ is false add no line, so a list made up of such records ends here.
    if (text.Size() == 0) return -1;
    const std::string utf8 = text.ToUtf8();
    const ByteArray body = ByteArray::CopyOf(std::string_view(utf8));
    // Delivers waiting reports before the service is asked. If that fails, the question is still
    // sent.
    if (mode == 3 && !async) {
        try {
            ExecuteConnectTask();
        } catch (...) {
        }
    }
    for (int32_t attempt = 0; attempt < CONNECT_TRY[static_cast<size_t>(mode)]; ++attempt) {
        // The value for an empty reply: 0 on the first attempt, -1 on a later one. Queueing
        // happens on the first pass and so returns 0.
        int32_t result = attempt == 0 ? 0 : -1;
        if (async) {
            // The report gets up to 15 tries and no limit in days.
            ConnectAsync(String("virtual_currency.php") + MakeQuery("startUpSync", "1"), body, 15, -1);
            return result;
        }
        try {
            std::vector<ByteArray> blocks = Connect("virtual_currency.php", body, false, true);
            if (!blocks.empty()) {
                const ByteArray& data = blocks[0];
                const int32_t n = data.IsNull() ? 0 : data.Size();
                // The length decides the meaning: five bytes or more are a text, which is stored
                // and reported as 1; exactly four are a number, which is returned itself.
                if (n >= 5) {
                    std::lock_guard<std::mutex> hold(fieldLock_);
                    connectPaymemtMoneyResponse_.push_back(String::FromUtf8(data.View()));
                    return 1;
                }
                if (n == 4) return EncodeUtil::ByteAryToInt(data, true);
                if (n == 0) return result;
                // One to three bytes: this attempt failed.
            }
        } catch (...) {
            if (Config::DEBUG) Log::Info(std::current_exception());
        }
        // Reached after an exception or a reply of one to three bytes; the short pause comes
        // before the next attempt.
        JThread::Sleep(100);
    }
    return -1;
}

// Returns true when the service accepted the report or, with async, when it was queued. A direct
// call that had to fall back to the queue returns false, since the purchase is not confirmed yet.
bool TovraBase::AddPaymentMoney(const String& productId, const String& orderCode, const String& token,
                                int32_t amount, int32_t action, bool async) {
    std::vector<PaymentDataRecord> list;
    PaymentDataRecord record(productId, orderCode, amount, action);
    record.purchaseToken_ = token;
    record.timestamp_ = ClockTime::GetTime();
    record.send_ = true;
    list.push_back(record);
    {
        std::lock_guard<std::mutex> hold(fieldLock_);
        paymemtList_ = list;
    }
    auto queue = [&] {
        // 0 is the result for a queued report. Save comes after it, and its failure does not
        // change the outcome.
        if (ConnectPaymemtMoney(2, list, true) == 0) {
            try {
                Save();
            } catch (...) {
            }
            return true;
        }
        return false;
    };
    try {
        // Never sent from the UI thread, nor before the login gave a user id: queued instead.
        if ((OnUiThread() && !async) || GetUserId().IsNullOrEmpty()) {
            const bool queued = queue();
            return async && queued;
        }
        const int32_t r = ConnectPaymemtMoney(2, list, async);
        if (r == 1) return true;
        // The answers 2 and 3 refuse the purchase; they leave as an exception and the report is
        // not queued.
        if (r == 2 || r == 3) throw IllegalPurchaseException();
        if (async) {
            if (r != 0) return false;
            try {
                Save();
            } catch (...) {
            }
            return true;
        }
        // No usable answer came, so the report is left to the retry queue.
        queue();
        return false;
    } catch (const IllegalPurchaseException&) {
        throw;
    } catch (...) {
        return false;
    }
}

int32_t TovraBase::GetPaymentMoney() {
    std::vector<PaymentDataRecord> list;
    // Mode 1 needs a record for its line, so one with fixed names and zero amounts is sent; it
    // also replaces the last payment list.
    PaymentDataRecord record("get_order", "get_product", 0, 0);
    record.send_ = true;
    list.push_back(record);
    {
        std::lock_guard<std::mutex> hold(fieldLock_);
        paymemtList_ = list;
    }
    try {
        return ConnectPaymemtMoney(1, list, false);
    } catch (...) {
        return -1;
    }
}

std::vector<PaymentDataRecord> TovraBase::GetPaymentList() const {
    std::lock_guard<std::mutex> hold(fieldLock_);
    return paymemtList_;
}

std::vector<String> TovraBase::GetPaymentMoneyResponses() const {
    std::lock_guard<std::mutex> hold(fieldLock_);
    return connectPaymemtMoneyResponse_;
}

}  // namespace tfw
