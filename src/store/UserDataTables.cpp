/*
 * Builds the popup texts on the first call and hands out the same table by const reference from
 * then on. The markers <0> and <1> hold the places of the values, and the co tags colour the text
 * they enclose.
 */
#include "store/UserDataTables.h"

#include "localisation/Language.h"

namespace game {

const std::array<tfw::String, 26>& UserDataTables::PUP_STR() {
    // A function-local static is initialised once, even when several threads make the first call
    // together.
    static const std::array<tfw::String, 26> table = [] {
        // The other languages drop the closing colour tag of the restock cost.
        const char16_t* autostock = tfw::Language::Japanese() ? u"景品の自動入荷 <0>個 <co=FF6895><1></co>"
                                                              : u"景品の自動入荷 <0>個 <co=FF6895><1>";
        // The position is the PUPID_ number, so the order must follow those constants: the text
        // chosen above stands at index 3, PUPID_AUTOSTOCKCOST. A new text needs a new id and a
        // larger array size.
        return std::array<tfw::String, 26>{
            u"<co=0064ff><0></co>を入手しました!",
            u"<co=0064ff><0></co>を手に入れました!",
            u"維持費 <co=ff6895><0></co>支払いました",
            autostock,
            u"<co=0064FF><0></co>円 入手しました",
            u"サービスの<co=0064FF><0></co>を入手",
            u"<co=0064FF><0></co>が実行可能です",
            u"ﾒﾆｭｰに<co=0064FF><0></co>が追加",
            u"<co=0064FF><0></co>が追加",
            u"満足ﾎﾟｲﾝﾄを<co=0064FF><0></co>入手しました",
            u"開発ﾎﾟｲﾝﾄを<co=0064FF><0></co>入手しました",
            u"<co=0064FF><0></co>を入手しました",
            u"<co=0064FF><0></co>の準備を開始",
            u"",
            u"<0>の大会ﾗﾝｸが<co=0064FF><1></co>になりました!",
            u"<co=0064FF><0></co>さんを雇用しました",
            u"ゲーム開発をスタートしました",
            u"<0>をﾘｻｲｸﾙしました",
            u"ｻｰﾋﾞｽの提供で<0>が<co=0064FF><1></co>上昇",
            u"ﾊｲｽｺｱﾁｬﾚﾝｼﾞに<co=0064FF><0></co>が追加",
            u"<co=0064FF><0></co>を入手しました",
            u"<co=0064FF><0></co>を<1>個入手しました",
            u"景品在庫が<co=FF6895>0</co>個のｹﾞｰﾑ機があります!",
            u"ﾛｹｰｼｮﾝﾃｽﾄが開始されました!",
            u"<co=0064FF>配置移動</co>が可能になりました!",
            u"お店のﾗﾝｸｱｯﾌﾟが可能です!",
        };
    }();
    return table;
}

}  // namespace game
