#pragma once
// A fighting match over small battle tables made by code (two characters that act like the
// content pack's, shared being-hit acts, three tournaments), a fresh store, a recording world
// (events, sounds, effects, button feedback; keys scripted per pass) and a recording painter
// whose calls read as text lines. Everything class-wide the match changes is put back after.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "gamedata/TablesFixture.h"
#include "store/UserData.h"
#include "tournament/MatchPainter.h"
#include "tournament/MatchWorld.h"
#include "tournament/TournamentManager.h"
#include "tournament/TournamentPlayer.h"

namespace matchtest {

using namespace game;
using P = TournamentPlayer;
using M = TournamentManager;

/// The match's services, recorded; keys are set by the test and hold until changed.
class RecordingWorld : public MatchWorld {
public:
    std::set<int32_t> ran;
    std::vector<int32_t> events, sounds, jingles, buttonEffects;
    std::vector<std::array<int32_t, 5>> effects;
    int32_t effectPasses = 0;
    int32_t down = 0, repeat = 0, pressed = 0;

    bool CheckAlreadyEvent(int32_t id) override { return ran.count(id) != 0; }
    void ExecEvent(int32_t id) override {
        ran.insert(id);
        events.push_back(id);
    }
    void PlaySe(int32_t se) override { sounds.push_back(se); }
    void PlayJingle(int32_t j) override { jingles.push_back(j); }
    void AddEffectAnime(int32_t id, int32_t x, int32_t y, int32_t wait, int32_t value) override {
        effects.push_back({id, x, y, wait, value});
    }
    void UpdateEffect() override { ++effectPasses; }
    int32_t GameHeight() const override { return 280; }
    void AddButtonEffect(int32_t button) override { buttonEffects.push_back(button); }
    bool KeyState(int32_t keys) const override { return (down & keys) != 0; }
    bool KeyRepeat(int32_t keys) const override { return (repeat & keys) != 0; }
    bool KeyPressed(int32_t keys) override {
        const bool hit = (pressed & keys) != 0;
        pressed &= ~keys;
        return hit;
    }
    /// A key pressed in this pass: down and repeating (a first press repeats).
    void Press(int32_t keys) { down = repeat = keys; }
    void Release() { down = repeat = pressed = 0; }
};

/// Every call of the match's drawing as a text line; sizes as set by the test.
class RecordingPainter : public MatchPainter {
public:
    std::vector<std::string> lines;
    int32_t imageW = 240, imageH = 79, spriteW = 32, layers = 1;

