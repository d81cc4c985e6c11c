// The event-script interpreter over the content pack's tables: any script (statements of any
// length, any values, integer references and delays), any integer arguments and any delay entry
// run without undefined behaviour, never change the script they run, and leave a delay queue
// whose save block reads back to the same bytes. The term check runs over the same statements.
//
// Input: a count byte and that many big-endian ints (the integer arguments), a delay entry
// (delay id, line, wait as three big-endian ints), then statements, each a length byte and that
// many big-endian ints.

#include <array>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>
#include <string>

#include "Content.h"
#include "FuzzTarget.h"
#include "core/ByteArrayInputStream.h"
#include "core/ByteArrayOutputStream.h"
#include "core/Exception.h"
#include "gamedata/ActivityData.h"
#include "gamedata/BaseGameData.h"
#include "gamedata/EventData.h"
#include "gamedata/GameTables.h"
#include "gamedata/GuestData.h"
#include "gamedata/HscData.h"
#include "gamedata/ItemData.h"
#include "gamedata/TMData.h"
#include "gamedata/TableFile.h"
#include "services/Config.h"
#include "shell/AppData.h"
#include "shell/MyConfig.h"
#include "shell/ScriptWindows.h"
#include "shell/SubFormBase.h"
#include "store/DelayEvent.h"
#include "store/UserData.h"

