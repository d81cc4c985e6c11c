// Creation and set-up of the global state, and its small operations on forms, keys and texts.
#include "shell/AppData.h"

#include <cstdio>
#include <cstdlib>

#include "app/Canvas.h"
#include "cloud/ZandelForZevode.h"
#include "app/FormManagerBase.h"
#include "app/IApplication.h"
#include "core/AssetReader.h"
#include "core/Encrypter.h"
#include "core/Exception.h"
#include "core/Log.h"
#include "core/RecordStore.h"
#include "core/Storage.h"
#include "gamedata/ActChara.h"
#include "gamedata/ActData.h"
#include "gamedata/ActivityData.h"
#include "gamedata/AttackData.h"
#include "gamedata/BaseGameData.h"
#include "gamedata/EventData.h"
#include "gamedata/GameTables.h"
#include "gamedata/GenerationData.h"
#include "gamedata/GuestData.h"
#include "gamedata/HscData.h"
#include "gamedata/ItemData.h"
#include "gamedata/MapchipData.h"
#include "gamedata/RankUpTerm.h"
#include "gamedata/SpCornerData.h"
#include "gamedata/TMBonusData.h"
#include "gamedata/TMData.h"
#include "localisation/Language.h"
#include "resources/ResourceManager.h"
#include "services/Config.h"
#include "shell/FormManager.h"
#include "shell/GameSeed.h"
#include "shell/Main.h"
#include "shell/MyConfig.h"
#include "shell/ShellHooks.h"
#include "shell/SubFormBase.h"
#include "store/DelayEvent.h"
#include "store/StoreApp.h"