    void SetColor(tfw::ui::Graphics&, int32_t r, int32_t g, int32_t b) override { Add("color", {r, g, b}); }
    void FillRect(tfw::ui::Graphics&, int32_t x, int32_t y, int32_t w, int32_t h) override {
        Add("fill", {x, y, w, h});
    }
    void DrawRect(tfw::ui::Graphics&, int32_t x, int32_t y, int32_t w, int32_t h) override {
        Add("rect", {x, y, w, h});
    }
    void PushClip(tfw::ui::Graphics&, int32_t x, int32_t y, int32_t w, int32_t h) override {
        Add("clip", {x, y, w, h});
    }
    void PopClip(tfw::ui::Graphics&) override { Add("unclip", {}); }
    void DrawSeb(tfw::ui::Graphics&, int32_t pack, int32_t seb, int32_t img, int32_t frame, int32_t x,
                 int32_t y) override {
        Add("seb", {pack, seb, img, frame, x, y});
    }
    void DrawSebFrame(tfw::ui::Graphics&, int32_t pack, int32_t seb, int32_t frame, int32_t x, int32_t y,
                      int32_t layer) override {
        Add("frame", {pack, seb, frame, x, y, layer});
    }
    void DrawImage(tfw::ui::Graphics&, int32_t pack, int32_t img, int32_t x, int32_t y) override {
        Add("image", {pack, img, x, y});
    }
    void DrawImagePart(tfw::ui::Graphics&, int32_t pack, int32_t img, int32_t x, int32_t y, int32_t sx,
                       int32_t sy, int32_t w, int32_t h) override {
        Add("part", {pack, img, x, y, sx, sy, w, h});
    }
    void DrawNumImage(tfw::ui::Graphics&, int32_t digits, int64_t value, int32_t x, int32_t y,
                      int32_t spacing, int32_t anchor) override {
        Add("number", {digits, static_cast<int32_t>(value), x, y, spacing, anchor});
    }
    void DrawFukidashi(tfw::ui::Graphics&, const tfw::String& text, int32_t x, int32_t y) override {
        lines.push_back("balloon " + text.ToUtf8() + " " + std::to_string(x) + "," + std::to_string(y));
    }
    void DrawBattleIcon(tfw::ui::Graphics&, int32_t x, int32_t y, int32_t mode, int32_t chara) override {
        Add("icon", {x, y, mode, chara});
    }
    void DrawEffect(tfw::ui::Graphics&) override { Add("effects", {}); }
    int32_t ImageWidth(int32_t, int32_t) const override { return imageW; }
    int32_t ImageHeight(int32_t, int32_t) const override { return imageH; }
    int32_t SpriteWidth(int32_t, int32_t, int32_t) const override { return spriteW; }
    int32_t LayerCount(int32_t, int32_t) const override { return layers; }

    /// The lines that start with `word` (and a space).
    std::vector<std::string> Starting(const std::string& word) const {
        std::vector<std::string> out;
        for (const std::string& l : lines)
            if (l.rfind(word + " ", 0) == 0 || l == word) out.push_back(l);
        return out;
    }
    std::string Text() const {
        std::string s;
        for (const std::string& l : lines)
            s += l + "\n";
        return s;
    }

private:
    void Add(const std::string& what, std::initializer_list<int32_t> values) {
        std::string s = what;
        bool first = true;
        for (int32_t v : values) {
            s += (first ? " " : ",") + std::to_string(v);
            first = false;
        }
        lines.push_back(s);
    }
};

/// One act row's columns after id, name and character: actId animeId sebFrame animeTime actType
/// attackJudge attackData actWay actSelectValue moveDisX moveDisY moveAnimeTime moveTime
/// moveAirTime moveSpInfo invincibleTime staminaSub flag.
using ActCols = std::vector<std::string>;

class MatchTest : public tables_test::TablesTest {
protected:
    static constexpr int32_t kCharas = 2;
    static constexpr int32_t kSharedRow = 24;  // rows of acts 12 to 16

    MatchTest() {
        savedBgMode_ = M::bgMode_;
        M::bgMode_ = M::BGMODE_SCROLL;
        M::operationMode = M::OPERATIONMODE_CPU;
        M::autoGuardMode = 0;
        M::DEBUG_DISP_COLLISON = 0;
        P::isDebugMode = false;
        UserData::DestroyInstance();
        M::DestroyInstance();
        BuildTables();
        Store();
    }
    ~MatchTest() override {
        M::DestroyInstance();
        UserData::DestroyInstance();
        M::bgMode_ = savedBgMode_;
        M::operationMode = M::OPERATIONMODE_CPU;
        M::autoGuardMode = 0;
        M::DEBUG_DISP_COLLISON = 0;
        M::DEBUG_FLG_CHANGECHARA = false;
        P::isDebugMode = false;
    }

