#pragma once
// The offerwall screen, in two kinds: the reward notice (type 0, only with a balance) and the
// offerwall itself (type 1, whose offers always fail). Neither draws anything; nothing in the
// game opens them. Also the game's offerwall wrapper.

#include <cstdint>
#include <memory>

#include "services/Tapjoy.h"
#include "shell/MyFormBase.h"

namespace tfw {
class ResourceManager;
}

namespace game {

/// The game's wrapper: the SDK key from the settings, logging on.
class MyTapjoy : public tfw::Tapjoy {
public:
    static constexpr const char* OFFEREALL_NAME = "GetFreeTicket";
    using tfw::Tapjoy::Tapjoy;
    /// Made on first use.
    static MyTapjoy* GetInstance();
    static void ResetForTest();
};

class TapjoyForm : public MyFormBase {
public:
    static constexpr int32_t FORMID_TAPJOY = 907;
    static constexpr int32_t TYPE_GET_TAP_JOY = 0;
    static constexpr int32_t TYPE_OFFERWALL = 1;
    static constexpr int32_t MAKET_ITEM_GET_END_FRAME = 25;
    static constexpr int32_t MAKET_ITEM_GET_END_FRAME2 = 50;
    // Images of the reward resources.
    static constexpr int32_t RESBILLING_OWNER_L = 0, RESBILLING_OWNER_R = 1, RESBILLING_TICKET = 2,
                             RESBILLING_TALK_ASSIST00R = 3, RESBILLING_TALK_ASSIST01R = 4,
                             RESBILLING_FOUNDATION = 5, RESBILLING_JUMP_ASSIST00 = 6,
                             RESBILLING_JUMP_ASSIST01 = 7, RESBILLING_GET = 8, RESBILLING_EFFECT00 = 9;

    explicit TapjoyForm(int32_t type);
    ~TapjoyForm() override;

    /// Pushes a reward notice unless the balance is below 1 or one is on the stack.
    static bool AcquireBalance();
    /// Pushes the offerwall unless one is on the stack.
    static void ShowOfferwall();

    bool Init() override;
    void Draw(tfw::ui::Graphics* /*g*/) override {}
    bool Update() override { return true; }
    bool Finish() override;
    bool CheckMainWindow() override { return false; }
    tfw::String ToString() const override { return "TapjoyForm"; }

    int32_t Type() const { return type_; }
    int32_t Balance() const { return balance_; }
    /// The reward resources while a notice is open (null when "billing.dat" could not be read).
    static tfw::ResourceManager* ResBilling();

private:
    static bool OnStack(int32_t type);

    int32_t type_;
    MyTapjoy* tapjoy_ = nullptr;
    int32_t balance_ = 0;
};

}  // namespace game