namespace game {

using tfw::String;

std::unique_ptr<AppData> AppData::instance_;
tfw::Canvas* AppData::canvas_ = nullptr;
std::vector<String> AppData::talks_;
int32_t AppData::currentSaveSlot_ = 0;
bool AppData::smallFlag = false;

namespace {

// The store's view of the global state: its game save, its system save and its money operations,
// answered by the instance there is (none after a reset).
class StoreView final : public StoreApp {
public:
    tfw::Property* GameSave() override {
        AppData* app = AppData::Peek();
        return app != nullptr && app->save_ ? &*app->save_ : nullptr;
    }
    tfw::Property* SystemSave() override {
        AppData* app = AppData::Peek();
        return app != nullptr && app->sysSave_ ? &*app->sysSave_ : nullptr;
    }
    void AddMoney(int32_t add, int32_t recordId) override {
        if (AppData* app = AppData::Peek()) app->AddMoney(add, recordId);
    }
    void SubMoney(int32_t sub, int32_t recordId) override {
        if (AppData* app = AppData::Peek()) app->SubMoney(sub, recordId);
    }
    bool SaveSystem(std::string& error) override {
        AppData* app = AppData::Peek();
        if (app == nullptr) {
            error = "no global state";
            return false;
        }
        const SaveStatus status = app->SaveSystem();
        error = status.error;
        return status.ok;
    }
    tfw::Seb* CommonSeb(int32_t set) override {
        AppData* app = AppData::Peek();
        if (app == nullptr || !app->resCom_ || set < 0 || static_cast<size_t>(set) >= app->resCom_->seb.size())
            return nullptr;
        return app->resCom_->seb[static_cast<size_t>(set)].get();
    }
};

// The first call's work, out of line: the usual answer is then one load, with no set-up for the
// making inlined around it.
[[gnu::noinline]] AppData* MakeInstance(std::unique_ptr<AppData>& instance) {
    // Stored before Init, so what Init calls finds this instance instead of making another.
    instance = std::make_unique<AppData>();
    static StoreView storeView;
    StoreApp::Install(&storeView);
    instance->Init();
    return instance.get();
}

}  // namespace

AppData* AppData::GetInstance() {
    if (AppData* made = instance_.get()) return made;
    return MakeInstance(instance_);
}

void AppData::ResetForTest() {
    // The rows' look-ups point into the instance's tables: unbind them first.
    GameTables::Bind(GameTables{});
    instance_.reset();
    canvas_ = nullptr;
    udat_ = nullptr;
    talks_.clear();
    currentSaveSlot_ = 0;
    EFPY_HEART.clear();
    smallFlag = false;
    SetFirebarEnd(0);
    random().SetSeed(GameSeed::ForStream(GameSeed::kAppDataStream));
}

AppData::AppData() : gameObjects_(ZLIST_END), ICON_EP_LEN{17, 25, 24, 25} {
    for (auto& list : gameObjects_)
        for (auto& entry : list)
            entry.fill(0);
}

AppData::~AppData() = default;

void AppData::Init() {
    // 1. The store state registers its money book itself when it is made.
    canvas_ = tfw::Canvas::GetInstance();
    // 2-3.
    platform_ = tfw::Config::GetPlatform();
    tfw::Config::Init(tfw::IApplication::GetProperty("MIDlet-Jar-URL"));
    // 4-5.
    InitRecordStorage();
    tfw::RecordStore::SetResourceFiles(RSFILENAMESS()[RS_RESOURCE]);
    // 6.
    tfw::Storage::Setup(2, 8, String("tovrahaus/") + tfw::Config::APPLI_NAME);
    // 7-8. The key comes from the build's setting (the content builder scrambles with the same).
    tfw::Encrypter::SetEncryptionKey(MyConfig::RecordKey());
    tfw::AssetReader::SetSecurity({}, true);
    // 9-10. The surfaces, the three main forms and their windows come from the screen layer.
    if (ShellHooks::MakeForms) ShellHooks::MakeForms(*this);
}

void AppData::InitRecordStorage() {
    try {
        if (!tfw::RecordStore::Setup()) {
            tfw::RecordStore::CreateRecordStore();
            online::ZandelForZevode::IsCreateRecordStoreOK = true;
        }
    } catch (...) {
        // Without record storage nothing can be saved: the first frame reports it through the
        // frame's failure path instead of letting the game run as if it had worked.
        tfw::Log::Info(std::current_exception());
        Main::ReportStartupFailure(std::current_exception());
    }
}

bool AppData::Push(std::shared_ptr<tfw::FormBase> form) {
    FormManager* fm = FormManager::GetInstance();
    std::shared_ptr<tfw::FormBase> current = fm->GetCurrentForm();
    fm->Push(current.get(), std::move(form));
    return true;
}

bool AppData::IsTopForm(const tfw::FormBase* form) const {
    return form != nullptr && FormManager::GetInstance()->GetTopForm().get() == form;
}

void AppData::DrawWindow(tfw::ui::Graphics* g, int32_t width, int32_t height, int32_t top, const String& title,
                         int32_t yOffset) {
    if (g != nullptr && ShellHooks::DrawWindow) ShellHooks::DrawWindow(*g, width, height, top, title, yOffset);
}

void AppData::DrawBox(tfw::ui::Graphics* g, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t style) {
    if (g != nullptr && ShellHooks::DrawBox) ShellHooks::DrawBox(*g, x1, y1, x2, y2, style);
}

bool AppData::RemoveAllMenuForms() {
    FormManager* fm = FormManager::GetInstance();
    for (int32_t i = fm->GetFormsNum() - 1; i >= 0; --i) {
        std::shared_ptr<tfw::FormBase> form = fm->GetForm(i);
        if (!form || form->GetId() != FORMID_SUB) continue;
        auto* window = dynamic_cast<SubFormBase*>(form.get());
        if (window != nullptr && IsMenuType(window->type_)) fm->Pop(form.get());
    }
    return true;
}

bool AppData::IsPushSoftLabel(int32_t softlabel, int32_t key) {
    tfw::Canvas* canvas = canvas_ != nullptr ? canvas_ : tfw::Canvas::GetInstance();
    using C = tfw::Canvas;
    // Most passes have no pulse of either soft key: only `key` can answer then, and a label the
    // table has (every named one) is not looked up.
    if (!canvas->HasKeyPulse(C::KEY_SOFT1 | C::KEY_SOFT2) && softlabel >= 0 && softlabel <= SOFT_MOVE) {
#ifndef NDEBUG
        if (softLabels_().size() <= static_cast<size_t>(SOFT_MOVE)) {
            std::fprintf(stderr, "soft labels: the table ends before the last named label\n");
            std::abort();
        }
#endif
        return canvas->CheckKeyPulse(key);
    }
    const String& label = softLabels_().at(static_cast<size_t>(softlabel));
    // A shown label is compared only under a pulse of its key; the pulse is still taken only when
    // the label matches.
    if (canvas->HasKeyPulse(C::KEY_SOFT1) && canvas->GetSoftLabelL() == label &&
        canvas->CheckKeyPulse(C::KEY_SOFT1))
        return true;
    if (canvas->CheckKeyPulse(key)) return true;
    return canvas->HasKeyPulse(C::KEY_SOFT2) && canvas->GetSoftLabelR() == label &&
           canvas->CheckKeyPulse(C::KEY_SOFT2);
}

void AppData::PlayJingle(int32_t jingle) {
    if (MyConfig::DEBUG_SOUND_STOP) return;
    Main::SetJingle(SoundAt(jingle), 20);
    PlaySe(jingle);
}

bool AppData::En() {
    return tfw::Language::English();
}

String AppData::GetHttpErrorText() {
    // The web client of the online layer is not part of this program yet: it has no error.
    return tfw::Language::LT(u"通信を許可し電波状況\nを確認して下さい", String(u""));
}

}  // namespace game
