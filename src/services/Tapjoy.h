#pragma once
// The offerwall wrapper: a balance of free tickets kept in the preferences ("_Tapjoy"). No
// offerwall service is reached: every offer request fails, and the balance changes only by the
// wrapper's own add and subtract. The SDK key is a setting (Config::TAPJOY_SDK_KEY), empty unless
// a build sets one.

#include <cstdint>

#include "core/String.h"

namespace tfw {

class Tapjoy {
public:
    enum class OfferState : int32_t { None = 0, Start = 1, Failed = 2, Disp = 3 };
    static constexpr const char* PREFS_KEY = "_Tapjoy";

    /// Becomes the single instance.
    Tapjoy(const String& key, const String& offerwallName, bool log);
    virtual ~Tapjoy();
    Tapjoy(const Tapjoy&) = delete;
    Tapjoy& operator=(const Tapjoy&) = delete;

    static Tapjoy* GetInstance();

    /// Once per run: reads the balance from the preferences.
    void Init();
    int32_t GetBalance() const { return balance_; }
    void AddBalance(int32_t n);
    /// Never below 0.
    void SubBalance(int32_t n);
    /// Always fails: no offerwall can be shown.
    bool ShowOffers();
    OfferState GetOfferState() const { return offerState_; }
    void SetOfferState(OfferState state) { offerState_ = state; }
    virtual void CallBalance();
    void Quit();
    void Print(const String& text) const;

    const String& Key() const { return key_; }
    const String& OfferwallName() const { return offerwallName_; }
    bool Initialized() const { return initialize_; }

private:
    void Store();

    String key_;
    String offerwallName_;
    bool initialize_ = false;
    int32_t balance_ = 0;
    bool log_ = false;
    OfferState offerState_ = OfferState::None;
};

}  // namespace tfw
