/*
 * Connects the game to its shop and its lineup: it starts them, stores their data in the saves and
 * sends purchases after requests. The shop comes from a maker set beforehand and may be absent, so
 * each use of it is guarded while the lineup is always used. Save data travels as blocks with a
 * length in front, and reading must follow the order of writing. `GetInstance` makes the single
 * service on demand and registers it with the base class.
 */
#include "screen/TovraService.h"

#include <exception>
#include <mutex>

#include "app/Canvas.h"
#include "core/EOFException.h"
#include "core/Exception.h"
#include "core/InputStream.h"
#include "core/JThread.h"
#include "core/Log.h"
#include "core/OutputStream.h"
#include "core/StreamUtil.h"
#include "services/LineupManager.h"
#include "services/TovraPlugin.h"
#include "services/TovraText.h"
#include "shell/AppData.h"
#include "shell/FormManager.h"
#include "windows/SubForm.h"

namespace game {

namespace {

// A block longer than this is a damaged save, not data.
constexpr int32_t kMaxBlock = 16 << 20;

std::mutex g_lock;           // the maker and the sleep
// Taken before `g_lock` when both are needed, as in `GetInstance`; keep that order to avoid a
// deadlock.
std::recursive_mutex g_make;  // the object while it is made (its constructor takes g_lock)
std::unique_ptr<TovraService> g_service;
TovraService::ShopMaker g_shopMaker;
std::function<void(int32_t)> g_sleep;

void Sleep(int32_t ms) {
    std::function<void(int32_t)> sleep;
    {
        // Only the copy is made under the lock, so a long wait does not hold up the setters.
        std::lock_guard<std::mutex> hold(g_lock);
        sleep = g_sleep;
    }
    if (sleep)
        sleep(ms);
    else
        tfw::JThread::Sleep(ms);
}

// A length of -1 stands for a null block, which differs from an empty one of length 0.
tfw::ByteArray ReadBlock(tfw::InputStream& in) {
    const int32_t n = tfw::StreamUtil::ReadInt(in);
    if (n == -1) return tfw::ByteArray();
    // Checked before the allocation, so a damaged length cannot ask for a huge array. The limit is
    // 16777216 bytes.
    if (n < 0 || n > kMaxBlock) throw tfw::IOException("a service block of a bad length");
    tfw::ByteArray block = tfw::ByteArray::New(n);
    // One Read may deliver less than asked, so the rest is requested until the block is full.
    for (int32_t got = 0; got < n;) {
        const int32_t r = in.Read(block, got, n - got);
        if (r < 1) throw tfw::EOFException("a service block is cut short");
        got += r;
    }
    return block;
}

void WriteBlock(tfw::OutputStream& out, const tfw::ByteArray& block) {
    if (block.IsNull()) {
        tfw::StreamUtil::WriteInt(out, -1);
        return;
    }
    tfw::StreamUtil::WriteInt(out, block.Length());
    out.Write(block);
}

}  // namespace

TovraService::TovraService() {
    apdat_ = AppData::GetInstance();
    ShopMaker maker;
    {
        std::lock_guard<std::mutex> hold(g_lock);
        maker = g_shopMaker;
    }
    // The maker runs outside `g_lock`, so it may itself call the setters that take this lock.
    billing_ = maker ? maker() : nullptr;
    lineup_ = tfw::MyLineup::GetInstance();
}

TovraService* TovraService::GetInstance() {
    if (auto* registered = dynamic_cast<TovraService*>(TovraBase::GetInstance())) return registered;
    std::lock_guard<std::recursive_mutex> hold(g_make);
    // Tested under the lock, so two threads that both found nothing registered still share one
    // object.
    if (!g_service) {
        g_service.reset(new TovraService());
        TovraBase::SetInstance(g_service.get());
    }
    return g_service.get();
}

// Affects only a service made afterwards; an existing one keeps its shop.
void TovraService::SetShopMaker(ShopMaker maker) {
    std::lock_guard<std::mutex> hold(g_lock);
    g_shopMaker = std::move(maker);
}

void TovraService::SetSleepForTest(std::function<void(int32_t ms)> sleep) {
    std::lock_guard<std::mutex> hold(g_lock);
    g_sleep = std::move(sleep);
}

void TovraService::ResetForTest() {
    {
        std::lock_guard<std::recursive_mutex> hold(g_make);
        // The base class lets go of the service before it is destroyed; another registered
        // instance is left alone.
        if (TovraBase::GetInstance() == g_service.get()) TovraBase::SetInstance(nullptr);
        g_service.reset();
    }
    std::lock_guard<std::mutex> hold(g_lock);
    g_shopMaker = nullptr;
    g_sleep = nullptr;
}

void TovraService::OnInit() {
    if (billing_ != nullptr) billing_->Init(billing_->GetBillingTable());
    lineup_->Init();
}

void TovraService::OnStart() {
    if (GetAppliVersion() < GetLatestVersion()) {
        std::shared_ptr<SubForm> dialog = SubForm::MakeDialog(tfw::TovraText::LT(tfw::String(u"ｱﾌﾟﾘのﾊﾞｰｼﾞｮﾝｱｯﾌﾟを行います")));
        FormManager* fm = FormManager::GetInstance();
        fm->Push(dialog);
        // The calling thread waits here, looking every 10 ms, until the dialog is no longer
        // usable. Only then is the store page opened, and the shop update is skipped.
        while (fm->CheckUsable(dialog.get())) {
            try {
                Sleep(10);
            } catch (...) {
                // An interrupted wait goes on waiting.
            }
        }
        tfw::Canvas::OpenBrowser(tfw::String("market://details?id=") + tfw::TovraPlugin::GetPackageName());
        fm->RemoveAllForms();
        return;
    }
    if (billing_ == nullptr) return;
    // A failure in either update repeats both, after a second's wait. After three failures the
    // method returns normally with only the log to tell.
    for (int32_t attempt = 0; attempt < 3; ++attempt) {
        try {
            billing_->UpdateBillingItems(false);
            billing_->UpdateApplyTask(false);
            return;
        } catch (...) {
            tfw::Log::Info("TovraService.OnStart", std::current_exception());
            Sleep(1000);
        }
    }
}

void TovraService::OnLoad(tfw::InputStream& in) {
    // The block is read even without a shop, because the lineup's block comes after it in the
    // stream.
    const tfw::ByteArray shop = ReadBlock(in);
    if (billing_ != nullptr) billing_->Load(shop);
    const tfw::ByteArray counts = ReadBlock(in);
    if (!counts.IsNull()) lineup_->Load(counts);
}

void TovraService::OnWrite(tfw::OutputStream& out) {
    WriteBlock(out, billing_ != nullptr ? billing_->Write() : tfw::ByteArray());
    WriteBlock(out, lineup_->Write());
}

void TovraService::OnNewGame(bool take) {
    if (billing_ != nullptr) billing_->NewGame(take ? 1 : 0);
}

void TovraService::OnLoadGame(tfw::InputStream& in) {
    // Read in any case, so that whatever follows in the stream starts at the right place.
    const tfw::ByteArray block = ReadBlock(in);
    if (billing_ != nullptr) billing_->LoadGame(block);
}

void TovraService::OnWriteGame(tfw::OutputStream& out) {
    WriteBlock(out, billing_ != nullptr ? billing_->WriteGame() : tfw::ByteArray());
}

void TovraService::Connected(const tfw::String& cgi, const tfw::ByteArray& send, bool split) {
    TovraBase::Connected(cgi, send, split);
    if (!IsLogin() || billing_ == nullptr) return;
    // The request itself is already done, so a failed purchase report must not reach its caller as
    // an error.
    try {
        billing_->ConnectRegistMarketPurchase();
    } catch (...) {
        // Sent again after the next request.
    }
}

void TovraService::Save() {
    apdat_->SaveSystem();
}

void TovraService::SaveAll() {
    // Without a game save only the system data is written.
    if (apdat_->HasGameSave()) {
        apdat_->SaveGame(true);
        apdat_->SaveGame(false);
    }
    apdat_->SaveSystem();
}

}  // namespace game