namespace {

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string here, not an error.
std::string ReadSource(const std::string& relative) {
    std::ifstream in(std::filesystem::path(ARCADE_CONTENT_DIR) / relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Takes the source table through the content pack's converter and then the game's own splitter, so
// the rows reach LoadTable as lines of the game's table form. The span only views the local
// string, which lives until the split is done.
std::vector<tfw::String> TableLines(const char* name) {
    const std::string table = content::TableFromSource(ReadSource(std::string("tables/") + name + ".tsv"), name);
    return game::SplitTableText(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(table.data()), table.size()));
}

// Counts newlines plus one for text that is not empty: "a\nb" gives 2, "a\nb\n" gives 3 and an
// empty text gives 0.
size_t PieceCount(const char* name) {
    const std::string lines = content::LinesFromSource(ReadSource(std::string("texts/") + name));
    size_t n = lines.empty() ? 0 : 1;
    for (char c : lines) n += c == '\n';
    return n;
}

/// Counts the windows and hands out bare ones.
class CountingWindows : public game::ScriptWindows {
public:
    // Hands back a plain form that carries only the window's type, so scripts can open windows
    // without any real screen behind them.
    std::shared_ptr<game::SubFormBase> Open(const game::ScriptWindow& window) override {
        ++opened;
        return std::make_shared<game::SubFormBase>(window.type);
    }
    size_t opened = 0;
};

/// The content pack's tables and texts, loaded once and bound for every run.
struct World {
    World() {
        tfw::Config::Create(&game::MyConfig::Overrides());
        guests = game::LoadTable<game::GuestData>(u"guestData.txt", TableLines("guestData"), nullptr);
        facilities = game::LoadTable<game::BaseGameData>(u"tenantData.txt", TableLines("tenantData"), nullptr);
        items = game::LoadTable<game::ItemData>(u"item.txt", TableLines("item"), nullptr);
        activities = game::LoadTable<game::ActivityData>(u"activityPlan.txt", TableLines("activityPlan"), nullptr);
        tms = game::LoadTable<game::TMData>(u"tm.txt", TableLines("tm"), nullptr);
        hscs = game::LoadTable<game::HscData>(u"hscData.txt", TableLines("hscData"), nullptr);
        app.eventData_ = game::EventData::IndexById(
            game::LoadTable<game::EventData>(u"events.txt", TableLines("events"), nullptr, game::TableIds::Free));
        // Only the number of talks comes from the pack; each one gets the same short text. Talks,
        // news and notices thus keep the pack's counts, and a text index that fits the pack fits
        // here.
        for (size_t i = PieceCount("talk.txt"); i > 0; --i) game::AppData::talks_.push_back(u"talk <0>");
        app.newsTitles_.assign(PieceCount("news.txt"), tfw::String(u"news"));
        app.eventMsgs_.assign(PieceCount("evtmsgs.txt"), tfw::String(u"notice"));
        game::EventData::LoadStringTable(u"line <0>\nline two");
        // The tables are bound by the addresses of this object's members, so the World must stay
        // in place while scripts run. The static in TheWorld sees to that.
        game::GameTables t;
        t.guestData_ = &guests;
        t.baseGameData_ = &facilities;
        t.itemData_ = &items;
        t.activityData_ = &activities;
        t.tmData_ = &tms;
        t.hscData_ = &hscs;
        t.eventData_ = &app.eventData_;
        game::GameTables::Bind(t);
        game::ScriptWindows::Install(&windows);
        app.InitSystemSaveData();
    }
    game::RowList<game::GuestData> guests;
    game::RowList<game::BaseGameData> facilities;
    game::RowList<game::ItemData> items;
    game::RowList<game::ActivityData> activities;
    game::RowList<game::TMData> tms;
    game::RowList<game::HscData> hscs;
    game::AppData app;
    CountingWindows windows;
};

// Built on the first call, from Seeds or from the first input, and kept for the rest of the
// process. Changes to it outlast a run, which is why the entry function resets the save, event
// counts and delay queue itself.
World& TheWorld() {
    static World world;
    return world;
}

// Reads past the end give zeros instead of failing, so input of any length decodes to some script.
class Reader {
public:
    Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    // at_ never passes size_, so the subtraction cannot wrap, while at_ + n could for a huge n.
    bool Has(size_t n) const { return size_ - at_ >= n; }
    uint8_t Byte() { return Has(1) ? data_[at_++] : 0; }
    int32_t Int() {
        if (!Has(4)) {
            // With one to three bytes left the remainder is dropped, so the statement loop sees no
            // more input and ends instead of reading those bytes as lengths.
            at_ = size_;
            return 0;
        }
        // Shifting an unsigned value keeps the top bit well defined; FF FF FF FE becomes -2 in the
        // final cast.
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v = (v << 8) | data_[at_++];
        return static_cast<int32_t>(v);
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

tfw::ByteArray QueueBlock(const std::vector<game::DelayEvent>& queue) {
    tfw::ByteArrayOutputStream out;
    game::DelayEvent::SerializeList(out, queue);
    return out.ToByteArray();
}

// The reverse of Reader::Int, high byte first: 258 is written as 00 00 01 02.
void Put(std::vector<uint8_t>& bytes, int32_t v) {
    for (int i = 3; i >= 0; --i) bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
}

// Writes the layout that the entry function reads. The reader takes the counts modulo 8 and 12, so
// only up to 7 arguments and 11 values in a statement come back as given; a count of 12 would read
// as 0 and its values as further statements.
std::vector<uint8_t> Encode(const std::vector<int32_t>& argi, std::array<int32_t, 3> delay, const game::Script& script) {
    std::vector<uint8_t> bytes{static_cast<uint8_t>(argi.size())};
    for (int32_t v : argi) Put(bytes, v);
    for (int32_t v : delay) Put(bytes, v);
    for (const auto& scr : script) {
        bytes.push_back(static_cast<uint8_t>(scr.size()));
        for (int32_t v : scr) Put(bytes, v);
    }
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    World& world = TheWorld();
    game::AppData& app = world.app;
    // The save image, the event counts and the delay queue start afresh, so what one run leaves in
    // them does not reach the next.
    app.save_ = game::AppData::NewSaveImage();
    app.save_->strs->at(game::AppData::SAVES_NAME) = tfw::String(u"Arcade");
    app.eventNum_.assign(app.eventData_.size(), 0);
    app.delayEvents_.clear();

    Reader in(data, size);
    std::vector<int32_t> argi;
    // The modulo keeps the list at 0 to 7 arguments: a count byte of 10 asks for 2.
    for (int n = in.Byte() % 8; n > 0; --n) argi.push_back(in.Int());
    // Declarators in one declaration are initialised from left to right, so the three ints are
    // read in the order of the layout. As arguments of a single call their order would not be
    // fixed.
    const int32_t delayId = in.Int(), line = in.Int(), wait = in.Int();
    game::Script script;
    // Each round takes at least its length byte, so the loop ends even on statements of length
    // zero. Input after the 64th statement is ignored.
    while (in.Has(1) && script.size() < 64) {
        game::ScriptStatement scr;
        for (int n = in.Byte() % 12; n > 0; --n) scr.push_back(in.Int());
        script.push_back(std::move(scr));
    }
    const game::Script before = script;

    // The entry goes straight into the queue, so its id, line and wait can hold values that no
    // script would have queued. An empty argument list is passed as null, here and to
    // ExecuteScript.
    app.delayEvents_.emplace_back(delayId, line, wait, -1, 0, tfw::String(u"saved"), argi.empty() ? nullptr : &argi);
    app.ExecuteScript(&script, true, tfw::String(u"Arcade"), argi.empty() ? nullptr : &argi, 0);
    if (script != before) fuzz::Violation("a run leaves its script as it was");
    // The term check takes a whole script or a single statement; both forms are run.
    app.CheckTermScript(script);
    for (const auto& scr : script) app.CheckTermScript(scr);
    // Several passes let entries that the script or an earlier pass leaves in the queue be met
    // again.
    for (int pass = 0; pass < 4; ++pass) app.UpdateEvents();

    // Taken after the passes, so the block covers what the run left in the queue as well as the
    // entry from the input. Comparing a second serialization byte by byte needs no equality on
    // DelayEvent.
    const tfw::ByteArray block = QueueBlock(app.delayEvents_);
    tfw::ByteArrayInputStream back(block);
    if (QueueBlock(game::DelayEvent::DeserializeList(back)) != block)
        fuzz::Violation("the delay queue reads back to the same block");
    return 0;
}

std::vector<std::vector<uint8_t>> fuzz::Seeds() {
    World& world = TheWorld();
    // Empty tables would leave the scripts little to act on and the seeds below mostly absent, so
    // this stops at once.
    if (world.app.eventData_.empty() || world.guests.empty() || world.facilities.empty())
        fuzz::Violation("the content pack's tables load");
    std::vector<std::vector<uint8_t>> seeds;
    // Every event script of the pack, and every guest script, as it stands.
    for (const auto& row : world.app.eventData_)
        if (row && !row->execsScript_.empty()) seeds.push_back(Encode({}, {row->id_, 0, 1}, row->execsScript_));
    for (const auto& row : world.guests) {
        // Guest scripts get delay ids offset by kind: guest 12 yields 2012 for the first script
        // and 5012 for the second. Guests without a script add no seed.
        if (!row->execsScript_appear.empty()) seeds.push_back(Encode({}, {2000 + row->id_, 0, 0}, row->execsScript_appear));
        if (!row->execsScript_goodFriend1_.empty())
            seeds.push_back(Encode({}, {5000 + row->id_, 1, 2}, row->execsScript_goodFriend1_));
    }
    // One statement of each opcode with small arguments, references and delays.
    const int32_t ref = std::numeric_limits<int32_t>::min();
    game::Script all;
    // The 44 statements stay below the reader's limit of 64, so none of them is cut off.
    for (int32_t op = 0; op <= 43; ++op) all.push_back({op, 0, 0, 0});
    seeds.push_back(Encode({1, 2, 3}, {7003, 0, 1}, all));
    // ref is the lowest 32-bit value, so adding a small index to it cannot overflow.
    seeds.push_back(Encode({500, 1}, {0, 1, 0}, {{0, ref}, {6, ref + 1, 2}, {2, 0, 0, 1}, {1, 0}, {41, 0, 0}, {6, 0}, {0, ref + 1}}));
    // The negative delay id and line put out-of-range values in the queue, and the empty argument
    // list covers the null path.
    seeds.push_back(Encode({}, {-1, -5, 3}, {{0, 1, 1000}, {1, 2, 12}, {0, 15}, {0, 16}, {0, 12, 6, 0}, {1, 19, 0}}));
    return seeds;
}