    /// The columns of a row written with spaces between them.
    static ActCols Cols(const std::string& row) {
        ActCols cols;
        std::istringstream in(row);
        for (std::string c; in >> c;)
            cols.push_back(c);
        return cols;
    }
    /// The act rows of a character, acts 0 to 11; its attacks are rows 5c to 5c + 4 (column 6,
    /// "A" + the attack), its guard is the guard-slide row for character 0.
    static std::vector<ActCols> OwnActs(int32_t c) {
        // act anime frames times type judge atk way weight disX disY anime move air sp inv stamina flag
        std::vector<ActCols> rows{
            Cols("0  0 0&1     16&32       0 0 -1 1 30   0  0 32 32  0 -1 0  0 1"),
            Cols("1  8 0&1&2&3 4&8&12&16   6 0 -1 0 40  24  0 16 16  0 -1 0  0 1"),
            Cols("2  8 3&2&1&0 4&8&12&16   6 0 -1 2 20 -24  0 16 16  0 -1 0  0 1"),
            Cols("3  7 0&1     12&24       7 0 -1 1 10   0 40 24 24 24 -1 0  2 1"),
            Cols("4  7 0&1     12&24       7 0 -1 0 10  40 40 24 24 24 -1 0  2 1"),
            Cols("5  7 0&1     12&24       7 0 -1 2 10 -40 40 24 24 24 -1 0  2 1"),
            Cols("6  1 0&1&2   6&12&18     1 1 A0 3 40   8  0 18 10  0 -1 0  3 1"),
            Cols("7  2 0&1&2   6&12&20     2 1 A1 3 30  10  0 20 12  0 -1 0  4 1"),
            Cols("8  3 0&1&2&3 6&12&18&24  3 1 A2 3 20   6 16 24 14  0  0 0  6 1"),
            Cols("9  5 0&1&2&3 9&18&27&36  4 1 A3 3 10   0  0 36 20  0 -1 0 12 1"),
            Cols("10 6 0&1     10&20       5 2 A4 3 30  30  0 -1  0  0 -1 0  4 1"),
            Cols("11 4 0&1     10&20       8 0 -1 4 30  -4  0 20 20  0 -1 0  1 1"),
        };
        for (ActCols& r : rows)
            if (r[6][0] == 'A') r[6] = std::to_string(5 * c + std::stoi(r[6].substr(1)));
        if (c == 0) rows[11][17] = "5";
        return rows;
    }
    static std::vector<ActCols> SharedActs() {
        return {
            Cols("12  9 0&1     8&16        9 0 -1 5 0  -6  0 16 16 0  -1  4 0 3"),
            Cols("13 10 0&1     8&16       10 0 -1 5 0  -6 20 -1 16 16 -1  6 0 3"),
            Cols("14 11 0&1&2&3 8&16&24&32 11 0 -1 5 0 -16 20 -1 32 32 -1 32 0 3"),
            Cols("15 11 0&1&2&3 8&16&24&32 11 0 -1 5 0 -16 20 -1 32 32 -1 32 0 3"),
            Cols("16 11 0&1&2&3 8&16&24&32 11 0 -1 5 0 -16 20 -1 32 32 -1 32 0 3"),
        };
    }
    /// Attack columns after id and name: start continue num damage ox oy w h ground air flag.
    static std::vector<std::vector<std::string>> Attacks() {
        const std::string hit = std::to_string(kSharedRow), air = std::to_string(kSharedRow + 1);
        return {{"4", "6", "1", "10", "8", "32", "20", "16", hit, air, "1"},
                {"5", "6", "1", "20", "8", "30", "22", "16", hit, air, "1"},
                {"5", "6", "1", "28", "6", "34", "20", "20", std::to_string(kSharedRow + 2), air, "1"},
                {"8", "12", "3", "24", "4", "30", "34", "18", std::to_string(kSharedRow + 3), air, "1"},
                {"3", "-1", "1", "24", "4", "12", "22", "28", hit, air, "1"}};
    }

