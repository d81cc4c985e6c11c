// A machine's overlay over the map (presentation, bubble, location-test mark, prize bubble) and
// the display parameters that animate its cabinet on the map.

#include "gamedata/BaseGameData.h"
#include "gamedata/GameData.h"
#include "gamedata/GameUtil.h"
#include "gamedata/MapchipData.h"
#include "store/GameMachine.h"
#include "store/GameMachineDraw.h"

namespace game {

namespace {

// Stands in while no painter is bound, so Current can return a reference without callers testing
// for null.
MachinePainter neutralPainter;
MachinePainter* boundPainter = nullptr;

int32_t AnimeTypeOf(const BaseGameData& kind) {
    const MapchipData* chip = kind.GetMapchipData();
    return chip ? chip->mapchipAnimeType_ : MapchipData::MAPCHIPANIMETYPE_NONE;
}

}  // namespace

MachinePainter& MachinePainter::Current() noexcept { return boundPainter ? *boundPainter : neutralPainter; }

// Returns the painter bound before, so a caller can put it back afterwards. The pointer is not
// owned: the painter must outlive its binding, and binding null returns to the neutral one.
MachinePainter* MachinePainter::Bind(MachinePainter* painter) noexcept {
    MachinePainter* before = boundPainter;
    boundPainter = painter;
    return before;
}

// The result points to one static buffer shared by all machines, so it must be read before the
// next call overwrites it. Null means that the cabinet's map chip has neither of the two animated
// types, or that there is no chip.
const int32_t* GameMachine::GetGameDisplayMode() const {
    static std::array<int32_t, GAMEDISPLAYIDX_MAX> temp{};
    const int32_t type = AnimeTypeOf(GetBaseGameData());
    if (type != MapchipData::MAPCHIPANIMETYPE_ANIME && type != MapchipData::MAPCHIPANIMETYPE_BIG00) return nullptr;
    int32_t m = 0;
    int32_t cnt = 0;
    // The record may be empty or short, so each field is read only when the size allows it;
    // otherwise mode and count stay 0.
    if (game_.size() >= 2) {
        const int32_t state = game_[COMMON_STATE];
        if (state >= 0 && state < static_cast<int32_t>(DISPLAYANIME_DATA.size()))
            m = DISPLAYANIME_DATA[static_cast<size_t>(state)];
        if (game_.size() > COMMON_STATECNT) cnt = game_[COMMON_STATECNT];
    }
    int32_t value = 0;
    if (type == MapchipData::MAPCHIPANIMETYPE_BIG00) {
        if (m == DANIME_STOP) {
            value = 1;
        } else if (m == DANIME_UPDATE) {
            // A loop of 32 ticks shows 0, 1, 2, 1 for eight ticks each: count 20 gives 2, count 26
            // gives 1.
            const int32_t c = cnt % 32;
            value = c >= 24 ? 1 : c / 8;
        }
        temp[GAMEDISPLAYIDX_TYPE_FLG] = GAMEDISPLAYTYPE_UPDOWN;
    } else {
        if (m == DANIME_STOP) {
            value = 1;
        } else if (m == DANIME_UPDATE) {
            // Alternates 1 and 2 every six ticks; 0 is left for modes that neither stop nor
            // update.
            value = (cnt % 12) / 6 + 1;
        }
        temp[GAMEDISPLAYIDX_TYPE_FLG] = GAMEDISPLAYTYPE_ANIME;
    }
    temp[GAMEDISPLAYIDX_MODE] = m;
    temp[GAMEDISPLAYIDX_VALUE] = value;
    return temp.data();
}

// Gives the running animation for a kind of machine without needing a machine, timed by the
// caller's frame. It too returns a shared static buffer; a null kind or one without animation
// gives three zeros.
const std::array<int32_t, 3>& GameMachine::GetGameDisplayModeUpdate(const BaseGameData* gameData, int32_t frame) {
    static std::array<int32_t, 3> temp{};
    temp = {0, 0, 0};
    if (gameData == nullptr) return temp;
    const int32_t type = AnimeTypeOf(*gameData);
    if (type == MapchipData::MAPCHIPANIMETYPE_BIG00) {
        const int32_t c = frame % 32;
        temp = {GAMEDISPLAYTYPE_UPDOWN, DANIME_UPDATE, c >= 24 ? 1 : c / 8};
    } else if (type == MapchipData::MAPCHIPANIMETYPE_ANIME) {
        temp = {GAMEDISPLAYTYPE_ANIME, DANIME_UPDATE, (frame % 12) / 6 + 1};
    }
    return temp;
}

// Draws the presentation first and at most one overlay above it. A queued bubble comes before
// everything else; without one, the location-test mark goes first, then the lack of a prize, then
// the info for the selected machine.
void GameMachine::Draw(tfw::ui::Graphics& g) {
    MachinePainter& p = MachinePainter::Current();
    const std::array<int32_t, 2> view = p.ScreenToView(GetCenterSpos());
    const int32_t X = view[0], Y = view[1];
    Draw_gameAnime(g, false, X, Y);

    const BaseGameData& kind = GetBaseGameData();
    if (gameMachineFukidashi.empty()) {
        if (gameData_ != nullptr && gameData_->IsLocationTestGameData() && state_ == STATE_NORMAL) {
            p.DrawSeb(g, MachinePainter::PACK_COM, 96, 380, (stateCnt_ % 20) / 10, X, Y - 42);
        } else if (IsCreanGameLackPrize()) {
            // The last entry is the length of the loop, and `i` becomes the segment that `t` falls
            // in.
            const int32_t t = stateCnt_ % ANIME_LACKPRIZE.back();
            size_t i = 0;
            while (i < ANIME_LACKPRIZE.size() - 1 && t >= ANIME_LACKPRIZE[i]) ++i;
            int32_t a = -60;
            // Segments 1 and 3 are the hops. The previous segment's end is subtracted so that each
            // hop starts from time 0, and `i - 1` is valid because `i` is at least 1 here.
            if (i == 1 || i == 3)
                a -= static_cast<int32_t>(GameUtil::GetParabolaValue(static_cast<float>(ANIME_LP_JUMP_HEIGHT),
                                                                     ANIME_LP_JUMP_TIME, t - ANIME_LACKPRIZE[i - 1]));
            Draw_creanPrizeInfo(g, X, Y + a);
        } else if (gameData_ != nullptr && kind.GetInfoType() == BaseGameData::INFOTYPE_UFO &&
                   p.SelectedMachineUid() == uid_ && state_ == STATE_NORMAL && p.CursorShown() &&
                   p.CursorCnt() <= 79) {
            Draw_creanPrizeInfo(g, X, Y - 60);
        }
        return;
    }
    // Only the oldest bubble is shown; drawing reads its count but neither advances nor removes
    // it.
    const auto& b = gameMachineFukidashi.front();
    const int32_t count = b[TFP_CNT];
    // Moves the bubble by one pixel every four counts: 0 to 3 give 0, 4 to 7 give 1.
    const int32_t bob = (count % 8) / 4;
    switch (b[TFP_TYPE]) {
        case TF_TYPE_OPEN:
            if (kind.playInfo_ == BaseGameData::PLAYINFO_GAMEMACHINE)
                p.DrawSeb(g, MachinePainter::PACK_COM, 86, 356, 0, X, Y + bob - 43);
            else
                p.DrawSeb(g, MachinePainter::PACK_COM, 87, 357, 0, X, Y + bob - 43);
            break;
        case TF_TYPE_OPEN_MOVEFINISH:
            p.DrawSeb(g, MachinePainter::PACK_COM, 87, 357, 0, X, Y + bob - 43);
            break;
        case TF_TYPE_SPCORNER: {
            int32_t o = -36;
            // The hop covers the first 20 counts, 0 to 19; after that the sign rests at -36.
            if (count <= 19) o -= static_cast<int32_t>(GameUtil::GetParabolaPos(5.0f, 20, count));
            p.DrawSeb(g, MachinePainter::PACK_COM, 76, 334, 0, X, Y + o);
            break;
        }
        case TF_TYPE_UP_POPULAR:
            p.DrawFukidashiAddPopular(g, X, Y + bob - 60, b[2]);
            break;
        default:
            break;
    }
}

}  // namespace game
