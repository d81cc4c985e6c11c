/*
 * Passes the game screen's requests on to the object that owns the answer: AppData for scripts and
 * events, the running match, or the store's UserData. Each owner is looked up anew at every call
 * and may be absent; the call then does nothing, answers false or 0, or, for the event flags,
 * falls back to the base class. Failures take one path through ReportFailure, which logs first and
 * so leaves a trace even without AppData.
 */
#include "screen/AppDataGameServices.h"

#include "gamedata/GuestData.h"
#include "gamedata/RankUpTerm.h"
#include "gamedata/TMData.h"
#include "core/Exception.h"
#include "core/Log.h"
#include "shell/AppData.h"
#include "shell/MyFormBase.h"
#include "store/UserData.h"
#include "tournament/TournamentManager.h"

namespace game {

namespace {
// An AppData without a save counts as no game, because the script calls below read the store name
// through app->save_ with no check of their own.
AppData* Game() {
    AppData* app = AppData::Peek();
    return app != nullptr && app->save_ ? app : nullptr;
}
}  // namespace

void AppDataGameServices::ExecEvent(int32_t id, const tfw::String& text) {
    if (AppData* app = Game()) app->ExecEvent(id, text, nullptr);
}

bool AppDataGameServices::CheckAlreadyEvent(int32_t id) const {
    const AppData* app = AppData::Peek();
    return app != nullptr && app->CheckAlreadyEvent(id);
}

void AppDataGameServices::ExecuteGuestAppear(const GuestData& guest) {
    AppData* app = Game();
    if (app == nullptr) return;
    app->ExecuteScript(&guest.execsScript_appear, true, app->save_->strs->at(AppData::SAVES_NAME),
                       static_cast<const std::vector<int32_t>*>(nullptr), 0);
}

bool AppDataGameServices::CheckTournamentAppear(const TMData& tm) {
    const AppData* app = Game();
    return app != nullptr && app->CheckTermScript(tm.termsScript_appear);
}

void AppDataGameServices::ExecuteTournamentAppear(const TMData& tm) {
    AppData* app = Game();
    if (app == nullptr) return;
    app->ExecuteScript(&tm.execsScript_appear_, true, app->save_->strs->at(AppData::SAVES_NAME),
                       static_cast<const std::vector<int32_t>*>(nullptr), 0);
}

bool AppDataGameServices::MatchStep() {
    // No match was ever made: none can be running.
    TournamentManager* match = TournamentManager::Existing();
    if (match == nullptr || match->state_ == TournamentManager::STATE_NONE) return false;
    match->Update();
    // The state is read again because Update may have ended the match; the pass that ends it
    // therefore already answers false.
    return match->state_ != TournamentManager::STATE_NONE;
}

void AppDataGameServices::StopMatch() {
    if (TournamentManager* match = TournamentManager::Existing())
        match->ChangeState(TournamentManager::STATE_NONE);
}

int32_t AppDataGameServices::StorePopular() {
    UserData* store = UserData::Existing();
    return store != nullptr ? store->GetStorePopular() : 0;
}

bool AppDataGameServices::RankUpOk() {
    UserData* store = UserData::Existing();
    return store != nullptr && RankUpTerm::ChRankUpTerm(store->nowRank_);
}

void AppDataGameServices::SetContinueGameData() {
    UserData* store = UserData::Existing();
    if (store == nullptr) return;
    try {
        store->SetContinueGameData();
    } catch (const tfw::Exception& e) {
        // Only a tfw::Exception stops here; an exception of another type goes on to the caller.
        ReportFailure(tfw::String::FromUtf8(std::string("carry-over: ") + e.what()), tfw::String());
    }
}

// Reads and writes choose their place by the same test, so a bit set while no store exists is
// found again only as long as there is none.
bool AppDataGameServices::ChEventFlg(int32_t bit) const {
    const UserData* store = UserData::Existing();
    return store != nullptr ? store->ChEventFlg(bit) : GameFormServices::ChEventFlg(bit);
}

void AppDataGameServices::OnEventFlg(int32_t bit) {
    if (UserData* store = UserData::Existing())
        store->OnEventFlg(bit);
    else
        GameFormServices::OnEventFlg(bit);
}

void AppDataGameServices::ReportFailure(const tfw::String& text, const tfw::String& detail) {
    tfw::Log::Info(text);
    AppData* app = AppData::Peek();
    if (app == nullptr) return;
    // The log keeps it even when the system save cannot be written now (the same full or
    // read-only folder): the next save that works takes it along.
    if (const SaveStatus status =
            app->AppendErrorLog(detail.IsNull() ? text : detail, tfw::String(u"GameForm"));
        !status)
        tfw::Log::Info(tfw::String::FromUtf8("the error log was not written: " + status.error));
    // The player sees only the text; the detail goes to the error log alone, and a null detail is
    // replaced there by the text.
    if (app->frmGame_) app->frmGame_->Push(text);
}

}  // namespace game