    /// Rebuilds the battle tables; `change` may edit any act row (by row number) or attack first.
    void BuildTables(const std::function<void(std::vector<ActCols>&, std::vector<std::vector<std::string>>&)>&
                         change = nullptr) {
        std::vector<ActCols> actCols;
        for (int32_t c = 0; c < kCharas; ++c)
            for (auto& s : OwnActs(c))
                actCols.push_back(s);
        for (auto& s : SharedActs())
            actCols.push_back(s);
        std::vector<std::vector<std::string>> atkCols;
        for (int32_t c = 0; c < kCharas; ++c)
            for (auto& s : Attacks())
                atkCols.push_back(s);
        if (change) change(actCols, atkCols);

        std::vector<tfw::String> actLines, atkLines;
        for (size_t i = 0; i < actCols.size(); ++i) {
            std::vector<std::string> cols{std::to_string(i), "act", std::to_string(i < 24 ? i / 12 : 0)};
            cols.insert(cols.end(), actCols[i].begin(), actCols[i].end());
            actLines.push_back(tables_test::Line(cols, {}));
        }
        for (size_t i = 0; i < atkCols.size(); ++i) {
            std::vector<std::string> cols{std::to_string(i), "attack"};
            cols.insert(cols.end(), atkCols[i].begin(), atkCols[i].end());
            atkLines.push_back(tables_test::Line(cols, {}));
        }
        acts = Make<ActData>("battleData.txt", actLines);
        attacks = Make<AttackData>("attackData.txt", atkLines);
        charas = Make<ActChara>(
            "battleChara.txt",
            {tables_test::CharaLine(0, {{10, "a&b&c&d&e"}, {11, "30&40"}, {12, "1"}}),
             tables_test::CharaLine(
                 1,
                 {{2, "100"}, {3, "100"}, {4, "1"}, {5, "1"}, {10, "a&b&c&d&e"}, {11, "30&40"}, {12, "0"}})});
        // 0: one opponent; 1: two opponents (first match: opponent 1); 2: a permanent-aura boss.
        tms = Make<TMData>("tm.txt", {tables_test::TmLine(0, {{12, "100"}, {13, "1"}}),
                                      tables_test::TmLine(
                                          1, {{10, "boss&first"}, {11, "0&1"}, {12, "800&200"}, {13, "1&0"}}),
                                      tables_test::TmLine(2, {{12, "300"}, {13, "1"}, {25, "2"}})});
        guests = Make<GuestData>("guestData.txt", {tables_test::GuestLine(0, {{26, "1"}}),
                                                   tables_test::GuestLine(1, {{26, "0"}})});
        ActData::ClearActDataList();
        P::SettingActRows();
    }

    /// The store with a show at `showState` of tournament `tm`, with the store's entrant `guest`
    /// (-1: no player list).
    UserData& Store(int32_t tm = 0, int32_t showState = UserData::TMSTATE_GAME_MAIN, int32_t guest = 0) {
        UserData& u = *UserData::GetInstance();
        u.tm_[UserData::TM_MAKER] = tm;
        u.tm_[UserData::TM_STATE] = showState;
        u.tm_[UserData::TM_FIRSTENEMYINDEX] = tms[static_cast<size_t>(tm)]->IsOneMatch() ? 0 : 1;
        for (auto& team : u.playerList_)
            team.RemoveAllElements();
        if (guest >= 0) {
            std::array<int32_t, UserData::PL_MAX> rec{};
            rec[UserData::PL_DATA] = guest;
            u.playerList_[UserData::PLTEAM_STORE].AddElement(rec);
        }
        return u;
    }

    /// The match over the store, set up and idle.
    M& Match() { return *M::GetInstance(); }
    /// A match set up and stepped into the fight (states 1 and 2 passed).
    M& Fighting() {
        M& m = Match();
        m.ChangeState(M::STATE_START);
        while (m.state_ != M::STATE_FIGHT)
            m.Update();
        return m;
    }

    RecordingWorld recWorld;
    ScopedMatchWorld scopedWorld_{recWorld};
    RecordingPainter painter;
    ScopedMatchPainter scopedPainter_{painter};

private:
    int32_t savedBgMode_ = M::BGMODE_SCROLL;
};

}  // namespace matchtest
