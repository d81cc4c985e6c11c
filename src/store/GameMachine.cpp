/*
 * Creates, places, steps and removes the machines of the store's list, and keeps each one's queue,
 * players and bubbles. Build prepares a machine, checks its cells, ties it to them and hands it to
 * Adopt, which stores the owning pointer in Owned and a plain one in UserData's gameMachineList_.
 * From then on Update advances its state counter, bubbles and presentation, and calls BuildFinish
 * once the kind's build time is reached. Changes to settings or to the queue and players move
 * revision numbers, so that whoever keeps derived data can tell it is stale. Events, pop-ups,
 * prizes and person groups are reached through the currently bound GameMachineWorld.
 */
#include "store/GameMachine.h"

#include <algorithm>
#include <atomic>
#include <limits>

#include "core/Exception.h"
#include "core/JString.h"
#include "gamedata/BaseGameData.h"
#include "gamedata/GameData.h"
#include "gamedata/GameTables.h"
#include "gamedata/GameUtil.h"
#include "gamedata/HscData.h"
#include "store/UserData.h"
#include "world/Map.h"
#include "world/MapTables.h"
#include "world/Mapchip.h"

namespace game {

namespace {

tfw::String CellText(const GameMachine::Address& a) {
    return u"(" + tfw::JString::ValueOf(a[0]) + u", " + tfw::JString::ValueOf(a[1]) + u")";
}

}  // namespace

// The object is made on the first call and shared by all callers, so state kept in it would be
// seen by all of them.
GameMachineWorld& GameMachineWorld::Neutral() noexcept {
    static GameMachineWorld neutral;
    return neutral;
}

// Returns the world bound before, so a caller can bind its own for a while and then put the old
// one back. No ownership is taken: the bound world must outlive its binding.
GameMachineWorld* GameMachineWorld::Bind(GameMachineWorld* world) noexcept {
    GameMachineWorld* before = bound_;
    bound_ = world;
    return before;
}

// --- Construction and placement -----------------------------------------------------------

GameMachine::GameMachine() {
    for (auto& row : METEREVENT_DATA)
        row = {0, 5, 0, 10, 15};
    udat_ = UserData::GetInstance();
    Init();
}

// Leaves gameData_, mapchips_ and isTenantMove_ as they are. State 0 is STATE_BUILD, so a machine
// that has just been constructed counts as under construction until the other Init or a loader
// sets its state.
void GameMachine::Init() {
    uid_ = 0;
    gameMachineUId_ = 0;
    mapchipFrame_ = 0;
    baseGameDataId_ = 0;
    state_ = 0;
    stateCnt_ = 0;
    flag_ = 0;
    lineList_.clear();
    playList_.clear();
    UseListsChanged();
    gameMachineFukidashi.clear();
    inversion_ = 0;
    baseAddress_ = {};
    records_ = {};
    recordsTotal_ = 0;
    buildTime_ = 0;
    data_ = {};
    param_ = {};
    paramUp_ = {};
    game_.clear();
    gameStage_.clear();
    meterEvent_.clear();
    popular_ = {};
    gameLoseNum_ = 0;
    videoP_ = {};
    playData_ = {};
    spCornerFlag_ = {};
    goSelectEva_ = {};
    gameDifficult_ = GM_DIFFICULT_INIT;
    SettingChanged();
    ufoItem_ = 0;
    playUfoItem_ = 0;
    yearMedal_ = 0;
    yearMedalTotal_ = 0;
    yearPrize_ = 0;
    calP_ = {};
}

void GameMachine::Init(GameData& title, const Address& address) {
    Init();
    gameData_ = &title;
    baseGameDataId_ = title.baseGameDataId_;
    baseAddress_ = address;
    // Both numbers are searched while this machine is outside the store list, as in Build. Were it
    // already listed, its own zeroed uid_ would count as taken.
    uid_ = GetUniqueId();
    gameMachineUId_ = GetGameMachineUniqueId(title.baseGameDataId_);
    state_ = STATE_NORMAL;
    stateCnt_ = 0;
    SetGameDifficult(GM_DIFFICULT_INIT);
    BaseGameData& kind = GetBaseGameData();
    if (kind.playHow_ == BaseGameData::PLAYHOW_UFO) {
        GameMachineWorld& world = GameMachineWorld::Current();
        // An empty prize list draws nothing and leaves the prize at 0.
        if (kind.Check(BaseGameData::FLAG_UFO_SWEET)) {
            // Sweet cranes draw their first prize at random, while the other cranes below take
            // theirs in turn.
            std::vector<int32_t> list = world.UfoSweetInitList();
            if (!list.empty())
                ufoItem_ = list.at(static_cast<size_t>(GameUtil::Random(static_cast<int32_t>(list.size()))));
        } else {
            // The prize follows from the number of cranes already listed, sweet ones included:
            // with 5 cranes and a list of 4 prizes, 5 mod 4 picks entry 1. The list's size is
            // tested before the modulo, which would otherwise divide by zero.
            std::vector<int32_t> list = world.UfoInitList();
            int32_t cranes = 0;
            for (GameMachine* m : UserData::GetInstance()->gameMachineList_.List())
                if (m->IsPlayHow(BaseGameData::PLAYHOW_UFO)) ++cranes;
            if (!list.empty()) ufoItem_ = list.at(static_cast<size_t>(cranes) % list.size());
        }
    }
    Init_gameAnimeParam(title);
    UpdateParam();
}

// Changes title and kind together, because baseGameDataId_ has to match the title's kind. The uid,
// the per-kind number, the cells and the level stay as they were.
void GameMachine::SetGameData(GameData& title) {
    gameData_ = &title;
    baseGameDataId_ = title.baseGameDataId_;
    SettingChanged();
}

void GameMachine::ThrowNoFacilityKind() { throw tfw::InvalidOperationException(u"the machine has no facility kind"); }

// Reached from GetBaseGameData when its inline read finds no row. A null result becomes an
// exception here, so callers can use the reference without a test.
BaseGameData& GameMachine::LookUpBaseGameData() const {
    BaseGameData* kind = TableRowAt(GameTables::Current().baseGameData_, baseGameDataId_, "tenantData.txt");
    if (kind == nullptr) ThrowNoFacilityKind();
    return *kind;
}

bool GameMachine::IsPlayHow(int32_t playHow) const {
    return GetBaseGameData().playHow_ == playHow;
}

// Finds the lowest number no listed machine has: with 0, 1 and 3 in use it returns 2. A removed
// machine's number is therefore given out again, and a uid identifies a machine only while that
// machine is listed.
int32_t GameMachine::GetUniqueId() {
    const auto& list = UserData::GetInstance()->gameMachineList_.List();
    for (int32_t n = 0;; ++n) {
        bool used = std::any_of(list.begin(), list.end(), [n](const GameMachine* m) { return m->uid_ == n; });
        if (!used) return n;
    }
}

// The same search within one kind: machines of different kinds may share a number, two listed
// machines of one kind do not get the same one from here.
int32_t GameMachine::GetGameMachineUniqueId(int32_t baseGameDataId) {
    const auto& list = UserData::GetInstance()->gameMachineList_.List();
    for (int32_t n = 0;; ++n) {
        bool used = std::any_of(list.begin(), list.end(), [&](const GameMachine* m) {
            return m->baseGameDataId_ == baseGameDataId && m->gameMachineUId_ == n;
        });
        if (!used) return n;
    }
}

// The counter restarts with each state because Update measures the build time by it.
void GameMachine::ChangeState(int32_t state) {
    state_ = state;
    stateCnt_ = 0;
    SettingChanged();
}

// The base comes first in each result, and Build and Remove rely on that: entry 0 is the cell that
// carries the tile. Inversion matters for pattern 1 alone. Pattern 2 at (4, 7) gives (4, 7), (4,
// 6), (5, 7) and (5, 6).
std::vector<GameMachine::Address> GameMachine::CoveredCells(int32_t pattern, int32_t inversion,
                                                            const Address& base) {
    const int32_t x = base[0];
    const int32_t y = base[1];
    switch (pattern) {
        case 0:
            return {base};
        case 1:
            return inversion != 0 ? std::vector<Address>{base, {x + 1, y}}
                                  : std::vector<Address>{base, {x, y - 1}};
        case 2:
            return {base, {x, y - 1}, {x + 1, y}, {x + 1, y - 1}};
        default:
            throw tfw::ArgumentOutOfRangeException(u"cell pattern " + tfw::JString::ValueOf(pattern) +
                                                   u" is not 0, 1 or 2");
    }
}

// Until Adopt the machine belongs to the local pointer, so an exception from the cell checks
// destroys it and leaves the map and the store list unchanged.
GameMachine& GameMachine::Build(GameData& title, const Address& address, int32_t mapchipFrame,
                                int32_t playerBuild) {
    auto machine = std::make_unique<GameMachine>();
    machine->Init(title, address);
    machine->mapchipFrame_ = mapchipFrame;
    BaseGameData& kind = machine->GetBaseGameData();
    Map* map = GameMachineWorld::Current().GetMap();
    if (map == nullptr) throw tfw::InvalidOperationException(u"a machine is placed before the map exists");
    // Every covered cell is found and free before any of them changes.
    std::vector<Mapchip*> cells;
    for (const Address& a : CoveredCells(kind.mapchipPattern_, machine->inversion_, address)) {
        Mapchip* cell = map->GetMapchip(a[0], a[1]);
        if (cell == nullptr)
            throw tfw::IndexOutOfRangeException(u"machine cell " + CellText(a) + u" is off the map");
        if (cell->GetGameMachine() != nullptr)
            throw tfw::InvalidOperationException(u"machine cell " + CellText(a) +
                                                 u" already holds a machine");
        cells.push_back(cell);
    }
    // Init has already set STATE_NORMAL, so a machine that does not enter STATE_BUILD here is
    // ready at once and Update does not call BuildFinish for it.
    if (playerBuild == 1 && kind.Check(BaseGameData::FLAG_BUILDANIME)) machine->ChangeState(STATE_BUILD);
    cells[0]->BuildGameMachine(machine.get(), machine->baseGameDataId_, mapchipFrame);
    for (size_t i = 1; i < cells.size(); ++i)
        cells[i]->SetGameMachine(machine.get());
    machine->mapchips_ = std::move(cells);
    // Moving the owning pointer does not move the machine itself, so the addresses just given to
    // the cells stay valid.
    return Adopt(std::move(machine));
}

// --- The store list -------------------------------------------------------------------------

std::vector<std::unique_ptr<GameMachine>>& GameMachine::Owned() {
    // These pointers decide the machines' lifetime, while gameMachineList_ holds plain pointers to
    // the same objects and gives their order. A change to one list needs the matching change to
    // the other.
    static std::vector<std::unique_ptr<GameMachine>> owned;
    return owned;
}

// The reference is taken before the move, which empties the parameter.
GameMachine& GameMachine::Adopt(std::unique_ptr<GameMachine> machine) {
    if (!machine) throw tfw::ArgumentNullException(u"machine");
    GameMachine& m = *machine;
    Owned().push_back(std::move(machine));
    UserData::GetInstance()->gameMachineList_.AddElement(&m);
    SettingChanged();
    return m;
}

// A pointer that is not in the owning list is ignored. The cells and the store list let go of the
// machine first and the erase comes last, since it destroys the object that the earlier steps
// still read.
void GameMachine::Remove(GameMachine* machine, int32_t effect) {
    auto& owned = Owned();
    auto it = std::find_if(owned.begin(), owned.end(), [&](const auto& p) { return p.get() == machine; });
    if (it == owned.end()) return;
    for (size_t i = 0; i < machine->mapchips_.size(); ++i) {
        Mapchip* cell = machine->mapchips_[i];
        // A cell that meanwhile points at another machine is left alone, so removing this one
        // cannot clear its successor.
        if (cell == nullptr || cell->GetGameMachine() != machine) continue;
        if (i == 0)
            cell->DestructGameMachine(effect);
        else
            cell->SetGameMachine(nullptr);
    }
    UserData::GetInstance()->gameMachineList_.RemoveElement(machine);
    SettingChanged();
    owned.erase(it);
}

void GameMachine::ClearAll() {
    // The plain pointers go before the machines are destroyed, so the list does not hold dangling
    // ones in between.
    UserData::GetInstance()->gameMachineList_.RemoveAllElements();
    SettingChanged();
    Owned().clear();
}

std::vector<MapMachine*> GameMachine::MapMachines() {
    std::vector<MapMachine*> out;
    for (GameMachine* m : UserData::GetInstance()->gameMachineList_.List())
        out.push_back(m);
    return out;
}

GameMachine& GameMachine::At(int32_t index) {
    return *UserData::GetInstance()->gameMachineList_.ElementAt(index);
}

int32_t GameMachine::Count() {
    return UserData::GetInstance()->gameMachineList_.Size();
}

int32_t GameMachineStoreWorld::MachineCount() {
    return GameMachine::Count();
}

void GameMachineStoreWorld::UpdateMachine(int32_t i) {
    GameMachine::At(i).Update();
}

void GameMachineStoreWorld::UpdateMachines() {
    // A machine's step may change the list: its size is read again at each step.
    const tfw::Vector<GameMachine*>& list = UserData::GetInstance()->gameMachineList_;
    for (int32_t i = 0; i < list.Size(); ++i) list.ElementAt(i)->Update();
}

// --- The logic pass and the build end --------------------------------------------------------

void GameMachine::Update() {
    // Wraps to 0 at the largest value, because overflow of a signed integer is undefined.
    stateCnt_ = stateCnt_ == std::numeric_limits<int32_t>::max() ? 0 : stateCnt_ + 1;
    // Most machines show no bubble: the bubble step is called only for one that does.
    if (!gameMachineFukidashi.empty()) Update_fukidashi();
    Update_gameAnime();
    // The time comes from the kind row, not from the machine's own buildTime_. The counter has
    // already moved in this pass, so a build time of 3 ends on the third pass after ChangeState,
    // and 0 ends on the first. The state is tested first, which spares other machines the kind
    // look-up.
    if (state_ == STATE_BUILD && stateCnt_ >= GetBaseGameData().buildTime_) BuildFinish();
}

// Nothing is recorded here: that an event runs once depends on the world reporting it as already
// run.
void GameMachine::RunEventOnce(int32_t eventId, const tfw::String& args) {
    GameMachineWorld& world = GameMachineWorld::Current();
    if (!world.CheckAlreadyEvent(eventId)) world.ExecEvent(eventId, args);
}

void GameMachine::BuildFinish() {
    // Tested before anything changes, so a machine without a title fails with its state and the
    // counters untouched.
    if (gameData_ == nullptr)
        throw tfw::InvalidOperationException(u"a machine without a title finished building");
    GameMachineWorld& world = GameMachineWorld::Current();
    GameData& title = *gameData_;
    BaseGameData& kind = GetBaseGameData();
    if (!title.IsLocationTestGameData()) {
        // The opening bubble goes to the front and the popularity bubble to the end, so the
        // opening shows first. The move flag is cleared once used, so the next build shows the
        // ordinary opening again.
        RegistFukidashi(isTenantMove_ ? TF_TYPE_OPEN_MOVEFINISH : TF_TYPE_OPEN, 0, 0);
        isTenantMove_ = false;
        RegistFukidashi(TF_TYPE_UP_POPULAR, title.GetPopular());
    }
    // Leaving STATE_BUILD is what keeps Update from calling this again on the next pass.
    ChangeState(STATE_NORMAL);
    world.ResetOffscreen();
    ++title.buildNum_;
    ++UserData::GetInstance()->buildNum_;
    if (kind.playHow_ == BaseGameData::PLAYHOW_UFO) RunEventOnce(EVENT_UFO_BUILT, title.name_);
    world.UpdateSpCorner(baseAddress_[0], baseAddress_[1]);

    // At most one bonus step per generation, then one overview when any was shown.
    bool pushed = false;
    // Each generation stores the index of its next bonus row. If that is row 2 with a term of 300,
    // a popularity of 299 does nothing, while 300 shows row 2 and stores 3. Row 3 then waits for a
    // later build end, even if its term is met already.
    for (int32_t i = 0, n = world.GenerationCount(); i < n; ++i) {
        const int32_t step = world.EventOccurIndex(i);
        // An index past the last row means that all of this generation's steps have been given.
        if (step < 0 || step >= world.EventOccurRowCount()) continue;
        const int32_t popular =
            UserData::storePopularData_.at(static_cast<size_t>(UserData::STOREPOPULAR_GENE00 + i));
        if (popular < world.EventOccurTermValue(step)) continue;
        world.PushGenerationBonusUp(i, step);
        world.SetEventOccurIndex(i, step + 1);
        pushed = true;
    }
    if (pushed) world.PushGenerationAllInfo();

    // The count includes this machine, which Build has listed before its first Update. Testing for
    // 3 or more, not exactly 3, still runs the event at a later crane of this kind if it has not
    // run yet.
    if (BaseGameData::gameData_ufo != nullptr && baseGameDataId_ == BaseGameData::gameData_ufo->id_) {
        int32_t same = 0;
        for (GameMachine* m : UserData::GetInstance()->gameMachineList_.List())
            if (m->baseGameDataId_ == baseGameDataId_) ++same;
        if (same >= 3) RunEventOnce(EVENT_THIRD_UFO, tfw::String());
    }
    if (BaseGameData::gameData_oshibori != nullptr && baseGameDataId_ == BaseGameData::gameData_oshibori->id_)
        RunEventOnce(EVENT_OSHIBORI, tfw::String());
    if (BaseGameData::gameData_takoyaki != nullptr && baseGameDataId_ == BaseGameData::gameData_takoyaki->id_)
        RunEventOnce(EVENT_TAKOYAKI, tfw::String());
    // Goes by the way of playing, so a medal machine of whichever kind sets it off, unlike the
    // tests above for one particular kind.
    if (kind.playHow_ == BaseGameData::PLAYHOW_MEDAL) RunEventOnce(EVENT_MEDAL, tfw::String());

    if (RowList<HscData>* hsc = GameTables::Current().hscData_) {
        for (auto& row : *hsc) {
            // Rows already found are skipped, so a second machine of the same kind does not
            // announce them again.
            if (!row || row->state_ == HscData::STATE_FINDED || row->game_ != baseGameDataId_) continue;
            row->ChangeState(HscData::STATE_FINDED);
            // The row is marked as found in either case; the flag decides only whether the player
            // is told.
            if ((UserData::GetInstance()->eventActFlg_ & UserData::EVENTFLG_MENU_HIGHSCORE) != 0)
                world.AddPopupMessage(PUP_HSC_ADDED, row->name_);
        }
    }
    if (title.IsLocationTestGameData()) world.AddPopupMessage(PUP_LOCATIONTEST_START, tfw::String());

    // The two cheap tests come first, so the walk over the map's cells happens only at rank 0 and
    // while the event has not run.
    if (!world.CheckAlreadyEvent(EVENT_STORE_FULL) && UserData::GetInstance()->nowRank_ == 0) {
        if (Map* map = world.GetMap()) {
            bool anyFree = false;
            for (const Mapchip& cell : map->Cells()) {
                const MapTileRow* row = cell.GetMapchipData();
                // A cell counts as free when it holds no machine and its tile row is a base build
                // area; a cell without a tile row does not count. One free cell settles the
                // question and ends the walk.
                if (cell.GetGameMachine() == nullptr && row != nullptr &&
                    row->buildAreaInfo_ == MapTileRow::BUILDAREAINFO_BASE) {
                    anyFree = true;
                    break;
                }
            }
            if (!anyFree) world.ExecEvent(EVENT_STORE_FULL, tfw::String());
        }
    }
}

// --- Queue and players -------------------------------------------------------------------------

namespace {
// Shared by every machine, so that a machine made where another was freed never starts at a
// revision someone kept of the other.
std::atomic<uint64_t> nextUseRevision{1};
}  // namespace

uint64_t GameMachine::NextUseRevision() {
    // Returns the value before the addition, so the first revision is 1 and 0 can stand for
    // "nothing kept yet". Relaxed order is enough because the numbers need only be distinct and
    // order no other memory access.
    return nextUseRevision.fetch_add(1, std::memory_order_relaxed);
}

void GameMachine::UseListsChanged() {
    useRevision_ = NextUseRevision();
}

void GameMachine::AddLineList(int32_t humanId) {
    lineList_.push_back(humanId);
    UseListsChanged();
}

// Takes the person's first entry out of the queue, if there is one, so someone who never queued
// can start playing too. New players join at the end, which keeps the earliest as the top player.
void GameMachine::AddPlayList(int32_t humanId) {
    auto it = std::find(lineList_.begin(), lineList_.end(), humanId);
    if (it != lineList_.end()) lineList_.erase(it);
    playList_.push_back(humanId);
    UseListsChanged();
}

// With a group led by 7 whose members are 7 and 9, a call for 9 changes nothing and a call for 7
// takes both off. A leader of -1 lets the call through as well. Only ids in the group's member
// list are removed.
void GameMachine::RemoveGameMachineUseHuman(int32_t humanId) {
    GameMachineWorld::Group group = GameMachineWorld::Current().GroupOf(humanId);
    if (group.leader != -1 && group.leader != humanId) return;
    auto removeFirst = [](std::vector<int32_t>& list, int32_t id) {
        auto it = std::find(list.begin(), list.end(), id);
        if (it != list.end()) list.erase(it);
    };
    for (int32_t member : group.members) {
        removeFirst(lineList_, member);
        removeFirst(playList_, member);
    }
    // Moves even when nobody was on the lists; that costs holders a needless refresh but cannot
    // leave them with stale data.
    UseListsChanged();
}

int32_t GameMachine::GetTopHuman() const {
    return playList_.empty() ? -1 : playList_.front();
}

// Mirroring swaps direction 0 with 3 and 1 with 2.
int32_t GameMachine::GetUseDirect(int32_t direct, int32_t inversion) {
    return inversion != 0 ? 3 - direct : direct;
}

// --- Bubbles -------------------------------------------------------------------------------------

void GameMachine::Update_fukidashi() {
    if (gameMachineFukidashi.empty()) return;
    auto& first = gameMachineFukidashi.front();
    // Only the front bubble ages; the others keep their count until it is gone. A bubble inserted
    // ahead of it pauses it in the same way.
    ++first[TFP_CNT];
    if (first[TFP_CNT] >= TF_END_TIME.at(static_cast<size_t>(first[TFP_TYPE])))
        gameMachineFukidashi.erase(gameMachineFukidashi.begin());
}

void GameMachine::RegistFukidashi(int32_t type, int32_t index, int32_t value) {
    // A type is listed at most once: a repeated request is dropped along with its value, and the
    // bubble already waiting keeps its own.
    for (const auto& b : gameMachineFukidashi)
        if (b[TFP_TYPE] == type) return;
    if (index < 0 || index > static_cast<int32_t>(gameMachineFukidashi.size()))
        throw tfw::ArgumentOutOfRangeException(u"bubble position");
    gameMachineFukidashi.insert(gameMachineFukidashi.begin() + index, {type, 0, value});
}

void GameMachine::RegistFukidashi(int32_t type, int32_t value) {
    RegistFukidashi(type, static_cast<int32_t>(gameMachineFukidashi.size()), value);
}

// Cell (4, 7) starts at x = 30 * 11 = 330 and y = 15 * 3 + 15 = 60. Pattern 0 then gives (360,
// 45), pattern 1 (345, 38) or mirrored (375, 38), and pattern 2 (360, 30). Without cells the base
// address stands in. Copy the result if it must outlast another call, on whichever machine.
const std::array<int32_t, 2>& GameMachine::GetCenterSpos() const {
    static std::array<int32_t, 2> temp_centerSpos{};
    Address a = mapchips_.empty() || mapchips_[0] == nullptr ? baseAddress_ : mapchips_[0]->address_;
    // The cell's map screen position, then the pattern's centre.
    temp_centerSpos = {30 * (a[0] + a[1]), 15 * (a[1] - a[0]) + 15};
    // Stays -1 when no kind row is found, which takes the default branch and returns the position
    // without an offset instead of throwing as GetBaseGameData would.
    int32_t pattern = -1;
    if (BaseGameData* kind =
            TableRowAt(GameTables::Current().baseGameData_, baseGameDataId_, "tenantData.txt"))
        pattern = kind->mapchipPattern_;
    switch (pattern) {
        case 0:
            temp_centerSpos[0] += 30;
            temp_centerSpos[1] -= 15;
            break;
        case 1:
            temp_centerSpos[0] += inversion_ != 0 ? 45 : 15;
            temp_centerSpos[1] -= 22;
            break;
        case 2:
            temp_centerSpos[0] += 30;
            temp_centerSpos[1] -= 30;
            break;
        default:
            break;
    }
    return temp_centerSpos;
}

}  // namespace game
