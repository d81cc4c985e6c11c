/*
 * Splits one interface between two sources, so a machine can ask about people and about the store
 * through a single object. Calls about the store pass straight through In(), which picks the inner
 * world or a neutral one each time. Calls about a person carry an id, which is looked up in the
 * HumanWorld at that moment; the answer then comes from the person or from the guest row behind
 * it. The object keeps no state besides its two links, so it can be created and dropped freely as
 * long as it is not still in use as the bound world.
 */
#pragma once
// The machines' view of the store's people: answers GameMachineWorld's questions about persons
// (by their uid_) from a HumanWorld, and hands every other question (money, events, items, map)
// to the world the shell bound before (`inner`). Bind it in place of that one.

#include "store/GameMachineWorld.h"

namespace game {

class Human;
class HumanWorld;

// A new virtual function in GameMachineWorld needs a decision here: forward it, or answer it from
// the people. Left out, it would compile as long as the base has a body, but calls would stop at
// the base version and not reach the inner world.
class HumanGameMachineWorld : public GameMachineWorld {
public:
    /// `inner` may be null (the neutral answers); both must outlive this object.
    HumanGameMachineWorld(HumanWorld& people, GameMachineWorld* inner) : people_(people), inner_(inner) {}

    HumanWorld& People() const { return people_; }
    /// The person with that uid_, or null.
    Human* FindByUid(int32_t id) const;

    // --- Forwarded ------------------------------------------------------------------------
    int32_t SaveMonth() const override { return In().SaveMonth(); }
    // The forwarding calls are plain one-liners that pass arguments and results on unchanged. Any
    // rule about money, events or stock therefore belongs in the inner world and not here.
    void AddMoney(int32_t amount, int32_t recordId) override { In().AddMoney(amount, recordId); }
    bool CheckAlreadyEvent(int32_t id) const override { return In().CheckAlreadyEvent(id); }
    void ExecEvent(int32_t id, const tfw::String& args) override { In().ExecEvent(id, args); }
    void AddPopupMessage(int32_t id, const tfw::String& text) override { In().AddPopupMessage(id, text); }
    // This effect has no person id and goes to the inner world. Effects around a person go through
    // ShowValueEffect and ShowFireGauge instead, which add to that person's own list.
    void AddEffectVStop(int32_t id, int32_t sx, int32_t sy, int32_t wait, int32_t value) override {
        In().AddEffectVStop(id, sx, sy, wait, value);
    }
    void PushGenerationBonusUp(int32_t g, int32_t s) override { In().PushGenerationBonusUp(g, s); }
    void PushGenerationAllInfo() override { In().PushGenerationAllInfo(); }
    void PushLocationTestResult() override { In().PushLocationTestResult(); }
    void ResetOffscreen() override { In().ResetOffscreen(); }
    void AddHeart(int32_t n) override { In().AddHeart(n); }
    Map* GetMap() override { return In().GetMap(); }
    int32_t GenerationCount() const override { return In().GenerationCount(); }
    int32_t EventOccurIndex(int32_t g) const override { return In().EventOccurIndex(g); }
    void SetEventOccurIndex(int32_t g, int32_t i) override { In().SetEventOccurIndex(g, i); }
    int32_t EventOccurRowCount() const override { return In().EventOccurRowCount(); }
    int32_t EventOccurTermValue(int32_t r) const override { return In().EventOccurTermValue(r); }
    int32_t SpCornerCount() const override { return In().SpCornerCount(); }
    SpCorner SpCornerAt(int32_t r) const override { return In().SpCornerAt(r); }
    // An empty optional from the inner world is handed on as it is, so callers must still test it.
    // The same holds for ItemAt.
    std::optional<std::vector<Address>> SetMathCells(int32_t x, int32_t y) const override {
        return In().SetMathCells(x, y);
    }
    void UpdateSpCorner(int32_t x, int32_t y) override { In().UpdateSpCorner(x, y); }
    std::optional<PrizeItem> ItemAt(int32_t id) const override { return In().ItemAt(id); }
    bool ItemLacksPrize(int32_t id) const override { return In().ItemLacksPrize(id); }
    void SubItem(int32_t id) override { In().SubItem(id); }
    void AddAutoStock(int32_t id) override { In().AddAutoStock(id); }
    std::vector<int32_t> UfoInitList() const override { return In().UfoInitList(); }
    std::vector<int32_t> UfoSweetInitList() const override { return In().UfoSweetInitList(); }
    void DrawCommonClear(tfw::ui::Graphics& g, int32_t x, int32_t y, int32_t f) override {
        In().DrawCommonClear(g, x, y, f);
    }
    void DrawUfo(tfw::ui::Graphics& g, const GameMachine& m, bool t, int32_t x, int32_t y) override {
        In().DrawUfo(g, m, t, x, y);
    }

    // --- People -------------------------------------------------------------------------------
    int32_t HumanCount() const override;
    // Positions follow the store's person list and hold only while that list stays unchanged; the
    // id is the value to keep between passes.
    int32_t HumanIdAt(int32_t index) const override;
    int32_t HumanIndexOf(int32_t id) const override;
    Group GroupOf(int32_t id) const override;
    int32_t OnePlayMoney(int32_t id) const override;
    bool IsAura(int32_t id) const override;
    int32_t GamePlayEva(int32_t id, const GameMachine& m) const override;
    int32_t PlayGameRoopNum(int32_t id, GameMachine& m) override;
    int32_t MedalHitRate(int32_t id, const GameMachine& m) const override;
    int32_t MedalNum(int32_t id, const GameMachine& m, bool hit) override;
    void AddMedal(int32_t id, int32_t n) override;
    int32_t GuestRowMedals(int32_t id) const override;
    void RegistCharaFukidashi(int32_t id, int32_t kind, int32_t wait) override;
    void AddGameFavor(int32_t id, int32_t kindId, int32_t add) override;
    void SetHaveObj(int32_t id, int32_t haveObj) override;
    void QueueCraneJoy(int32_t id, int32_t wait) override;
    // Reads the person's own enthusiasm parameter, whereas AddGuestParam and GuestRowMedals work
    // on the guest row. The two are separate stores and are not brought in line here.
    int32_t FireParam(int32_t id) const override;
    void ShowFireGauge(int32_t id, int32_t from, int32_t to) override;
    void AddFireParam(int32_t id, int32_t add) override;
    void ShowValueEffect(int32_t id, int32_t icon, int32_t index, int32_t value) override;
    void AddGuestParam(int32_t id, int32_t param, int32_t add) override;
    void MarkUfoGetItem(int32_t id, int32_t item) override;
    // Returned by value, so the caller may change the weights without touching the guest row.
    std::array<int32_t, 4> GoSelectWeights(int32_t id) const override;
    int32_t GuestGeneration(int32_t id) const override;
    int32_t GuestGender(int32_t id) const override;

private:
    // Const, yet it returns a writable world, so the const questions and the changing calls can
    // share it. It is the one place where a null inner world is handled; forwarding through inner_
    // directly would lose that.
    GameMachineWorld& In() const;
    HumanWorld& people_;
    // Borrowed and never deleted here. Null is allowed and selects the neutral world.
    GameMachineWorld* inner_;
};

}  // namespace game
