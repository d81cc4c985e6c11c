#pragma once
// An item of "item.txt" the store can hold in stock: shop prices and stock bounds, crane prize
// data, development raises, and its progress (known, bought, stock, restock switch).

#include <array>
#include <cstdint>
#include <vector>

#include "core/InputStream.h"
#include "core/OutputStream.h"
#include "core/String.h"
#include "gamedata/BaseData.h"
#include "gamedata/TableRow.h"

namespace tfw::ui {
class Graphics;
}

namespace game {

class ItemData : public BaseData {
public:
    static constexpr int32_t CATEGORY_TOY = 0, CATEGORY_LIFEGOODS = 1, CATEGORY_FOOD = 2, CATEGORY_GAME = 3,
                             CATEGORY_CHIP = 4, CATEGORY_BATCH = 5, CATEGORY_UNIFORM = 6,
                             CATEGORY_SPCORNER = 7;
    static constexpr int32_t TYPE_GUEST_OPERATION = 0, TYPE_GUEST_BRAIN = 1, TYPE_GUEST_REFLECTION = 2,
                             TYPE_GUEST_LUCK = 3, TYPE_GET_HEART = 4, TYPE_GET_DEVEL = 5, TYPE_GET_EXP = 6,
                             TYPE_GUEST_MONEY = 7;
    static constexpr int32_t UFOPIDX_DIFFICULT = 0, UFOPIDX_PRICE = 1;
    static constexpr int32_t UFOITEMTYPE_NONE = -1, UFOITEMTYPE_UFO = 0, UFOITEMTYPE_SWEET = 1;
    static constexpr int32_t UFOITEMGETPARAMIDX_TYPE = 0, UFOITEMGETPARAMIDX_VALUE = 1,
                             UFOITEMGETPARAMIDX_PLUSNUM = 2;
    static constexpr int32_t UFOITEMGETTYPE_GUEST_FIRE = 0, UFOITEMGETTYPE_HEART = 1,
                             UFOITEMGETTYPE_GUESTPARAM_GAME = 2, UFOITEMGETTYPE_GUESTPARAM_BRAIN = 3,
                             UFOITEMGETTYPE_GUESTPARAM_LUCK = 4;
    static constexpr int32_t FLAG_INIT = 1, FLAG_UFO_INIT = 2, FLAG_BUY_ONCE = 4, FLAG_TROPHY = 8;
    static constexpr int32_t STATE_UNFINDED = 0, STATE_FINDED = 1, STATE_BUY_SPITEM = 2;
    static constexpr int32_t HAVENUM_MAX = 999;
    static constexpr int32_t PRICE_BUY = 0, PRICE_SELL = 1;
    static constexpr int32_t COLUMN_NUM = 27;
    /// Background tile of the icon by category.
    static constexpr std::array<int32_t, 8> CATEGORY_ICON = {3, 2, 5, 1, 6, 4, 0, 0};

    /// Crane starting prizes (not food / food) and the trophy item: set by Setting.
    static inline std::vector<ItemData*> ufoInitList;
    static inline std::vector<ItemData*> ufoSweetInitList;
    static inline ItemData* itemData_trophy_ = nullptr;

    tfw::String name_;
    int32_t category_ = 0;
    int32_t icon_ = 0;
    int32_t spCorner_ = 0;
    int32_t type_ = 0;
    int32_t initSellNum_ = 0;
    int32_t initHaveNum_ = 0;
    int32_t rankShop_ = -1;
    Script termsScript_;
    int32_t price_ = 0;
    int32_t makerAddPoint_ = 0;
    std::array<int32_t, 2> ufoParam_{};
    int32_t ufoItemType_ = UFOITEMTYPE_NONE;
    std::vector<int32_t> ufoItemGetParam_;
    std::array<int32_t, 4> tenantItemUp_{};
    std::vector<int32_t> develGenerationPopular_;
    std::vector<int32_t> develGenderPopular_;
    int32_t tmJoinPrizeLv_ = 0;
    tfw::String explain_;
    std::vector<int32_t> itemStrenInfo_;
    int32_t develGenreCost_ = 0;

    int32_t haveNum_ = 0;
    bool isShopSee_ = false;
    bool isAutoStock_ = false;
    /// Scratch stock of the development windows.
    int32_t tempHaveNum = 0;

    ItemData() = default;
    explicit ItemData(const TableRow& row) { Load(row); }
    explicit ItemData(const tfw::String& line) : ItemData(TableRow(line)) {}
    void Load(const TableRow& row);
    /// Fills the crane starting-prize lists and the trophy item from the bound table.
    static void Setting();
    void NewGame();
    void ChangeState(int32_t state);
    void Serialize(tfw::OutputStream& out) const;
    void Deserialize(tfw::InputStream& in);

    bool IsBuyOnce() const { return Check(FLAG_BUY_ONCE); }
    bool IsPrize() const { return ufoItemType_ != UFOITEMTYPE_NONE; }
    void AddItem() { AddItem(1); }
    void AddItem(int32_t num);
    void SubItem() { SubItem(1); }
    void SubItem(int32_t num);
    /// The buying price for mode 0, a quarter of it (selling) for any other mode.
    int32_t GetPrice(int32_t mode) const { return mode == PRICE_BUY ? price_ : price_ / 4; }
    bool IsAutoStockChangeAble() const;
    bool IsLackPrize() const;
    /// The shop's list now (items it sells), moving unseen ones to known; the shared list,
    /// refilled by the next call.
    static const std::vector<ItemData*>& GetShopItemList();
    static bool IsExistShopItemNew();
    // The item's icon and the explanation lines of the item windows (drawn through the bound
    // TablePainter); `value` is not used.
    void Draw_icon(tfw::ui::Graphics& g, int32_t ox, int32_t oy, int32_t value) const;
    void Draw_winBtmExplain(tfw::ui::Graphics& g, int32_t ox, int32_t oy, int32_t anchor) const;
    void Draw_winBtmExplain2(tfw::ui::Graphics& g, int32_t ox, int32_t oy) const;
    static constexpr int32_t RESCOM_SEB_ITEMICON = 77, RESCOM_IMG_EFF_TENANTSTREN = 333;

    /// Plus marks the first explanation line draws for a development raise: 0, 1 (1-4),
    /// 2 (5-9) or 3 (10 and above).
    static int32_t PlusMarkNum(int32_t raise);
    /// What the icon painter draws for the icon number: 0 the item icon (mode 3), 1 a frame of
    /// the common sprite set, 2 the special-corner icon, -1 nothing.
    int32_t IconKind() const;

private:
    static inline std::vector<ItemData*> temp_shopItemList;
};

}  // namespace game
