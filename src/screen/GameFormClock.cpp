// The game clock: 27 units a pass in the main state, a week of 10,800 units, four weeks a
// month, twelve months a year, and what happens when each ends.

#include <algorithm>
#include <exception>

#include "core/Exception.h"
#include "core/Finally.h"
#include "core/Log.h"
#include "gamedata/ActivityData.h"
#include "gamedata/BaseGameData.h"
#include "gamedata/GameData.h"
#include "gamedata/GameTables.h"
#include "gamedata/GameUtil.h"
#include "gamedata/GuestData.h"
#include "gamedata/ItemData.h"
#include "gamedata/TMData.h"
#include "screen/GameForm.h"
#include "screen/GameFormSaveWriter.h"
#include "shell/AppData.h"
#include "store/GameMachine.h"
#include "store/UserData.h"

namespace game {

using tfw::String;

// Takes the month counted from 0, as the save holds it: 2 to 4 are March to May and give 0. The
// last return takes 11, 0 and 1, which wrap around the year's end, and also any value out of
// range.
int32_t GameForm::GetSeason(int32_t month) {
    if (month >= 2 && month <= 4) return 0;
    if (month >= 5 && month <= 7) return 1;
    if (month >= 8 && month <= 10) return 2;
    return 3;
}

// Gives 255, fully opaque, while there is no save to read. The week is clamped to 0 to 3 before
// the lookup, so an odd stored week cannot make at() throw.
int32_t GameForm::GetWeatherAlpha() const {
    AppData* ad = AppData::Peek();
    if (ad == nullptr || !ad->save_ || !ad->save_->ints) return 255;
    const int32_t week = ad->save_->ints->at(AppData::SAVEI_WEEK);
    return WEATHERALPHA_WEEK.at(static_cast<size_t>(std::clamp(week, 0, 3)));
}

// Adds the units, saves if the month is about to end, carries the overflow into week, month and
// year, and only then calls the end handlers. These therefore read the new date. The old date is
// kept in locals to tell which handlers are due.
void GameForm::ProgressTime(int32_t units) {
    std::vector<int32_t>& si = SaveInts();
    const int32_t year = si.at(AppData::SAVEI_YEAR);
    const int32_t month = si.at(AppData::SAVEI_MONTH);
    const int32_t week = si.at(AppData::SAVEI_WEEK);
    // The time before this pass must be kept before the units are added; the autosave below writes
    // it back for the moment of saving.
    si.at(AppData::SAVEI_TIME_OLD) = si.at(AppData::SAVEI_TIME);
    si.at(AppData::SAVEI_TIME) += units;
    // Counts passes, not time units; MonthEnd sets it back to 0.
    if (udat_ != nullptr) ++udat_->monthCnt_;

    // The autosave holds the clock just before the month end, so a game loaded from it runs the
    // month end in its first pass. The clock comes back even when the writer throws, and the
    // month end goes on: a failing save must not stop (or repeat) the calendar.
    if (si.at(AppData::SAVEI_TIME) >= WEEK_TIME && si.at(AppData::SAVEI_WEEK) == 3 && saveWriter_ != nullptr) {
        // At 27 units a pass, week 3 goes from 10,773 to 10,800: the save gets 10,773 while 10,800
        // is held here and restored when the try block is left. It has to be read before the next
        // assignment overwrites it.
        const int32_t now = si.at(AppData::SAVEI_TIME);
        try {
            si.at(AppData::SAVEI_TIME) = si.at(AppData::SAVEI_TIME_OLD);
            tfw::Finally restore{[&] { si.at(AppData::SAVEI_TIME) = now; }};
            saveWriter_->SaveGame(true);
            // A successful save arms the report again, so a run of failing autosaves is shown to
            // the player once, while each failure is logged.
            autosaveFailureReported_ = false;
        } catch (const std::exception&) {
            tfw::Log::Info(String(u"autosave"), std::current_exception());
            if (!autosaveFailureReported_) {
                autosaveFailureReported_ = true;
                // The save window's own failure text; the exception itself is in the log above.
                const AppData* app = AppData::Peek();
                const int32_t step = app != nullptr ? app->saveLine_ : 0;
                Services().ReportFailure(AppData::SaveFailureText(std::current_exception(), step),
                                         tfw::DescribeException(std::current_exception()));
            }
        }
    }

    // The rest is carried over rather than dropped: 10,817 becomes one week and 17 units. The loop
    // also handles a step longer than a week, such as 25,000, which gives two weeks and 3,400.
    while (si.at(AppData::SAVEI_TIME) >= WEEK_TIME) {
        si.at(AppData::SAVEI_WEEK) += 1;
        si.at(AppData::SAVEI_TIME) -= WEEK_TIME;
        // Weeks run from 0 to 3 and months from 0 to 11, so reaching the count itself is what
        // wraps them.
        if (si.at(AppData::SAVEI_WEEK) >= AppData::WEEKDAY_NUM) {
            si.at(AppData::SAVEI_WEEK) = 0;
            si.at(AppData::SAVEI_MONTH) += 1;
            if (si.at(AppData::SAVEI_MONTH) >= 12) {
                si.at(AppData::SAVEI_MONTH) = 0;
                si.at(AppData::SAVEI_YEAR) += 1;
            }
        }
    }
    // Comparing with the date at entry runs each handler at most once a pass, even if the step
    // crossed several weeks. The order is year, month, week, and WeekEnd relies on MonthEnd having
    // run before it.
    if (si.at(AppData::SAVEI_YEAR) != year) YearEnd();
    if (si.at(AppData::SAVEI_MONTH) != month) MonthEnd();
    if (si.at(AppData::SAVEI_WEEK) != week) WeekEnd(si.at(AppData::SAVEI_WEEK));
    // These two run on every pass, after the date handlers, so an act state changed by WeekEnd is
    // already seen here.
    ChActLvUp();
    ActivitiesInPreparation();
}

namespace {

// The rows in preparation, in table order, kept while no row's act state moved and the row list
// stays: most passes have none and look at no row.
struct PreparingRows {
    uint64_t revision = 0;  ///< 0: nothing kept (revisions start at 1)
    // Kept only to be compared, to notice that the table was replaced; it is not read through.
    const void* rows = nullptr;
    size_t size = 0;
    // Indexes into the table, in rising order; the walk in ActivitiesInPreparation depends on that
    // order.
    std::vector<size_t> at;
};

// An empty slot in the table counts as not in preparation.
bool IsPreparing(const RowList<ActivityData>& rows, size_t i) {
    return rows[i] && rows[i]->actState_ == ActivityData::ACTSTATE_PRIPARE;
}

void FindPreparing(const RowList<ActivityData>& rows, std::vector<size_t>& at) {
    at.clear();
    for (size_t i = 0; i < rows.size(); ++i)
        if (IsPreparing(rows, i)) at.push_back(i);
}

}  // namespace

// Adds one count to each active row in preparation and finishes those that reach a rate of 100.
// The effect's root then decides what follows: a recruitment window, a store extension or the
// general finish window.
void GameForm::ActivitiesInPreparation() {
    auto* rows = GameTables::Current().activityData_;
    if (rows == nullptr) return;
    static PreparingRows kept;
    // The kept list is static and so shared by all forms. It is rebuilt if the revision, the
    // table's address or its size differs; the starting revision of 0 forces the first fill.
    if (kept.revision != ActivityData::actStateRevision_ || kept.rows != rows->data() ||
        kept.size != rows->size()) {
        FindPreparing(*rows, kept.at);
        kept.revision = ActivityData::actStateRevision_;
        kept.rows = rows->data();
        kept.size = rows->size();
    }
#ifndef NDEBUG
    // Debug builds search the whole table on each pass and compare. A state change made without
    // raising the revision throws here, while in a release build the kept list would stay
    // outdated.
    std::vector<size_t> now;
    FindPreparing(*rows, now);
    if (now != kept.at)
        throw tfw::InvalidOperationException(
            String(u"activities: a row's act state changed without ActivityData::NoteActStateChange"));
#endif
    GameFormServices& s = Services();
    // In table order as a walk over every row: while no act state moves the kept rows are those
    // in preparation; once one moved (a row finished), the rows after the last one looked at are
    // read as they are.
    size_t next = 0;
    size_t k = 0;
    while (true) {
        size_t i = next;
        // With rows 2, 5 and 9 kept, finishing row 2 moves the revision; the walk then goes on
        // from row 3 by reading the table, and so also meets a row that has just entered
        // preparation. The kept list is left as it is and rebuilt on the next pass.
        if (ActivityData::actStateRevision_ == kept.revision) {
            while (k < kept.at.size() && kept.at[k] < next)
                ++k;
            if (k == kept.at.size()) break;
            i = kept.at[k++];
        } else {
            while (i < rows->size() && !IsPreparing(*rows, i))
                ++i;
            if (i >= rows->size()) break;
        }
        // Set before the row is handled, since handling it may change act states; no row is
        // visited twice in a pass.
        next = i + 1;
        const auto& act = (*rows)[i];
        // The kept list ignores state_, so a row with state_ 0 can be in it; it is passed over
        // here without being counted.
        if (!act || act->state_ == 0 || act->actState_ != ActivityData::ACTSTATE_PRIPARE) continue;
        act->actStateCnt_ += 1;
        if (act->GetActivityProcessRate() < 100) continue;
        act->ChangeActState(ActivityData::ACTSTATE_FINISH);
        const int32_t root = act->effect_[0];
        // This kind ends quietly: no event, no window, no finish flag, and neither isAct_ nor
        // SetDataAfterSetUp is touched.
        if (root == ActivityData::EFFECTROOT_ELSE) continue;
        act->isAct_ = true;
        if (root == ActivityData::EFFECTROOT_CLERKRECRUIT) {
            const std::vector<GuestData*> clerks = GuestData::GetClerkList();
            // With no clerks to offer, only a log line is written. The activity still counts as
            // finished, and the flag and set-up below still run.
            if (!clerks.empty()) {
                s.ExecEvent(EVENT_CLERK_RECRUIT, String::FromUtf8(std::to_string(clerks.size())));
                GameWindowRequest recruit;
                recruit.type = TYPE_CLERK_INFO_RECRUIT;
                recruit.guests.assign(clerks.begin(), clerks.end());
                Push(recruit);
            } else {
                AppData::LogOut(String::FromUtf8("clerk recruitment: " + std::to_string(clerks.size()) + " clerks"));
            }
        } else if (root == ActivityData::EFFECTROOT_EXTENSION) {
            // extendNum_ is both the number of extensions done and the index of the next row. When
            // all rows are used up no extension starts, but the flag and set-up below still run.
            if (udat_ != nullptr && udat_->extendNum_ < static_cast<int32_t>(UserData::EXTEND_DATA.size())) {
                s.ExecEvent(EVENT_EXTENSION_START, StoreName());
                const auto& row = UserData::EXTEND_DATA.at(static_cast<size_t>(udat_->extendNum_));
                // Direction and distance are set before ChangeState, so they are in place when the
                // extension state begins.
                UserData::ch_extension_direct = row[0];
                UserData::ch_extension_dis = row[1];
                ChangeState(STATE_EXTENSION);
                udat_->extendNum_ += 1;
            }
        } else {
            s.ExecEvent(EVENT_ACTIVITY_FINISH, act->name_);
            GameWindowRequest done;
            done.type = TYPE_APLAN_TOP_FINISH;
            // A plain pointer into the table, which remains the owner; the row has to outlive the
            // window.
            done.activity = act.get();
            Push(done);
            if (!s.CheckAlreadyEvent(EVENT_ACTIVITY_FINISH_FIRST)) s.ExecEvent(EVENT_ACTIVITY_FINISH_FIRST, StoreName());
        }
        s.OnEventFlg(UserData::EVENTFLG_ACTIVITY_FINISH);
        act->SetDataAfterSetUp();
    }
}

// Called before MonthEnd in the same pass, so the upkeep charged at the turn of the year is taken
// after the records were reset.
void GameForm::YearEnd() {
    if (udat_ != nullptr) udat_->ResetYearRecords();
}

// Sees the date already moved on, so the ending comes on entering ENDING_MONTH, not on leaving it.
// The ending needs no user data; everything after the null test does.
void GameForm::MonthEnd() {
    GameFormServices& s = Services();
    AppData* ad = AppData::Peek();
    std::vector<int32_t>& si = SaveInts();
    if (si.at(AppData::SAVEI_MONTH) == ENDING_MONTH && si.at(AppData::SAVEI_YEAR) == ENDING_STORED_YEAR) {
        s.ExecEvent(EVENT_ENDING, String(u"15"));
        GameWindowRequest clear;
        clear.type = TYPE_CLEARPOINT;
        Push(clear);
        si.at(AppData::SAVEI_ENDING) = 1;
        if (ad != nullptr && ad->sysSave_ && ad->sysSave_->ints)
            ad->sysSave_->ints->at(AppData::SYSSAVEI_OPEN_HIGHSPEED) = 1;
        s.SetContinueGameData();
    }
    if (udat_ == nullptr) return;
    udat_->isTmJoin_exhibitionMatch_ = false;
    // ProgressTime has already counted this pass, so the new month's first pass ends at 0 and the
    // second makes it 1.
    udat_->monthCnt_ = 0;

    // Upkeep: money may go below 0 (the main state then starts its notice event).
    const auto& keep = udat_->upKeep_;
    // The first operand is widened so that the whole sum is done in 64 bits: three costs of
    // 1,000,000,000 would overflow 32. The sum is only for the popup; the money is taken in three
    // calls, each with its own record id.
    const int64_t total = int64_t{keep[0]} + keep[1] + keep[2];
    if (ad != nullptr) {
        ad->SubMoney(keep[UserData::UPKEEPIDX_CHARA], UserData::RECORD_ID_CLERK);
        ad->SubMoney(keep[UserData::UPKEEPIDX_GAMEMACHINE], UserData::RECORD_ID_GAMEMACHINE);
        ad->SubMoney(keep[UserData::UPKEEPIDX_ACTIVITY], UserData::RECORD_ID_ELSE);
    }
    popups_.AddPopupMessage(UserData::PUPID_KEEPCOST, MyFormBase::YEN(String(u"円"), total));

    // With nothing on the automatic stock list there is neither a charge nor a popup. The text's
    // two fields, pieces and total, are separated by a tab.
    if (udat_->creanItemAutoStockList_.Size() > 0) {
        const UserData::AutoStockBill bill = udat_->ChargeAutoStock();
        popups_.AddPopupMessage(UserData::PUPID_AUTOSTOCKCOST,
                                LT(u"<0>\t<1>円", String::FromUtf8(std::to_string(bill.pieces)) + String(u"\t") +
                                                       Comma(bill.total)));
    }

    for (int32_t i = 0; i < udat_->gameMachineList_.Size(); ++i) {
        const GameMachine* m = udat_->gameMachineList_.ElementAt(i);
        if (m != nullptr && m->GetBaseGameData().playHow_ == BaseGameData::PLAYHOW_UFO && m->IsCreanGameLackPrize()) {
            // One message stands for all machines short of prizes, so the search ends at the
            // first.
            popups_.AddPopupMessage(UserData::PUPID_CREAN_PRIZE0, String(u""));
            break;
        }
    }

    if (auto* tms = GameTables::Current().tmData_) {
        for (const auto& tm : *tms) {
            if (!tm || tm->state_ != TMData::STATE_UNFINDED || !s.CheckTournamentAppear(*tm)) continue;
            // The state moves on before the appearance is carried out, so the tournament no longer
            // matches the test above and is announced once.
            tm->ChangeState(TMData::STATE_FINDED);
            s.ExecuteTournamentAppear(*tm);
            popups_.AddPopupMessage(UserData::PUPID_ADD_RIVAL, tm->name_);
        }
    }

    if (s.RankUpOk()) {
        // The flag limits the event to the first time, while the popup returns at every month end
        // as long as RankUpOk holds.
        if (!s.ChEventFlg(UserData::EVENTFLG_RANKUP_OK)) {
            s.OnEventFlg(UserData::EVENTFLG_RANKUP_OK);
            s.ExecEvent(EVENT_RANKUP_OK, StoreName());
        }
        popups_.AddPopupMessage(UserData::PUPID_RANKUP_OK, String(u""));
    }

    int32_t all = 0, found = 0;
    if (const auto* rows = GameTables::Current().baseGameData_) {
        for (const auto& row : *rows) {
            if (!row || row->playInfo_ != BaseGameData::PLAYINFO_GAMEMACHINE) continue;
            ++all;
            if (row->state_ == BaseGameData::STATE_FINDED) ++found;
        }
    }
    // Each threshold is tested on its own, so a jump from 8 found to 26 brings both the 10 and the
    // 25 event in one month end; a popularity of 3,200 likewise brings those for 1,000 and 3,000.
    auto once = [&](int32_t id) {
        if (!s.CheckAlreadyEvent(id)) s.ExecEvent(id, StoreName());
    };
    if (found >= 10) once(EVENT_FOUND10);
    if (found >= 25) once(EVENT_FOUND25);
    if (found >= all) once(EVENT_FOUNDALL);

    const int32_t p = s.StorePopular();
    if (p >= 1000) once(EVENT_POPULAR1000);
    if (p >= 3000) once(EVENT_POPULAR3000);
    if (p >= 5000) once(EVENT_POPULAR5000);
    if (p >= 10000) once(EVENT_POPULAR10000);
}

// The argument is the week that begins, not the one that ended; 0 means that a new month has just
// started.
void GameForm::WeekEnd(int32_t week) {
    SetAllDraw();
    weekDrawCnt = 0;
    GameFormServices& s = Services();
    // Called for its effect, as the result is not used. For week 0 MonthEnd has already called it
    // in this pass, if there is user data.
    if (week != 0) s.StorePopular();
    if (week == 1) {
        const std::vector<int32_t>& si = SaveInts();
        // The save counts months and years from 0, the vacation tables from 1: stored month 7 is
        // compared as 8, and a term year of 2 is met from stored year 1 on.
        const int32_t shownMonth = si.at(AppData::SAVEI_MONTH) + 1;
        const int32_t shownYear = si.at(AppData::SAVEI_YEAR) + 1;
        for (size_t i = 0; i < UserData::MPLAN_VACATION_MONTH.size(); ++i) {
            if (UserData::MPLAN_VACATION_MONTH[i] != shownMonth || UserData::MPLAN_VACATION_MONTH_TERMYEAR[i] > shownYear)
                continue;
            // The position in the table picks the event, so reordering the vacation months would
            // change which event goes with which month.
            if (i == 0) {
                s.ExecEvent(EVENT_VACATION_AUG, StoreName());
            } else if (i == 1) {
                // The first vacation of this kind has its own event; once that has been seen, the
                // general one is used.
                const int32_t id = s.CheckAlreadyEvent(EVENT_VACATION_DEC1) ? EVENT_VACATION_DEC : EVENT_VACATION_DEC1;
                s.ExecEvent(id, StoreName());
            } else {
                s.ExecEvent(EVENT_VACATION_MAR, StoreName());
            }
            GameWindowRequest vacation;
            vacation.type = TYPE_VACATION_TOP;
            vacation.aboveScreen = true;
            Push(vacation);
            // At most one vacation is opened per week end, the first row that fits.
            break;
        }
    }
    if (udat_ != nullptr)
        for (int32_t i = 0; i < udat_->gameDataList_.Size(); ++i)
            if (GameData* title = udat_->gameDataList_.ElementAt(i)) title->weekDisCover_ += 1;
    if (s.ChEventFlg(UserData::EVENTFLG_MENU_RIVAL)) {
        if (auto* tms = GameTables::Current().tmData_) {
            for (const auto& tm : *tms) {
                if (!tm || tm->state_ != TMData::STATE_FINISH ||
                    (tm->type_ != TMData::TYPE_GENERAL && tm->type_ != TMData::TYPE_HUMANMATCH))
                    continue;
                // A finished match waits four week ends: the count goes 1, 2, 3, and the fourth
                // resets it and makes the match available again. A draw below 30 also raises
                // TM_REVENGENUM. Until the rival menu flag is set, the count stands still.
                tm->tm_[TMData::TM_PREPAREWEEK] += 1;
                if (tm->tm_[TMData::TM_PREPAREWEEK] < 4) continue;
                tm->tm_[TMData::TM_PREPAREWEEK] = 0;
                if (GameUtil::Random(100) < 30) tm->tm_[TMData::TM_REVENGENUM] += 1;
                tm->ChangeState(TMData::STATE_FINDED);
            }
        }
    }
    if (const auto* rows = GameTables::Current().guestData_) {
        for (const auto& g : *rows) {
            if (!g || g->state_ == 0 || g->tmInfo_.at(GuestData::TMINFOIDX_STATE) != GuestData::TMINFOSTATE_HOLIDAY)
                continue;
            g->tmInfo_.at(GuestData::TMINFOIDX_WEEKNUM) += 1;
            if (g->tmInfo_.at(GuestData::TMINFOIDX_WEEKNUM) >= GuestData::TMINFO_HOLIDAY_WEEKNUM)
                g->tmInfo_.at(GuestData::TMINFOIDX_STATE) = GuestData::TMINFOSTATE_NORMAL;
        }
    }
    if (auto* acts = GameTables::Current().activityData_) {
        for (const auto& act : *acts) {
            if (!act || act->actState_ != ActivityData::ACTSTATE_FINISH) continue;
            // The weeks are counted for every finished activity, but only clerk recruitment goes
            // back to ACTSTATE_YET and can be prepared anew.
            act->actStateFinishWeek_ += 1;
            if (act->effect_[0] == ActivityData::EFFECTROOT_CLERKRECRUIT &&
                act->actStateFinishWeek_ >= CLERKRECRUIT_REUP_WEEKNUM) {
                act->ChangeActState(ActivityData::ACTSTATE_YET);
                popups_.AddPopupMessage(UserData::PUPID_GET_ACTIVITY2, act->name_);
            }
        }
    }
}

// Compares the level reached with the level last announced and catches up on the levels between
// them, then stores the new level as announced.
void GameForm::ChActLvUp() {
    AppData* ad = AppData::Peek();
    if (ad == nullptr || !ad->save_ || !ad->save_->ints || udat_ == nullptr) return;
    const int32_t time = ad->save_->ints->at(AppData::SAVEI_TIME);
    // The multiples of 300 from 3,240 on begin with 3,300, but at 27 units a pass from 0 only
    // multiples of 2,700 are hit, so the check gets through at 5,400 and 8,100 in a week.
    if (time < 3240 || time % 300 != 0) return;
    auto& meter = udat_->actMeter_;
    const int32_t a = meter[UserData::ACTM_LV_EVENTCH];
    const int32_t b = meter[UserData::ACTM_LV];
    if (a == b) return;
    GameFormServices& s = Services();

    std::vector<const GuestData*> guests;
    if (const auto* rows = GameTables::Current().guestData_)
        for (const auto& g : *rows)
            if (g) guests.push_back(g.get());
    auto levelOf = [](const GuestData* g) { return g->appearActGroup_[GuestData::APPEARACTGROUP_LV]; };
    bool any = false;
    for (int32_t j = a + 1; j <= b && !any; ++j)
        for (const GuestData* g : guests)
            if (levelOf(g) == j) any = true;

    // When none of the new levels brings a guest, one award of 100 hearts stands in for them,
    // however many levels were gained. The level is stored before returning, or the award would
    // come again at the next check.
    if (!any) {
        s.ExecEvent(EVENT_ACTIVITYLVUP_GUESTNONE, StoreName());
        GameWindowRequest award;
        award.type = TYPE_GET_OBJ_FROM_AWARD;
        award.getObjType = ITEMGETTYPE_HEART;
        award.getObjValue = 100;
        award.aboveScreen = true;
        Push(award);
        meter[UserData::ACTM_LV_EVENTCH] = b;
        return;
    }
    for (int32_t i = a + 1; i <= b; ++i) {
        s.ExecEvent(EVENT_GETGUEST_ACTLVUP, StoreName());
        // The exchange sort that follows is not stable: orders 2, 2, 1 swap the first with the
        // last and so reverse the two equal guests. A library sort could change the order in which
        // guests appear. For an empty list its first condition fails before size() - 1 is
        // computed.
        std::vector<const GuestData*> list;
        for (const GuestData* g : guests)
            if (levelOf(g) == i) list.push_back(g);
        // The game's own exchange sort by order (its result for equal orders is kept).
        for (size_t p = 0; p + 1 < list.size(); ++p)
            for (size_t q = list.size() - 1; q > p; --q)
                if (list[q]->appearActGroup_[GuestData::APPEARACTGROUP_ORDER] <
                    list[p]->appearActGroup_[GuestData::APPEARACTGROUP_ORDER])
                    std::swap(list[p], list[q]);
        // Pushed for every new level, even one without guests, as long as some other new level has
        // one. The guests' own windows follow in sorted order.
        GameWindowRequest level;
        level.type = TYPE_GETGUEST_CAP_FINISH;
        level.value1 = i;
        Push(level);
        for (const GuestData* g : list) {
            s.ExecuteGuestAppear(*g);
            GameWindowRequest info;
            info.type = TYPE_CHARA_INFO;
            info.guest = g;
            info.confirm = true;
            Push(info);
        }
    }
    // Stored after the loop, which still needs the old level as its start; without it the same
    // guests would be announced again.
    meter[UserData::ACTM_LV_EVENTCH] = b;
    if (!s.CheckAlreadyEvent(EVENT_NEWS_NEW_GUEST)) s.ExecEvent(EVENT_NEWS_NEW_GUEST, StoreName());
}

}  // namespace game
