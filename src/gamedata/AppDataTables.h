#pragma once
// The game's fixed tables, under the global state so that rows, people and the store read them
// too: record and sound names, soft-key labels, the defaults of both save images, the effect
// table, the calendar's frame time and the small class-wide arrays. `AppData` derives from it,
// so the game writes `AppData::EFFECT_DATA()`; the lower layers write `AppDataTables::`.

#include <array>
#include <cstdint>
#include <vector>

#include "core/Property.h"
#include "core/String.h"
#include "gamedata/AppDataConstants.h"

namespace game {

struct AppDataTables : AppDataConstants {
    static const std::array<std::vector<tfw::String>, 2>& RSFILENAMESS();
    static const std::array<std::vector<tfw::String>, 2>& SOUND_FILENAME();
    static constexpr std::array<int32_t, 7> BGM{0, 1, 2, 3, 4, 5, 6};
    static constexpr std::array<int32_t, 20> SE{7,  8,  9,  10, 11, 12, 13, 14, 15, 16,
                                                17, 18, 19, 20, 21, 22, 23, 24, 25, 26};
    static constexpr std::array<int32_t, 2> SHOP_SE{24, 21};
    /// The 61 soft-key labels, indexed by the SOFT_ constants.
    static const std::vector<tfw::String>& softLabels_();
    // Save defaults: the arrays every new or loaded image starts as copies of.
    static const std::vector<int32_t>& defSysSaveI_();
    static const std::vector<int64_t>& defSysSaveL_();
    static const std::vector<tfw::String>& defSysSaveS_();
    static constexpr int32_t kDefSysSaveB = SYSSAVEB_END;
    static const std::vector<int32_t>& defSaveI_();
    static const std::vector<int64_t>& defSaveL_();
    static const std::vector<tfw::String>& defSaveS_();
    static constexpr int32_t kDefSaveB = SAVEB_END;
    /// A new game image made from copies of the game-save defaults.
    static tfw::Property NewSaveImage();

    static constexpr int32_t DAY_SECOND1 = 80;
    static constexpr int32_t FRAME_TIME1 = 43200 / (DAY_SECOND1 * 20);
    static constexpr int32_t WEEKDAY_NUM = 4;
    static constexpr std::array<std::array<int32_t, 4>, 4> TBDATA_CONNER{
        {{24, 0, 6, 6}, {30, 0, 6, 6}, {36, 0, 6, 6}, {42, 0, 6, 6}}};
    static constexpr std::array<int32_t, 5> EFTIME_SMOKE{1, 2, 4, 6, 7};
    static constexpr std::array<int32_t, 1> EFTIME_HEART{18};
    /// The rise of a person's heart per pass, made by the store's `Setting` from EFTIME_HEART.
    static inline std::vector<float> EFPY_HEART;
    static constexpr std::array<int32_t, 4> EFTIME_DEVELSAT{3, 6, 9, 12};
    static constexpr std::array<int32_t, 6> EFF_RECOVER02_TIME{4, 8, 12, 16, 20, 24};
    static constexpr std::array<int32_t, 6> EFF_RECOVER02_SEBF{0, 1, 2, 1, 2, 3};
    static constexpr std::array<std::array<int32_t, 2>, 4> EFF_RECOVER02_POS{
        {{0, -15}, {0, -2}, {0, -1}, {0, -2}}};
    static constexpr std::array<int32_t, 6> EFF_RECOVER00_TIME{4, 8, 12, 16, 20, 24};
    static constexpr std::array<int32_t, 4> EFF_RECOVER01_TIME{4, 8, 12, 16};
    static constexpr std::array<std::array<int32_t, 2>, 4> EFF_RECOVER01_POS{
        {{0, -7}, {0, -4}, {0, -4}, {0, 0}}};
    /// The effect table: per EFID_ row its ED_TYPE, ED_DIS, ED_TIME and ED_END. Row
    /// EFID_DISP_FIREBAR's end frame is the last entry of the people's fire-bar animation,
    /// which the people's table sets (`SetFirebarEnd`).
    static const std::array<std::array<int32_t, 4>, EFID_MAX>& EFFECT_DATA();
    static void SetFirebarEnd(int32_t frame);
    static const std::array<tfw::String, 4>& SEASON_STR();
    static constexpr std::array<int32_t, 5> BUILD_LB_FUKIDASI_HEIGHTTYPE{0, 1, 1, 1, 1};
    static const std::array<std::vector<int32_t>, 2>& FUKIDASHI_GENE_DATA();

    /// Menu window types (the windows `AppData::RemoveAllMenuForms` closes).
    static bool IsMenuType(int32_t type);
    /// Prints to the framework's log when printing is switched on.
    static void LogOut(const tfw::String& text);
};

}  // namespace game
