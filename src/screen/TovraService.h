#pragma once
// The game's service object: the shop and the app line-up tied into the service base's hooks,
// the version check at start and the game's saves for reserved saves. Only the shop's code
// registers it; until then the service base keeps its do-nothing object.
//
// The shop belongs to a later part of the game: it installs a `Shop` maker, and until it does
// the service object runs without one (its blocks are written as missing, length -1).

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/ByteArray.h"
#include "services/TovraBase.h"

namespace tfw {
class MyLineup;
}

namespace game {

class AppData;

class TovraService : public tfw::TovraBase {
public:
    /// What the service object asks of the shop.
    class Shop {
    public:
        virtual ~Shop() = default;
        virtual std::vector<std::vector<tfw::String>> GetBillingTable() { return {}; }
        virtual void Init(const std::vector<std::vector<tfw::String>>& /*table*/) {}
        virtual void Load(const tfw::ByteArray& /*block*/) {}
        virtual tfw::ByteArray Write() { return tfw::ByteArray(); }
        virtual void NewGame(int32_t /*value*/) {}
        virtual void LoadGame(const tfw::ByteArray& /*block*/) {}
        virtual tfw::ByteArray WriteGame() { return tfw::ByteArray(); }
        /// Failures are passed on.
        virtual void UpdateBillingItems(bool /*detail*/) {}
        virtual void UpdateApplyTask(bool /*notice*/) {}
        virtual void ConnectRegistMarketPurchase() {}
    };
    using ShopMaker = std::function<Shop*()>;

    /// Makes the object and registers it with the service base on first use.
    static TovraService* GetInstance();
    /// The shop's singleton maker (not owned results); null: no shop.
    static void SetShopMaker(ShopMaker maker);
    /// Unregisters and drops the object (tests).
    static void ResetForTest();
    /// Replaces the sleeps of the shop refresh and the dialog wait (tests); null: real sleeps.
    static void SetSleepForTest(std::function<void(int32_t ms)> sleep);

    void OnInit() override;
    void OnStart() override;
    void OnLoad(tfw::InputStream& in) override;
    void OnWrite(tfw::OutputStream& out) override;
    void OnNewGame(bool take) override;
    void OnLoadGame(tfw::InputStream& in) override;
    void OnWriteGame(tfw::OutputStream& out) override;
    void Finish() override { TovraBase::Finish(); }
    void Connected(const tfw::String& cgi, const tfw::ByteArray& send, bool split) override;
    void Update() override {}
    void Save() override;
    void SaveAll() override;

    Shop* billing() const { return billing_; }
    tfw::MyLineup* lineup() const { return lineup_; }

protected:
    TovraService();

private:
    AppData* apdat_ = nullptr;
    Shop* billing_ = nullptr;
    tfw::MyLineup* lineup_ = nullptr;
};

}  // namespace game
