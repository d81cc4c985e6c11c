// The window tables taken from other classes' tables (built on first use, after those classes'
// own), and the reset of the shared work statics.
#include "windows/SubFormTables.h"
#include "gamedata/BaseGameData.h"
#include "gamedata/GuestData.h"

namespace game {

using tfw::String;

// The order follows the ITEMGETTYPE_ numbers, with ITEMGETTYPE_DEVEL (9) taken from BaseGameData.
// Building inside the function delays that read to the first call; a static at namespace level
// could be built before the table it reads.
const std::array<String, SubFormTables::ITEMGETTYPE_MAX>& SubFormTables::ITEMGETTYPE_NAME() {
    static const std::array<String, ITEMGETTYPE_MAX> names{
        String(u"お金"),     String(u"お客"),
        String(u"店員"),     String(u"ゲーム機"),
        String(u"ｱｲﾃﾑ"),     String(u"ゲーム開発ｷｯﾄ"),
        String(u"配置移動"), String(u"人気"),
        String(u"ハート"),   String::FromUtf8(BaseGameData::DATA_NAME[0]),
        String(u"活動"),     String(u"ﾕﾆﾌｫｰﾑ"),
        String(u"専門ｺｰﾅｰ")};
    return names;
}

const std::array<std::vector<String>, 3>& SubFormTables::EFFV_ELEMENTNAME() {
    // The rows hold 2, 3 and 5 names, so a loop must use the row's own size.
    static const std::array<std::vector<String>, 3> names{{
        {String(u"活動"), String(u"お店の人気")},
        {String(u"人気"), String(u"面白さ"), String(u"難度")},
        {String::FromUtf8(BaseGameData::PARAM_NAME[3]), String::FromUtf8(BaseGameData::PARAM_NAME[0]),
         String::FromUtf8(BaseGameData::PARAM_NAME[1]), String::FromUtf8(BaseGameData::PARAM_NAME[2]),
         GuestData::PARAM_NAME[0]},
    }};
    return names;
}

// Has to list every shared work static of the header; one added there but not here would carry its
// old value into a new run.
void SubFormTables::ResetSharedStatics() {
    shopMode_helpMsg = String(u"");
    shopMode_helpMsgCnt = shopMode_helpMsg_itemId = shopMode_helpMsg_price = shopMode_helpMsg_num = 0;
    PUPULARVALUE_NOW = PUPULARVALUE_PRI = 0;
    LASTSELECT_MAKERID = 0;
    gameDisplayParam = {};
    hcpPos = {};
    gameRoomUpValue = {};
    EFFMETER_OUTARY = {};
    chCombiGood_ary_add = {};
    chCombiGood_ary_now = {};
    develAddAry_param = {};
    develAddAry_rateParam = {};
    develAddAry_popular = {};
    joinList = {};
    genePopularList = {};
    buildLbList = {};
    chCombiList = {};
    // Goes back to no list at all, which differs from a list that is present but empty.
    gameRoomSpBonusList.reset();
}

}  // namespace game
