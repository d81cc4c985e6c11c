/*
 * Keeps the shared offerwall wrapper and the reward resources, and pushes the two kinds of form
 * onto the form stack. The static openers first look for a usable form of the same kind, so
 * requests do not pile up. Init then branches on the kind, and Finish releases the reward
 * resources.
 */
#include "screen/TapjoyForm.h"

#include <exception>

#include "core/Config.h"
#include "core/Log.h"
#include "core/Storage.h"
#include "resources/ResourceManager.h"
#include "shell/FormManager.h"

namespace game {

namespace {
std::unique_ptr<MyTapjoy> g_tapjoy;
// Filled by a notice's Init and emptied by Finish, so a pointer from ResBilling must not be kept
// past the form's end.
std::unique_ptr<tfw::ResourceManager> g_resBilling;
}  // namespace

MyTapjoy* MyTapjoy::GetInstance() {
    if (!g_tapjoy) g_tapjoy = std::make_unique<MyTapjoy>(tfw::Config::TAPJOY_SDK_KEY, OFFEREALL_NAME, true);
    return g_tapjoy.get();
}

void MyTapjoy::ResetForTest() {
    g_tapjoy.reset();
}

TapjoyForm::TapjoyForm(int32_t type) : MyFormBase(FORMID_TAPJOY), type_(type) {}

TapjoyForm::~TapjoyForm() = default;

tfw::ResourceManager* TapjoyForm::ResBilling() {
    return g_resBilling.get();
}

bool TapjoyForm::OnStack(int32_t type) {
    FormManager* fm = FormManager::GetInstance();
    for (int32_t i = 0; i < fm->GetFormsNum(); ++i) {
        auto* form = dynamic_cast<TapjoyForm*>(fm->GetForm(i).get());
        // A form of the right kind that the manager no longer finds usable does not block a new
        // one.
        if (form != nullptr && form->type_ == type && fm->CheckUsable(form)) return true;
    }
    return false;
}

bool TapjoyForm::AcquireBalance() {
    if (MyTapjoy::GetInstance()->GetBalance() < 1 || OnStack(TYPE_GET_TAP_JOY)) return false;
    FormManager::GetInstance()->Push(std::make_shared<TapjoyForm>(TYPE_GET_TAP_JOY));
    return true;
}

void TapjoyForm::ShowOfferwall() {
    MyTapjoy::GetInstance();
    if (!OnStack(TYPE_OFFERWALL)) FormManager::GetInstance()->Push(std::make_shared<TapjoyForm>(TYPE_OFFERWALL));
}

bool TapjoyForm::Init() {
    MyFormBase::Init();
    tapjoy_ = MyTapjoy::GetInstance();
    if (type_ == TYPE_OFFERWALL) {
        // The offerwall returns before the balance is read, so Balance() stays 0 for this kind.
        tapjoy_->SetOfferState(tfw::Tapjoy::OfferState::Failed);
        return true;
    }
    balance_ = tapjoy_->GetBalance();
    // The balance is read afresh here, so a notice whose balance is gone by now removes itself.
    if (balance_ < 1) {
        Pop();
        return true;
    }
    try {
        const tfw::ByteArray pack = tfw::Storage::Read(tfw::Storage::kAssets, false, "billing.dat");
        if (!pack.IsNull()) {
            auto res = std::make_unique<tfw::ResourceManager>();
            res->Load(pack, 0);
            // The shared pointer is replaced only after Load succeeds; if loading throws, the
            // error is logged and the form still opens.
            g_resBilling = std::move(res);
        }
    } catch (...) {
        tfw::Log::Info("TapjoyForm billing.dat", std::current_exception());
    }
    return true;
}

bool TapjoyForm::Finish() {
    MyFormBase::Finish();
    g_resBilling.reset();
    return true;
}

}  // namespace game
