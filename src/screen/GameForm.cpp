/*
 * Runs the main game screen as a state machine: Update moves the camera once per frame, then calls
 * _update for one or two logic passes. A pass first lets a running match take over, then advances
 * the effects, does the work of the current state and ends in Tail, which handles popups, the menu
 * key and the clock. State work can cut the pass short by returning true, and lastPassPushed_ then
 * tells Update whether a form was pushed and the frame must stop. States are entered through
 * ChangeState, which resets the counter and the soft keys that the state work relies on.
 */
#include "screen/GameForm.h"

#include <cmath>

#include "app/Canvas.h"
#include "app/FormManagerBase.h"
#include "app/IApplication.h"
#include "app/MainPanel.h"
#include "core/Exception.h"
#include "core/JSystem.h"
#include "debug/DebugForm.h"
#include "gamedata/GameData.h"
#include "gamedata/GameTables.h"
#include "gamedata/MapchipData.h"
#include "gamedata/SpCornerData.h"
#include "gamedata/TableAccess.h"
#include "services/Config.h"
#include "shell/AppData.h"
#include "shell/FormManager.h"
#include "store/DelayEvent.h"
#include "store/GameMachine.h"
#include "store/Human.h"
#include "store/HumanMachine.h"
#include "store/HumanWorld.h"
#include "store/SpCornerMap.h"
#include "store/UserData.h"
#include "tournament/TournamentManager.h"
#include "world/Camera.h"
#include "world/Map.h"
#include "world/Mapchip.h"

