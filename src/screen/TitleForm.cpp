// The title screen's life cycle, its menu and slot chooser, and the ways into a game.
#include "screen/TitleForm.h"

#include <string>

#include "app/Canvas.h"
#include "app/IApplication.h"
#include "core/Exception.h"
#include "core/Log.h"
#include "core/RecordStore.h"
#include "core/Storage.h"
#include "gamedata/ActChara.h"
#include "gamedata/GameTables.h"
#include "host/Engine.h"
#include "resources/ResourceManager.h"
#include "resources/Seb.h"
#include "resources/SoundPlayer.h"
#include "screen/BootForm.h"
#include "screen/GameView.h"
#include "screen/LanguageForm.h"
#include "screen/RankForm.h"
#include "screen/SpForm.h"
#include "services/Config.h"
#include "services/Dialog.h"
#include "shell/AppData.h"
#include "shell/AppDataSave.h"
#include "shell/FormManager.h"
#include "shell/Main.h"
#include "store/UserData.h"
#include "windows/SubForm.h"

namespace game {

using tfw::Canvas;
using tfw::String;

std::array<int32_t, 2> TitleForm::GameSize() {
    if (const GameView* view = GameView::Existing()) {
        if (view->GetGameWidth() > 0 && view->GetGameHeight() > 0) return {view->GetGameWidth(), view->GetGameHeight()};
    }
    if (tfw::IApplication* app = tfw::IApplication::GetCurrentApp()) {
        const std::array<int32_t, 2>& v = app->GetViewport();
        if (v[0] > 0 && v[1] > 0) return v;
    }
    return {240, 280};
}

TitleForm::TitleForm() : MyFormBase(AppDataConstants::FORMID_TITLE) {}

TitleForm::~TitleForm() = default;

bool TitleForm::Init() {
    MyFormBase::Init();
    udat_ = UserData::GetInstance();
    // The lookups of the loaded tables, the display person and machines, made afresh.
    udat_->Setting();
    udat_->Setting();
    canvas_->SetBackground(static_cast<int32_t>(0xFFFFFFFFu));
    canvas_->DecideKeyState();
    ChangeState(STATE_MENU);
    selMenu_ = 0;
    // The title lets its pack go when it is left; a player back from a game gets it read again.
    if (!resTitle_) LoadTitlePack();
    if (!apdat_->sysSave_) apdat_->InitSystemSaveData();
    const std::vector<int32_t>& sys = *apdat_->sysSave_->ints;
    selectSave_ = sys.at(AppData::SYSSAVEI_CURRENT_SAVE) == 1 ? 1 : 0;
    selectSaveType_ = 1;
    // The stored levels hold from the first sound on: the player is made here when the engine
    // runs (otherwise only by the first sound, after these levels were set).
    tfw::SoundPlayer* player = tfw::SoundPlayer::Peek();
    if (player == nullptr && host::Engine::Current() != nullptr) player = &tfw::SoundPlayer::GetInstance();
    if (player != nullptr) {
        const int32_t bgm = sys.at(AppData::SYSSAVEI_BGM_LEVEL);
        const int32_t se = sys.at(AppData::SYSSAVEI_SE_LEVEL);
        player->SetVolume(0, bgm * 51);
        player->SetMute(0, bgm == 0);
        player->SetVolume(1, se * 51);
        player->SetMute(1, se == 0);
        player->ReflectVolumeAndMute();
    }
    apdat_->PlayBgm(AppData::RESSOUND_SND_BGM_TITLE);
    // The fixed objects: seven machines and the glass panel; the walkers keep their rows.
    static constexpr std::array<int32_t, 7> kMachineX{2, 25, 48, 71, 171, 194, 217};
    for (size_t i = 0; i < kMachineX.size(); ++i) {
        ta_data[i] = {1, TITLE_TYPE_GAMEMACHINE, 0, kMachineX[i], 178, 0, 0};
    }
    ta_data[7] = {1, TITLE_TYPE_GLASS, 0, 0, 190, 0, 0};
    ChooseAppearGuests();
    light_ = {0, 0, 0};
    ChangeLightType();
    canvas_->SetLinearFilterEnable(false);
    return true;
}

void TitleForm::LoadTitlePack() {
    try {
        const tfw::ByteArray bytes = tfw::RecordStore::ReadRecord(AppData::RS_RESOURCE, AppData::RSRES_TITLE);
        if (bytes.IsNull() || bytes.Length() == 0) return;
        auto pack = std::make_unique<tfw::ResourceManager>();
        pack->Load(bytes, 3);
        resTitle_ = std::move(pack);
    } catch (...) {
        // The title draws without its pictures; the menu and the slots still work.
        tfw::Log::Info(std::current_exception());
    }
}

bool TitleForm::Finish() {
    if (resTitle_) resTitle_->Dispose();
    resTitle_.reset();
    return true;
}

void TitleForm::ChangeState(int32_t state) {
    const std::vector<String>& labels = AppData::softLabels_();
    const std::array<int32_t, 2>& s = softLabels_.at(static_cast<size_t>(state));
    SetSoftLabel(labels.at(static_cast<size_t>(s[0])), labels.at(static_cast<size_t>(s[1])), String(), String());
    state_ = state;
}

bool TitleForm::Update() {
    MyFormBase::Update();
    frame_ = Advance(frame_);
    if (titleFrame_ < 2147483646) ++titleFrame_;
    Update_light();
    if (newGame_form) {
        const int32_t result = newGame_form->result_;
        newGame_form.reset();
        if (result == 1) {
            NewGame();
            return true;
        }
    }
    Update_titleAnime();
    if (canvas_->CheckKeyState(Canvas::KEY_POUND)) {
        // The count goes on while the key stays held, so the screen opens once a hold.
        if (POUND_PRESS_CNT < 2147483646) ++POUND_PRESS_CNT;
        if (POUND_PRESS_CNT == POUND_HOLD_FRAMES + 1) {
            tfw::FormBase::Push(std::make_shared<SpForm>());
            return true;
        }
    } else {
        POUND_PRESS_CNT = 0;
    }
    if (apdat_->resCom_ && AppData::RESCOM_SEB_FINGER_L < static_cast<int32_t>(apdat_->resCom_->seb.size())) {
        if (tfw::Seb* finger = apdat_->resCom_->seb[AppData::RESCOM_SEB_FINGER_L].get()) finger->Frame();
    }
    if (state_ == STATE_SAVESLOT) {
        UpdateSaveSlot();
    } else {
        UpdateMenu();
    }
    return true;
}

void TitleForm::UpdateSaveSlot() {
    if (canvas_->CheckKeyRepeat(Canvas::KEY_LEFT)) selectSave_ = (selectSave_ + 1) % 2;
    if (canvas_->CheckKeyRepeat(Canvas::KEY_RIGHT)) selectSave_ = (selectSave_ + 3) % 2;
    if (canvas_->CheckKeyRepeat(Canvas::KEY_UP)) selectSaveType_ = (selectSaveType_ + 1) % 2;
    if (canvas_->CheckKeyRepeat(Canvas::KEY_DOWN)) selectSaveType_ = (selectSaveType_ + 3) % 2;
    if (selectSaveType_ == 0 && apdat_->SlotDate(selectSave_, true) == -1) selectSaveType_ = 1;
    if (dialog_) {
        auto* menu = dynamic_cast<SubForm*>(dialog_.get());
        const int32_t id = menu != nullptr ? menu->dialogId_ : -1;
        const int32_t result = menu != nullptr ? menu->result_ : -1;
        dialog_.reset();
        if (id == DIALOG_SAVEMENU) {
            if (result == 2) {
                DeleteSave();
            } else if (result == 1) {
                Proc_gameStartSetting();
            } else if (result == 0) {
                ContinueGame();
            }
        }
        return;
    }
    if (canvas_->CheckKeyPulse(Canvas::KEY_SELECT)) {
        if (ChosenDate() == -1) {
            Proc_gameStartSetting();
        } else if (selectSaveType_ == 1) {
            auto menu = std::make_shared<SubForm>(SubForm::TYPE_SAVE_MENU, 136, GameHeight());
            menu->value1_ = selectSave_;
            menu->dialogId_ = DIALOG_SAVEMENU;
            dialog_ = menu;
            tfw::FormBase::Push(menu);
        } else {
            ContinueGame();
        }
        return;
    }
    if (apdat_->IsPushSoftLabel(AppData::SOFT_MODORU, 0)) ChangeState(STATE_MENU);
}

void TitleForm::UpdateMenu() {
    if (canvas_->CheckKeyRepeat(Canvas::KEY_LEFT) || canvas_->CheckKeyRepeat(Canvas::KEY_UP))
        selMenu_ = (selMenu_ + 1) % 2;
    if (canvas_->CheckKeyRepeat(Canvas::KEY_RIGHT) || canvas_->CheckKeyRepeat(Canvas::KEY_DOWN))
        selMenu_ = (selMenu_ + 3) % 2;
    if (apdat_->IsPushSoftLabel(AppData::SOFT_SITE, 0)) Canvas::OpenBrowser(tfw::Config::URL_SITE);
    if (canvas_->CheckKeyPulse(Canvas::KEY_SELECT)) {
        if (selMenu_ == MENU_START) {
            ChangeState(STATE_SAVESLOT);
        } else {
            tfw::FormBase::Push(std::make_shared<RankForm>());
        }
    }
}

int32_t TitleForm::ChosenDate() const {
    return apdat_->SlotDate(selectSave_, selectSaveType_ == 0);
}

void TitleForm::Proc_gameStartSetting() {
    // The battle characters start afresh and take what a finished game handed on, so that the
    // new-game window offers the ones the player may pick; a carry-over that fails is only logged.
    if (RowList<ActChara>* rows = GameTables::Current().actChara_)
        for (auto& row : *rows)
            if (row) row->NewGame();
    try {
        UserData::GetInstance()->ReflectContinueGameData();
    } catch (...) {
        tfw::Log::Info(std::current_exception());
    }
    newGame_form = std::make_shared<SubForm>(SubForm::TYPE_NEWGAME);
    tfw::FormBase::Push(newGame_form);
}

void TitleForm::NewGame() {
    try {
        apdat_->NewGame(selectSave_, newGameName_);
        formMan_->ChangeCurrentForm(apdat_->frmGame_, false);
    } catch (...) {
        apdat_->save_.reset();
        if (tfw::Config::PRINT) tfw::Log::Info(std::current_exception());
        Notice(String(u"ゲーム開始に失敗しました"));
    }
}

void TitleForm::ContinueGame() {
    if (ChosenDate() == -1) {
        Notice(String(u"セーブデータがありません"));
        return;
    }
    try {
        canvas_->SetSoftLabel(String(""), String(""), String(""), String(""));
        canvas_->UpdateSoftLabel();
        const GameLoadStatus loaded = apdat_->LoadGame(selectSave_, selectSaveType_ == 0);
        if (!loaded) throw tfw::IOException(String::FromUtf8(loaded.error));
        formMan_->ChangeCurrentForm(apdat_->frmGame_, false);
    } catch (...) {
        // A failed load changed nothing: the game that was running (none at the title) stays.
        if (tfw::Config::PRINT) tfw::Log::Info(std::current_exception());
        ChangeState(state_);
        Notice(String(u"ロードに失敗しました"));
    }
}

void TitleForm::DeleteSave() {
    // Both records of the slot go, not only the stamps: a deleted save must not live on in the
    // record folder (the support screen sends every record it finds).
    for (const bool autosave : {false, true}) {
        const int32_t record = selectSave_ + (autosave ? AppData::RSSYS_AUTO1 : AppData::RSSYS_SAVE1);
        try {
            if (std::unique_ptr<tfw::Storage> records = tfw::Storage::Open(tfw::Storage::kRecords, true))
                records->Delete(tfw::RecordStore::RecordName(AppData::RS_SYSTEM, record));
        } catch (...) {
            tfw::Log::Info(std::current_exception());
        }
        apdat_->ClearSlotStamp(selectSave_, autosave);
    }
    apdat_->SaveSystem();
    selectSaveType_ = 1;
}

void TitleForm::LanguageChanged() {
    formMan_->ChangeCurrentForm(apdat_->frmBoot_, false);
}

void TitleForm::Notice(const String& text) {
    // The window system's dialog when there is one (kept in dialog_, which the slot chooser then
    // forgets unread), else the device's own.
    MyFormBase::Push(LT(text), String());
    if (dialog_) return;
    tfw::ui::Dialog dialog(0, LT(String(u"メッセージ")));
    dialog.SetText(LT(text));
    dialog.Show();
}

bool TitleForm::OnTouchEvent(const tfw::surface::TouchEvent& e) {
    return LanguageForm::OnTouchEvent(&e);
}

int32_t TitleForm::GetTouchValue(int32_t /*type*/, int32_t /*index*/) {
    return 0;
}

void TitleForm::SetTouchValue(int32_t type, int32_t value) {
    const int32_t kind = static_cast<int32_t>(static_cast<uint32_t>(type) & 0xFFFF0000u);
    if (kind == TOUCH_SAVEROW) {
        selectSaveType_ = value;
    } else if (kind == TOUCH_MENU) {
        selMenu_ = value;
    } else {
        MyFormBase::SetTouchValue(type, value);
    }
}

String TitleForm::ToString() const {
    return String(("TitleForm:" + std::to_string(state_)).c_str());
}

}  // namespace game
