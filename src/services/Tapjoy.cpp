#include "services/Tapjoy.h"

#include <exception>
#include <string>

#include "core/Log.h"
#include "host/Preferences.h"
#include "localisation/Language.h"

namespace tfw {

namespace {
Tapjoy* g_instance = nullptr;

String Number(int32_t n) {
    return String(std::to_string(n).c_str());
}
}  // namespace

Tapjoy::Tapjoy(const String& key, const String& offerwallName, bool log)
    : key_(key), offerwallName_(offerwallName), log_(log) {
    g_instance = this;
}

Tapjoy::~Tapjoy() {
    if (g_instance == this) g_instance = nullptr;
}

Tapjoy* Tapjoy::GetInstance() {
    return g_instance;
}

void Tapjoy::Init() {
    if (initialize_) return;
    Print("[Tapjoy] Init");
    initialize_ = true;
    host::Preferences* prefs = Language::Preferences();
    balance_ = prefs != nullptr ? prefs->GetInt(PREFS_KEY, 0) : 0;
    Print(String("[Tapjoy] Init_balance:") + Number(balance_));
}

void Tapjoy::AddBalance(int32_t n) {
    balance_ += n;
    Print(String("[Tapjoy] AddBalance:") + Number(balance_));
    Store();
}

void Tapjoy::SubBalance(int32_t n) {
    const int64_t left = int64_t{balance_} - n;
    balance_ = left < 1 ? 0 : static_cast<int32_t>(left);
    Print(String("[Tapjoy] SubBalance:") + Number(balance_));
    Store();
}

bool Tapjoy::ShowOffers() {
    offerState_ = OfferState::Failed;
    return false;
}

void Tapjoy::CallBalance() {
    Print("[Tapjoy] CallBalance");
}

void Tapjoy::Quit() {
    if (initialize_) Print("[Tapjoy] Quit");
}

void Tapjoy::Print(const String& text) const {
    if (log_) Log::Info(text);
}

void Tapjoy::Store() {
    try {
        host::Preferences* prefs = Language::Preferences();
        if (prefs == nullptr) return;
        prefs->SetInt(PREFS_KEY, balance_);
        prefs->Flush();
    } catch (...) {
        Log::Info(std::current_exception());
    }
}

}  // namespace tfw