namespace game {

using tfw::String;

namespace {
int64_t NowMs() {
    return tfw::JSystem::CurrentTimeMillis();
}
}  // namespace

GameForm::GameForm() : MyFormBase(AppData::FORMID_GAME) {}
GameForm::~GameForm() {
    Camera::ForgetHost(this);
}

GameForm::LayerMaker& GameForm::Maker() {
    // A function-local static is built on first use, so a maker can be set even during static
    // initialisation. It is shared by every GameForm.
    static LayerMaker maker;
    return maker;
}

void GameForm::SetLayerMaker(LayerMaker maker) {
    // Init reads the maker, so a new one takes effect at the next Init; an empty one brings back
    // the offscreen layer.
    Maker() = std::move(maker);
}

// The order matters: state and leftovers are reset first, the packs are taken before the layer is
// made, and the drawing is bound once the layer exists. Finish undoes the last two in reverse.
bool GameForm::Init() {
    MyFormBase::Init();
    udat_ = UserData::GetInstance();
    // The end of a location test takes its machines off through the running game screen.
    udat_->destructMachine_ = [](GameMachine& m) {
        // The callback captures nothing and looks the screen up when it is called, so it cannot
        // hold a pointer to a form that has gone.
        AppData* ad = AppData::Peek();
        auto* screen = ad != nullptr ? dynamic_cast<GameForm*>(ad->frmGame_.get()) : nullptr;
        Mapchip* cell = m.Mapchips().empty() ? nullptr : m.Mapchips().front();
        // With no game screen, or a machine that stands on no cell, there is no place to clear on
        // the map, and the machine is removed directly.
        if (screen == nullptr || cell == nullptr) {
            GameMachine::Remove(&m, 1);
            return;
        }
        screen->DestructGameMachine({cell->X(), cell->Y()}, m.GetGameData(), cell, false);
    };
    ChangeState(STATE_MAIN);
    SetAllDraw();
    // Popups of an earlier game must not show in this one.
    popups_.ClearPopupMessages();
    effects_.RemoveeEffect();
    script_.clear();
    if (AppData* ad = AppData::Peek()) ad->PlayBgmMain();
    scale_ = 100;
    pinchScaleValue_ = 120;
    // The key that brought the player here (the title's last choice) is not the map's select.
    if (canvas_ != nullptr) canvas_->ClearKeyBuffer();
    Camera::GetInstance().UpdateCameraRect();
    // The boot may have loaded the packs again since the last visit; the layer's first static
    // render comes before the first frame's drawing.
    TakePacks();
    // Without a running application (headless tests of the logic) there is no layer to make.
    if (Maker()) {
        layer_ = Maker()(*this);
    } else if (tfw::IApplication::GetCurrentApp() != nullptr) {
        layer_ = MakeOffscreenLayer(*this);
    }
    BindDrawing();
    // The full redraw is requested again because the earlier request was made before this layer
    // existed.
    SetAllDraw();
    return true;
}

bool GameForm::Finish() {
    UnbindDrawing();
    layer_.reset();
    return true;
}

// Clears the same leftovers as Init for a game loaded into a living form, but leaves state, scale
// and layer as they are.
void GameForm::OnGameLoaded() {
    popups_.ClearPopupMessages();
    effects_.RemoveeEffect();
    script_.clear();
    autosaveFailureReported_ = false;
    SetAllDraw();
}

String GameForm::ToString() const {
    // errFunc_ is 1 while Update runs and -1 after it, so a text with 1 in second place comes from
    // inside a frame or from one that an exception ended.
    return String::FromUtf8("GameForm:" + std::to_string(state_) + "," + std::to_string(errFunc_) + "," +
                            std::to_string(errLine_));
}

bool GameForm::IsTopFormMain() {
    FormManager* fm = FormManager::GetInstance();
    auto top = fm != nullptr ? fm->GetTopForm() : nullptr;
    return top != nullptr && top->GetId() == AppData::FORMID_GAME;
}

// Returns a reference into the save itself, so writes change the running game. That is why a
// missing save throws here, while Money and StoreName answer with 0 and an empty text.
std::vector<int32_t>& GameForm::SaveInts() {
    AppData* ad = AppData::Peek();
    if (ad == nullptr || !ad->save_ || !ad->save_->ints) throw tfw::InvalidOperationException(u"no game in progress");
    return *ad->save_->ints;
}

int64_t GameForm::Money() const {
    AppData* ad = AppData::Peek();
    if (ad == nullptr || !ad->save_ || !ad->save_->lngs) return 0;
    return ad->save_->lngs->at(AppData::SAVEL_MONEY);
}

String GameForm::StoreName() const {
    AppData* ad = AppData::Peek();
    if (ad == nullptr || !ad->save_ || !ad->save_->strs) return String(u"");
    return ad->save_->strs->at(AppData::SAVES_NAME);
}

Map* GameForm::GetMap() const {
    return world_ != nullptr ? world_->GetMap() : nullptr;
}

int32_t GameForm::PassesPerFrame() const {
    AppData* ad = AppData::Peek();
    const bool fast = ad != nullptr && ad->save_ && ad->save_->ints &&
                      ad->save_->ints->at(AppData::SAVEI_GAME_SPEED) == 1;
    // The double speed applies to the main state alone; building, chasing and the extension run
    // one pass per frame whatever the setting.
    return state_ == STATE_MAIN && fast ? 2 : 1;
}

bool GameForm::Update() {
    const int64_t start = NowMs();
    // The number of passes is fixed before the first one, so a state change in pass one does not
    // cancel pass two; a pushed form does.
    const int32_t passes = PassesPerFrame();
    errFunc_ = 1;
    errLine_ = 0;
    // The view size is read again each frame, ahead of the camera and the state work.
    GAME_VIEW_W = GetGameWidth();
    GAME_VIEW_H = GetGameHeight();
    if (state_ == STATE_MAIN || state_ == STATE_BUILD) {
        // The camera moves per frame, not per pass, so the double speed does not make scrolling
        // faster.
        Camera::GetInstance().Update_pos();
    } else if (state_ == STATE_USER) {
        // The camera stays on the developer's walking person.
        std::array<int32_t, 2> at{};
        Camera::ConvertGlobalToScreen(UserData::DispHuman().pos_, at);
        Camera::pos.SetX(static_cast<float>(at[0]));
        Camera::pos.SetY(static_cast<float>(at[1]));
    }
    for (int32_t i = 0; i < passes; ++i) {
        if (_update()) break;
    }
    errFunc_ = -1;
    proc_time = NowMs() - start;
    return true;
}

bool GameForm::_update() {
    ++passCount_;
    // The counter goes back to 0 just below the int32_t limit instead of overflowing. It is raised
    // before the state's work, so the first pass after ChangeState sees 1, which UpdateMain uses
    // to redraw.
    stateCnt_ = stateCnt_ >= 2147483646 ? 0 : stateCnt_ + 1;
#ifndef NDEBUG
    // The developer's menu on key 0; not while a match is played on the ten keys.
    if (tfw::Config::DEBUG_CMD &&
        TournamentManager::operationMode != TournamentManager::OPERATIONMODE_10KEY && canvas_ != nullptr &&
        canvas_->CheckKeyPulse(tfw::Canvas::KEY_0)) {
        FormManager::GetInstance()->Push(std::make_shared<DebugForm>());
        return true;
    }
#endif
    GameFormServices& s = Services();
    // This return comes before the effects, the popups and the clock, so those stand still during
    // a match too.
    if (s.MatchStep()) {
        // While a match runs the store and the clock stand still; the menu key stops the match.
        if (s.SoftKey(AppData::SOFT_MENU)) s.StopMatch();
        return false;
    }
    effects_.UpdateEffect();
    bool pushed = false;
    bool done = false;
    switch (state_) {
        case STATE_MAIN: done = UpdateMain(); break;
        case STATE_BUILD: done = UpdateBuild(); break;
        case STATE_USER: done = UpdateUser(); break;
        case STATE_CHASE_CHARA:
        case STATE_CHASE_TENANT: done = UpdateChase(); break;
        case STATE_EXTENSION: done = UpdateExtension(); break;
        default: break;
    }
    // A finished pass skips Tail: no popup update, no second look at the menu key and no game
    // time.
    if (done) return lastPassPushed_;
    pushed = Tail();
    return pushed;
}

// The menu key is tested here for the states that do not test it themselves; UpdateMain ends its
// pass on that key before coming here.
bool GameForm::Tail() {
    popups_.UpdatePopupMessage();
    if (Services().SoftKey(AppData::SOFT_MENU)) {
        GameWindowRequest menu;
        menu.type = TYPE_MAIN_MENU;
        menu.y = 25;
        if (Push(menu)) return true;
    }
    // state_ is read after the state's work, so a pass that has just returned to the main state
    // already advances the clock.
    if (state_ == STATE_MAIN) ProgressTime(AppData::FRAME_TIME1);
    return false;
}

// A state's work returns true when the pass ends there; `lastPassPushed_` tells whether it
// pushed a form.
bool GameForm::UpdateMain() {
    GameFormServices& s = Services();
    lastPassPushed_ = false;
    if (weekDrawCnt == 1 || stateCnt_ == 1) SetAllDraw();
    if (udat_ != nullptr) udat_->UpdateGameSettingLvInfo();
    // The game's events: negative money, at most one scripted event a pass in table order, else
    // the delayed scripts' countdown; the pass ends when one started, the frame too when its
    // script opened a window.
    if (AppData* ad = AppData::Peek(); ad != nullptr && ad->save_) {
        FormManager* fm = FormManager::GetInstance();
        // Comparing the number of forms before and after is how a window opened by an event's
        // script is noticed.
        const int32_t forms = fm->GetFormsNum();
        if (ad->UpdateEvents()) {
            lastPassPushed_ = fm->GetFormsNum() > forms;
            return true;
        }
    }
    if (udat_ != nullptr) {
        // While the month's report shows, the select key ends its page instead of acting on the map.
        if (udat_->monthWindowState_ != UserData::MWSTATE_NOTDISP) udat_->SetMonthWindowSkip(s.SelectPulsed());
        udat_->Update();
    }
    if (s.SelectPulsed()) {
        if (SelectOnMap()) {
            lastPassPushed_ = true;
            return true;
        }
        // If select did nothing that ends the pass, Tail still runs and time goes on. The soft
        // keys below are not reached in this pass.
        return selectEndedPass_;
    }
    if (s.SoftKey(AppData::SOFT_MENU)) {
        GameWindowRequest menu;
        menu.type = TYPE_MAIN_MENU;
        menu.y = 25;
        // The pass ends even when Push refuses the window; lastPassPushed_ then stays false and
        // the frame may go on to its next pass.
        lastPassPushed_ = Push(menu);
        return true;
    }
    if (s.SoftKey(AppData::SOFT_SAVE)) {
        GameWindowRequest save;
        save.type = TYPE_SAVE;
        lastPassPushed_ = Push(save);
        return true;
    }
    return false;
}

// The select key in the main state: true when a window was pushed. `selectEndedPass_` is set
// when the pass ends without a window (no cell under the cursor).
bool GameForm::SelectOnMap() {
    // A person under the cursor comes before the cell: once one is found, build area and machine
    // are not looked at, even if nothing opens.
    selectEndedPass_ = false;
    Camera& cam = Camera::GetInstance();
    Map* map = GetMap();
    Mapchip* chip = map != nullptr ? map->GetMapchip(Camera::camera_address[0], Camera::camera_address[1]) : nullptr;
    if (chip == nullptr) {
        selectEndedPass_ = true;
        return false;
    }
    GameFormServices& s = Services();
    if (Human* h = dynamic_cast<Human*>(cam.SubPlayer())) {
        const GuestData* row = h->GetCharaData();
        // The type in the guest row wins; the person's own type stands in when there is no row.
        const int32_t rowType = row != nullptr ? row->charaType_ : h->charaType_;
        // Select works in two steps: in the normal camera state it starts the chase, and with the
        // camera already in the chase state the next press opens the person's window.
        if (cam.state_ == Camera::STATE_NORMAL) {
            if (rowType != 2) {
                ChangeState(STATE_CHASE_CHARA);
                // ChangeState does not touch the camera's own state, so it is set here and still
                // holds when UpdateChase returns to the main state.
                cam.state_ = Camera::STATE_CHASE;
            }
            return false;
        }
        if (h->charaType_ == 2) return false;
        GameWindowRequest info;
        info.type = rowType == 1 ? TYPE_CLERK_INFO2 : TYPE_CHARA_INFO;
        info.chara = h;
        info.guest = row;
        info.value1 = 1;  // follow the person from the window
        return Push(info);
    }
    // A build cell opens the build window only while it is empty; with a machine on it the
    // machine's window below is tried.
    if (chip->GetGameMachine() == nullptr && (chip->flag_ & Mapchip::FLAG_BUILDAREA) != 0) {
        GameWindowRequest build;
        build.type = TYPE_BUILD;
        build.x = -27;
        return Push(build);
    }
    if (auto* m = dynamic_cast<HumanMachine*>(cam.SubGameMachine()); m != nullptr && m->State() != 0) {
        // The notice for this kind needs a lack of prizes, other machines get the general one.
        // Both are guarded by CheckAlreadyEvent, and the information window is pushed in either
        // case.
        if (m->PlayHow() == 4) {
            // The notice names the crane's game, as the panel would let the name through.
            const auto* crane = dynamic_cast<const GameMachine*>(m);
            const GameData* title = crane != nullptr ? crane->GetGameData() : nullptr;
            if (m->IsCreanGameLackPrize() && !s.CheckAlreadyEvent(EVENT_CRANE_EMPTY))
                s.ExecEvent(EVENT_CRANE_EMPTY, title != nullptr ? tfw::panel::MainPanel::Conform(title->name_, 4096)
                                                                : StoreName());
        } else if (!s.CheckAlreadyEvent(EVENT_MACHINE_INFO)) {
            s.ExecEvent(EVENT_MACHINE_INFO, StoreName());
        }
        GameWindowRequest info;
        info.type = TYPE_TENANT_INFO_NEWVER;
        info.machine = m;
        return Push(info);
    }
    return false;
}

bool GameForm::UpdateBuild() {
    lastPassPushed_ = false;
    BuildPass();
    return false;
}

bool GameForm::UpdateUser() {
    lastPassPushed_ = false;
    if (udat_ != nullptr) {
        udat_->Update();
        udat_->Update_userPlayerMode();
        UserData::DispHuman().Update();
    }
    // The exclusive or flips the depth display between 0 and 1 with each press.
    if (Services().SelectPulsed()) SHOW_MAPCHIPDEPTH ^= 1;
    // Keys 7 and 8 lower and raise the depth of the tile under the walking person.
    tfw::Canvas* canvas = AppData::canvas_ != nullptr ? AppData::canvas_ : tfw::Canvas::GetInstance();
    const int32_t step = canvas == nullptr                                 ? 0
                         : canvas->CheckKeyRepeat(tfw::Canvas::KEY_7) ? -1
                         : canvas->CheckKeyRepeat(tfw::Canvas::KEY_8) ? 1
                                                                        : 0;
    // The depth is changed in the table row, not in the cell, so all tiles with the same
    // mapchipDataId_ change with it.
    if (step != 0) {
        std::array<int32_t, 2> cell{};
        Camera::ConvertGlobalToAddress(UserData::DispHuman().pos_, cell);
        Map* map = GetMap();
        if (Mapchip* c = map != nullptr ? map->GetMapchip(cell[0], cell[1]) : nullptr)
            if (MapchipData* row = TableRowAt(GameTables::Current().mapchipData_, c->mapchipDataId_, "mapchip_main.txt"))
                row->depth_ += step;
    }
    if (Services().SoftKey(AppData::SOFT_MODORU)) ChangeState(STATE_MAIN);
    return false;
}

bool GameForm::UpdateChase() {
    lastPassPushed_ = false;
    Camera& cam = Camera::GetInstance();
    std::array<int32_t, 2> target{};
    Human* person = nullptr;
    if (state_ == STATE_CHASE_CHARA) {
        // The person is looked up anew in each pass, as it may vanish during the chase; the screen
        // then falls back to the main state.
        person = dynamic_cast<Human*>(cam.SubPlayer());
        if (person == nullptr) {
            ChangeState(STATE_MAIN);
            return true;
        }
        target = person->screen_pos_;
    } else {
        auto* m = dynamic_cast<HumanMachine*>(cam.SubGameMachine());
        if (m == nullptr) {
            ChangeState(STATE_MAIN);
            return true;
        }
        const auto a = m->BaseAddress();
        tfw::m3d4::util3d::Vector3D g;
        Map::GetGlobalPosFromAddressCenter(a[0], a[1], g);
        // The camera position is in screen coordinates, so the centre of the machine's base cell
        // is converted before the distance is taken.
        Camera::ConvertGlobalToScreen(g, target);
        SetAllDraw();
    }
    const float dx = static_cast<float>(target[0]) - Camera::pos.GetX();
    const float dy = static_cast<float>(target[1]) - Camera::pos.GetY();
    const float d = std::sqrt(dx * dx + dy * dy);
    // The step shrinks with the distance so that the camera slows down on arrival: beyond 150 it
    // is 26, at 80 it is 70 * 21 / 140 + 5 = 15.5, and at 10 or less it is 5. The pieces meet
    // without a jump.
    float step = 5;
    if (d > 150) {
        step = 26;
    } else if (d >= 10) {
        step = (d - 10) * 21 / 140 + 5;
    }
    // The step exceeds the distance only when less than 5 remains. The camera and the cursor then
    // land exactly on the target, and the division by d in the other branch never sees 0.
    if (d < step) {
        const float tx = static_cast<float>(target[0]), ty = static_cast<float>(target[1]);
        Camera::pos.SetX(tx);
        Camera::pos.SetY(ty);
        Camera::cursor_pos.SetX(tx);
        Camera::cursor_pos.SetY(ty);
        ChangeState(STATE_MAIN);
        // Only a chased person can raise this event, and CheckAlreadyEvent keeps it from being
        // started again.
        const bool aura = person != nullptr && person->GetParam(Human::PARAM_FIRE) >= 100;
        if (aura && !Services().CheckAlreadyEvent(EVENT_AURA)) Services().ExecEvent(EVENT_AURA, StoreName());
    } else {
        cam.v.Set(step * dx / d, step * dy / d, 0);
        Camera::pos.Add(cam.v);
        // The cursor takes the same movement as the camera, which keeps the gap between them until
        // arrival.
        Camera::cursor_pos.Add(cam.v);
    }
    return false;
}

bool GameForm::UpdateExtension() {
    lastPassPushed_ = false;
    if (!Update_extension()) return false;
    // The main state is entered before the events start, so their scripts find the screen out of
    // the extension.
    ChangeState(STATE_MAIN);
    Services().ExecEvent(EVENT_EXTENSION_END, StoreName());
    if (!Services().CheckAlreadyEvent(EVENT_EXTENSION_FIRST)) Services().ExecEvent(EVENT_EXTENSION_FIRST, StoreName());
    return false;
}

void GameForm::ChangeState(int32_t state) {
    const auto& labels = AppData::softLabels_();
    // The labels are looked up with `at` before any member changes, so a state without a label row
    // throws and leaves the old state in force.
    const auto& row = softLabels_.at(static_cast<size_t>(state));
    SetSoftLabel(labels.at(static_cast<size_t>(row[0])), labels.at(static_cast<size_t>(row[1])), String(), String());
    state_ = state;
    stateCnt_ = 0;
    // The selected machine is dropped on every change, so a caller that wants one for the new
    // state must set it after this call.
    Camera::GetInstance().subGameMachine_ = -1;
    // This flag mirrors the build state and is kept right only because states change through this
    // method.
    SpCornerMap::inBuildState = state == STATE_BUILD;
    if (state == STATE_BUILD) SetAllDraw();
    if (state == STATE_EXTENSION) ChangeExtensionState(EXTENSIONSTATE_1_WAIT);
    if (state == STATE_USER && udat_ != nullptr) udat_->Set_userPlayerMode();
}

void GameForm::AddCommandSpecial(const std::vector<int32_t>& ints) {
    // The command code goes in front of the arguments: {3, 7} is queued as {SCR_SPECIAL, 3, 7}
    // behind the waiting commands.
    std::vector<int32_t> cmd{SCR_SPECIAL};
    cmd.insert(cmd.end(), ints.begin(), ints.end());
    script_.push_back(std::move(cmd));
}

void GameForm::Script() {
    while (!script_.empty()) {
        // The command is copied, not referenced, because running it may append to script_ and move
        // the stored vectors.
        const std::vector<int32_t> cmd = script_.front();
        switch (cmd.at(0)) {
            case SCR_EVENT:
                // At most one event, wait or special command is handled per call; the command
                // leaves the queue after it has run, so if it throws it stays at the front.
                Services().ExecEvent(cmd.at(1), StoreName());
                script_.erase(script_.begin());
                return;
            case SCR_WAIT: {
                GameWindowRequest wait;
                wait.type = TYPE_WAIT;
                wait.value1 = cmd.at(1);
                Push(wait);
                script_.erase(script_.begin());
                return;
            }
            // A scene command is dropped and the loop goes straight on to the next one, so it does
            // not use up the call.
            case SCR_SCENE: script_.erase(script_.begin()); continue;
            case SCR_SPECIAL: script_.erase(script_.begin()); return;
            default: return;
        }
    }
}

void GameForm::StartManyAppearHuman() {
    // A further call restarts the full period instead of adding to what is left.
    manyAppearHumanCnt_ = MANYAPPEARHUMAN_TIME;
    if (udat_ != nullptr) udat_->appear_rate = 0;
}

}  // namespace game
