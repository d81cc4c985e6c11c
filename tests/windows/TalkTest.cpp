// The talk window: records read by their one layout (first and continuing alike), the argument's
// parts in the placeholders, the English notice that replaces talk 36, the table's check at load,
// the speaker painted by kind, and, on the booted game, pages turned by confirms with the typing
// waited for or skipped, a talk going on with its next record, the half second of ignored touches
// over the game screen and the trace of a talk that failed in its step.

#include <filesystem>

#include "host/PngCodec.h"
#include "localisation/Language.h"
#include "shell/TalkRecord.h"
#include "support/HeadlessGame.h"
#include "windows/WindowFixture.h"

namespace windowtest {
namespace {

using game::SubForm;
using game::TalkRecord;
namespace key = host::key;

// Turns each page into a UTF-8 std::string, so expected pages can be written as plain literals.
// Order and count stay as they are, and an empty list gives an empty list.
std::vector<std::string> Utf8(const std::vector<String>& list) {
    std::vector<std::string> out;
    for (const String& s : list)
        out.push_back(s.ToUtf8());
    return out;
}

class TalkTest : public WindowFixture {
protected:
    // The talk table is static and the tests here assign it directly, so it is emptied before the
    // base tear-down; otherwise the records of one test would still be there when the next one
    // starts.
    void TearDown() override {
        game::AppData::talks_.clear();
        WindowFixture::TearDown();
    }
};

TEST_F(TalkTest, ARecordGivesTheSpeakerTheNextRecordAndThePagesWithTheArgumentsPartsInThePlaceholders) {
    // The fields are separated by TABs: a name, the speaker's kind, the speaker's index, the next
    // record, then one field for each page. Record 0 therefore reads as kind 0, index -1, next
    // record 1 and two pages.
    game::AppData::talks_ = {String(u"greeting\t0\t-1\t1\t<0>さん、ようこそ!\t<1>と<0>の店です"),
                             String(u"more\t1\t3\t-1\tまたね")};
    auto talk = SubForm::MakeTalkForm(0, String(u"Aki\tBen"));
    EXPECT_EQ(talk->type_, SubForm::TYPE_TALK);
    EXPECT_EQ(talk->humanCharaType_, SubForm::TALK_TYPE_SPCHARA);
    EXPECT_EQ(talk->humanCharaIndex_, -1);
    EXPECT_EQ(talk->nextIndex_, 1);
    // The argument is split at its TAB into part 0 "Aki" and part 1 "Ben". The second page has <1>
    // before <0>, which shows that a placeholder picks its part by number and not by the order in
    // which it appears.
    EXPECT_EQ(Utf8(talk->textAry_), (std::vector<std::string>{"Akiさん、ようこそ!", "BenとAkiの店です"}));
    EXPECT_EQ(talk->textIdx_, 0);
    EXPECT_EQ(talk->textLay_->GetText(), String(u"Akiさん、ようこそ!"));
    // The argument is kept whole, TAB included, beside the pages already filled in. A talk that
    // goes on with another record needs it again for the placeholders there.
    EXPECT_EQ(talk->talkArg_, String(u"Aki\tBen"));
    // A speaker given by the opener replaces the record's; -1 keeps it.
    auto guest = SubForm::MakeTalkForm(0, String(), SubForm::TALK_TYPE_CHARA, 2);
    EXPECT_EQ((std::array<int32_t, 2>{guest->humanCharaType_, guest->humanCharaIndex_}),
              (std::array<int32_t, 2>{1, 2}));
    EXPECT_EQ(Utf8(guest->textAry_)[0], "<0>さん、ようこそ!") << "no argument, no substitution";
    // A talk from a text: its TAB-separated pages, no next record.
    auto text = SubForm::MakeTalkForm(1, 4, String(u"一\t<0>二"), String(u"X"));
    EXPECT_EQ(Utf8(text->textAry_), (std::vector<std::string>{"一", "X二"}));
    EXPECT_EQ(text->nextIndex_, -1);
    EXPECT_EQ((std::array<int32_t, 2>{text->humanCharaType_, text->humanCharaIndex_}),
              (std::array<int32_t, 2>{1, 4}));
    // No record there, or one without its fields, is a failure of the caller.
    EXPECT_THROW(SubForm::MakeTalkForm(5, String()), tfw::IndexOutOfRangeException);
    // Becomes record 2 of the table, with a name and a kind but nothing after them. The record
    // exists, so the failure is one of format, not of index as for record 5 above.
    game::AppData::talks_.push_back(String(u"broken\t0"));
    EXPECT_THROW(SubForm::MakeTalkForm(2, String()), tfw::FormatException);
}

TEST_F(TalkTest, TheArgumentsPartsAreTranslatedAndEnglishPlayersReadTheirOwnNoticeForTalk36) {
    tfw::Language::InstallHooks();
    // The language has to be chosen before the talks are made, because MakeTalkForm already fills
    // the pages: the expectations below read textAry_ with no frame run in between.
    tfw::Language::SetPriorityLanguage(1);
    tfw::Language::SetTextTable(tfw::Language::RowTable{{String(u"お客さん"), String(u"guests")}});
    // 37 equal records make 36 the last valid index. Record 0 has the same text as record 36, so
    // the different pages below come from the index and the language, not from the record.
    game::AppData::talks_.assign(37, String(u"t\t0\t-1\t-1\t<0>が来ました"));
    auto talk = SubForm::MakeTalkForm(0, String(u"お客さん"));
    // The table has a row for the argument only, so "guests" lands inside a page that otherwise
    // keeps its own text.
    EXPECT_EQ(Utf8(talk->textAry_), (std::vector<std::string>{"guestsが来ました"}));
    auto notice = SubForm::MakeTalkForm(36, String());
    EXPECT_EQ(Utf8(notice->textAry_),
              (std::vector<std::string>{"This month there is a hi-score challenge!",
                                        "Why not try practicing at the game mixer?"}));
    EXPECT_EQ(notice->nextIndex_, -1);
    // With language 0 the same index gives its record's page again, with the argument in it: the
    // notice is chosen anew whenever a talk is made and leaves the table unchanged.
    tfw::Language::SetPriorityLanguage(0);
    EXPECT_EQ(Utf8(SubForm::MakeTalkForm(36, String(u"X"))->textAry_),
              (std::vector<std::string>{"Xが来ました"}));
}

TEST_F(TalkTest, ATalkTableThatBreaksTheLayoutIsRefusedNamingTheRecord) {
    struct Case {
        const char* what;
        std::vector<std::u16string> records;
        const char* error;  // empty: accepted
    };
    // The table is checked against 3 guests and 2 tournaments, so guest 3 and tournament 2 are the
    // first indexes past the end, while guest 2 in the sound table is the last one allowed. An
    // index of -1 passes for kind 0 and for kind 3. In the circle 0, 1, 2, 1 the error names
    // record 0, where the talk starts, although record 0 is not part of the loop itself.
    const std::vector<Case> cases{
        {"sound", {u"a\t0\t-1\t1\tone", u"b\t1\t2\t-1\ttwo\tthree", u"c\t3\t-1\t-1\tfour"}, ""},
        {"too few fields", {u"a\t0\t-1\t-1\tone", u"b\t0\t-1"}, "record 1: a talk record is a name"},
        {"no page", {u"a\t0\t-1\t-1"}, "record 0: a talk record needs at least one page"},
        {"a kind that is not a number", {u"a\tx\t-1\t-1\tone"}, "record 0: the speaker kind is not a number"},
        {"an unknown kind", {u"a\t7\t0\t-1\tone"}, "record 0: speaker kind 7 is not 0 to 3"},
        {"a fixed character that is not one",
         {u"a\t0\t5\t-1\tone"},
         "record 0: speaker 5 is not one of the fixed"},
        {"a guest past the table",
         {u"a\t1\t3\t-1\tone"},
         "record 0: speaker 3 is not a row of the guest table"},
        {"a tournament past the table",
         {u"a\t2\t0\t-1\tone", u"b\t3\t2\t-1\ttwo"},
         "record 1: speaker 2 is not a row of the tournament table"},
        {"a next record past the table",
         {u"a\t0\t-1\t2\tone"},
         "record 0: the next record 2 is not in the table"},
        // The talk of record 0 never ends: it comes round to record 1 again and again.
        {"a circle",
         {u"a\t0\t-1\t1\tone", u"b\t0\t-1\t2\ttwo", u"c\t0\t-1\t1\tthree"},
         "record 0: the talk continues in a circle"},
        {"a record that continues with itself",
         {u"a\t0\t-1\t0\tone"},
         "record 0: the talk continues in a circle"},
    };
    for (const Case& c : cases) {
        std::vector<String> records;
        for (const auto& r : c.records)
            records.emplace_back(r.c_str());
        // Both outcomes are checked: a table that passes must have an empty expected error, and
        // one that is refused must have a text to compare. Another type of exception is not caught
        // here and fails the test.
        try {
            TalkRecord::CheckTable(records, 3, 2);
            EXPECT_STREQ(c.error, "") << c.what;
        } catch (const tfw::FormatException& e) {
            // Needed beside the prefix check below: an empty string is found at position 0 of any
            // message, so a sound table that was refused would pass that check alone.
            EXPECT_NE(std::string(c.error), "") << c.what << ": " << e.Message().ToUtf8();
            // Searching backwards from position 0 can match only at the very start, so this is a
            // prefix test. The message may go on after the expected words.
            EXPECT_EQ(e.Message().ToUtf8().rfind(c.error, 0), 0u) << c.what << ": " << e.Message().ToUtf8();
        }
    }
}

TEST_F(TalkTest, TheTalkIsDrawnInItsFrameWithThePageTheSpeakerByKindAndATouchAnywhere) {
    game::AppData::talks_ = {String(u"t\t0\t-1\t-1\tこんにちは")};
    struct Case {
        const char* what;
        int32_t kind, index;
        Lines face;  // the face's drawing and the name
    };
    const std::vector<Case> cases{
        {"the secretary", 0, -1, {"image com126 @194,191 src 0,0 30x30", "text 'ミナコ' @84,177 a17"}},
        {"the pumpkin company",
         0,
         2,
         {"image com173 @194,191 src 10,0 30x30", "text 'ﾊﾟﾝﾌﾟｷﾝ商会' @84,177 a17"}},
        {"the bear", 0, 4, {"image com174 @194,191 src 10,0 30x30", "text 'クマックス' @84,177 a17"}},
        {"the association (its figure comes with the event characters)",
         0,
         3,
         {"text '日本ｹﾞｰｾﾝ協議会' @84,177 a17"}},
        {"nobody", 0, 0, {}},
        {"nobody either", 0, 1, {}},
        {"no guest", 1, -1, {}},
        {"a guest the table does not have", 1, 40, {}},
    };
    for (const Case& c : cases) {
        // Drops the talk of the previous case, so each speaker is drawn by a talk pushed onto a
        // fresh form manager.
        game::FormManager::ResetForTest();
        auto talk = Push(SubForm::MakeTalkForm(0, String(), c.kind, c.index));
        talk->Update();
        WindowRecorder g;
        talk->Draw(g);
        Lines face;
        for (const std::string& l : g.lines)
            if (l.find("@194,191") != std::string::npos || l.find("@84,177") != std::string::npos)
                face.push_back(l);
        // The lines were picked by position, not by image or name, so a face or a name drawn for
        // one of the "nobody" cases would show up here as an extra line.
        EXPECT_EQ(face, c.face) << c.what;
        // The frame of 202 x 122, the box, the decoration, the page and the touch.
        EXPECT_EQ(g.lines[2], "rect @18,69 203x124") << c.what;
        EXPECT_EQ(g.With("image com6 @174,168").size(), 1u) << c.what;
        EXPECT_EQ(g.With("layout"), (Lines{"layout 'こんにちは' @37,101"})) << c.what;
        EXPECT_EQ(g.With("touch"), (Lines{"touch 2 screen value 0"})) << c.what;
    }
}

// On the booted game: talks pushed over the title or the game screen, read by keys and taps.
class TalkPlayTest : public gametest::HeadlessGameFixture {
protected:
    void TearDown() override {
        // Cuts the table back to the length AddRecords noted, which removes the test's records and
        // leaves those loaded at boot.
        game::AppData::talks_.resize(kept_);
        gametest::HeadlessGameFixture::TearDown();
    }
    /// Adds records to the loaded talk table; the index of the first.
    int32_t AddRecords(std::initializer_list<const char16_t*> records) {
        // The old size is both the length to return to and the index of the first new record,
        // since records are appended. Call this once per test: a second call would move the mark
        // past the records added first.
        kept_ = game::AppData::talks_.size();
        for (const char16_t* r : records)
            game::AppData::talks_.emplace_back(r);
        return static_cast<int32_t>(kept_);
    }
    std::shared_ptr<SubForm> Open(int32_t record) {
        // The argument is fixed, so <0> in any record opened this way reads "Arcade".
        auto talk = SubForm::MakeTalkForm(record, String(u"Arcade"));
        Data().Push(talk);
        Frames(1);
        return talk;
    }
    /// Confirms until the talk closes, `wait` frames before each; the pages seen, one per confirm.
    std::vector<std::string> Read(const std::shared_ptr<SubForm>& talk, int wait) {
        std::vector<std::string> seen;
        // Stops when another form is on top, or after 20 confirms, so a talk that never closes
        // fails its expectations and does not hang the run.
        while (TopIs(talk.get()) && seen.size() < 20) {
            Frames(wait);
            // Taken before the key is sent: the entry is what the player saw when confirming,
            // marked if the layout had not reached its end.
            seen.push_back(talk->textLay_->GetText().ToUtf8() + (talk->textLay_->IsEnd() ? "" : " (typing)"));
            Key(key::Return);
        }
        return seen;
    }
    size_t kept_ = 0;
};

TEST_F(TalkPlayTest, EachConfirmShowsTheWholePageOrTurnsItAndTheLastClosesTheTalk) {
    BootToTitle();
    const int32_t at =
        AddRecords({u"three\t0\t-1\t-1\t一ページ目のお話はここまで長く続きます。\t"
                    u"二ページ目のお話もここまで長く続きます。\t<0>の三ページ目のお話もここまで続きます。"});
    // Each page read to its end before the confirm: three confirms.
    auto talk = Open(at);
    EXPECT_EQ(Read(talk, 30), (std::vector<std::string>{"一ページ目のお話はここまで長く続きます。",
                                                        "二ページ目のお話もここまで長く続きます。",
                                                        "Arcadeの三ページ目のお話もここまで続きます。"}));
    EXPECT_TRUE(TopIs(&Title()));
    // Confirmed while typing: the first confirm of a page shows it whole, the second turns it.
    talk = Open(at);
    const std::vector<std::string> seen = Read(talk, 0);
    // Three pages with two confirms each, one to complete the text and one to turn the page.
    EXPECT_EQ(seen.size(), 6u);
    EXPECT_EQ(seen[0], "一ページ目のお話はここまで長く続きます。 (typing)");
    EXPECT_EQ(seen[1], "一ページ目のお話はここまで長く続きます。");
    EXPECT_EQ(seen[2], "二ページ目のお話もここまで長く続きます。 (typing)");
    EXPECT_TRUE(TopIs(&Title()));
    EXPECT_EQ(talk->result_, -1) << "a talk answers nothing";
}

TEST_F(TalkPlayTest, ATalkGoesOnWithItsNextRecordReadByTheSameLayoutAndKeepsItsSpeaker) {
    BootToTitle();
    const int32_t at =
        AddRecords({u"first\t0\t2\t-1\t最初のお話", u"second\t0\t-1\t-1\t<0>への二つ目\tもう一つ"});
    // The index of the second record is known only after adding, because the loaded table comes
    // first. If that held 40 records, the first new one would be 40 and its next record 41.
    game::AppData::talks_[static_cast<size_t>(at)] =
        String::FromUtf8("first\t0\t2\t" + std::to_string(at + 1) + "\t最初のお話");
    auto talk = Open(at);
    EXPECT_EQ(talk->humanCharaIndex_, 2);
    // Read follows one form only, so pages from both records in its list mean that the same talk
    // took over the next record and no second window was opened.
    EXPECT_EQ(Read(talk, 30), (std::vector<std::string>{"最初のお話", "Arcadeへの二つ目", "もう一つ"}));
    // The second record has speaker index -1, which does not replace the 2 taken from the first.
    EXPECT_EQ(talk->humanCharaIndex_, 2) << "the speaker stays";
    EXPECT_EQ(talk->nextIndex_, -1);
}

TEST_F(TalkPlayTest, ATalkOverTheGameScreenIgnoresTapsForHalfASecondThenATapConfirms) {
    BootToTitle();
    ChooseNewGame("Talk Store");
    // The game screen has to be on top before the push, since the ignored touches belong to a talk
    // that comes up directly over it.
    ASSERT_TRUE(RunUntil([&] { return TopIs(Data().frmGame_.get()); }, 60));
    const int32_t at = AddRecords({u"short\t0\t-1\t-1\tはい"});
    auto talk = SubForm::MakeTalkForm(at, String());
    Data().Push(talk);
    Frames(2);
    ASSERT_TRUE(TopIs(talk.get()));
    EXPECT_NE(talk->touchInvalidTime_, 0) << "it came up straight over the game screen";
    game::GameView* view = game::GameView::GetInstance();
    // Press and release each get a frame of their own. The point lies 60 pixels inside the view's
    // corner, so the tap follows the view wherever it is placed in the window.
    auto tap = [&] {
        for (auto type : {host::HostEventType::PointerDown, host::HostEventType::PointerUp}) {
            host::HostEvent e;
            e.type = type;
            e.finger = 0;
            e.x = static_cast<float>(view->GetX() + 60);
            e.y = static_cast<float>(view->GetY() + 60);
            feeder.Queue(e);
            engine->RunFrame();
        }
    };
    tap();
    Frames(1);
    EXPECT_TRUE(TopIs(talk.get())) << "a tap in the first half second reaches nothing";
    Frames(12);  // 20 frames a second: past the half second
    tap();
    Frames(1);
    EXPECT_TRUE(TopIs(Data().frmGame_.get())) << "a tap anywhere confirms the read page";
    if (const char* dir = std::getenv("ARCADE_SHOT_DIR"))
        host::WritePng(std::filesystem::path(dir) / "talk-closed.png", engine->Framebuffer());
}

TEST_F(TalkPlayTest, OnTheScreenTheTalkShowsItsFrameAndTextBox) {
    BootToTitle();
    const int32_t at = AddRecords({u"look\t0\t-1\t-1\tお店へようこそ"});
    auto talk = Open(at);
    Frames(20);
    const host::RenderTarget& fb = engine->Framebuffer();
    if (const char* dir = std::getenv("ARCADE_SHOT_DIR"))
        host::WritePng(std::filesystem::path(dir) / "talk.png", fb);
    const game::GameView& view = *game::GameView::GetInstance();
    // Maps a point of the talk to a framebuffer pixel: the talk's origin is added, the sum is
    // scaled by the view's percentage, then moved by the view's corner. With a ratio of 200 and
    // both offsets at 0, point 24,180 is read at pixel 48,360.
    auto at_ = [&](int32_t x, int32_t y) {
        const auto o = talk->DrawOrigin();
        const float r = view.GetScaleRatio() / 100.0f;
        return fb.At(
            static_cast<int32_t>(static_cast<float>(view.GetX()) + static_cast<float>(x + o[0]) * r),
            static_cast<int32_t>(static_cast<float>(view.GetY()) + static_cast<float>(y + o[1]) * r));
    };
    EXPECT_EQ(at_(24, 180), (host::Color32{245, 244, 186, 255})) << "the frame's body";
    EXPECT_EQ(at_(40, 145), (host::Color32{251, 251, 255, 255})) << "the text box";
}

TEST_F(TalkPlayTest, ATalkFailingInItsStepIsRecordedWithItsTypeAndStep) {
    BootToTitle();
    ChooseNewGame("Failing Store");
    ASSERT_TRUE(RunUntil([&] { return TopIs(Data().frmGame_.get()); }, 60));
    // A continuation the table does not have (a loaded table would have been refused).
    const int32_t at = AddRecords({u"lost\t0\t-1\t-1\tここまで"});
    // The missing record is looked up only when the last page is confirmed, so the talk opens and
    // shows its page normally and the failure falls into its update step.
    game::AppData::talks_[static_cast<size_t>(at)] = String(u"lost\t0\t-1\t999\tここまで");
    auto talk = Open(at);
    // Gives the short page time to finish typing, so that the single confirm below turns it and
    // does not merely complete it.
    Frames(20);
    Key(key::Return);
    Frames(2);
    // The exception does not reach the test; its message and the trace are read back from the
    // error entry of the system save.
    const std::string errors = Data().sysSave_->strs->at(game::AppData::SYSSAVES_ERROR).ToUtf8();
    EXPECT_NE(errors.find("no talk record 999"), std::string::npos) << errors;
    EXPECT_NE(errors.find("SubForm:0,_update()_start,0"), std::string::npos) << errors;
    EXPECT_EQ(game::FormManager::GetInstance()->GetFormsNum(), 0) << "the forms were removed";
}

TEST_F(TalkPlayTest, AWindowFailingInItsSetUpIsRecordedWithItsSetUpStep) {
    BootToTitle();
    ChooseNewGame("Failing Store");
    ASSERT_TRUE(RunUntil([&] { return TopIs(Data().frmGame_.get()); }, 60));
    // A window whose own set-up fails after the common one.
    struct FailingSetUp : SubForm {
        FailingSetUp() : SubForm(TYPE_INFO_TOWN) {}
        bool Init() override {
            // The common set-up completes first, so the exception comes from the derived part
            // alone, yet still inside init().
            SubForm::Init();
            throw tfw::InvalidOperationException(String(u"the store is closed"));
        }
    };
    Data().Push(std::make_shared<FailingSetUp>());
    Frames(2);
    const std::string errors = Data().sysSave_->strs->at(game::AppData::SYSSAVES_ERROR).ToUtf8();
    EXPECT_NE(errors.find("the store is closed"), std::string::npos) << errors;
    // The trace says SubForm although the object is of a derived class. The 22 is the window's
    // type and init() the step, where the failing talk above has 0 and its update step.
    EXPECT_NE(errors.find("SubForm:22,init(),0"), std::string::npos) << errors;
}

}  // namespace
}  // namespace windowtest
