// Game save, load and new game over the game image alone. The live world (rows, store, map,
// people, machines) joins the image when its blocks are assembled; until then a game is its
// calendar, money, name and event counters.
#include <string>

#include "core/Exception.h"
#include "core/Log.h"
#include "core/RecordStore.h"
#include "gamedata/EventData.h"
#include "store/DelayEvent.h"
#include "shell/AppData.h"

namespace game {

using tfw::String;

namespace {
void CheckSlot(int32_t slot) {
    if (slot != 0 && slot != 1) throw tfw::ArgumentOutOfRangeException("save slots are 0 and 1");
}
}  // namespace

void AppData::NewGame(int32_t slot, const String& name) {
    CheckSlot(slot);
    if (!sysSave_) InitSystemSaveData();
    currentSaveSlot_ = slot;
    sysSave_->ints->at(SYSSAVEI_CURRENT_SAVE) = slot;
    SaveSystem();
    tfw::Property image = NewSaveImage();
    image.strs->at(SAVES_NAME) = name;
    save_ = std::move(image);
    eventNum_.assign(eventData_.size(), 0);
    delayEvents_.clear();
    SaveSystem();
    sysSave_->ints->at(SYSSAVEI_SCREEN_ORIENTATION) = 0;
}

void AppData::LoadGame(int32_t slot, bool autosave) {
    CheckSlot(slot);
    if (!sysSave_) InitSystemSaveData();
    currentSaveSlot_ = slot;
    sysSave_->ints->at(SYSSAVEI_CURRENT_SAVE) = slot;
    SaveSystem();
    const int32_t record = slot + (autosave ? RSSYS_AUTO1 : RSSYS_SAVE1);
    const tfw::ByteArray bytes = tfw::RecordStore::OpenRecordStore(RS_SYSTEM).ReadRecord(record);
    if (bytes.IsNull() || bytes.Length() == 0)
        throw tfw::IOException(String(("game record " + std::to_string(record) + " is empty").c_str()));
    // Built aside and swapped in only when the whole image has been read.
    tfw::Property image = NewSaveImage();
    image.Load(bytes);
    std::vector<int32_t> counters(eventData_.size(), 0);
    if (image.pros && !image.pros->empty() && (*image.pros)[0] && (*image.pros)[0]->ints) {
        const std::vector<int32_t>& stored = *(*image.pros)[0]->ints;
        for (size_t i = 0; i < stored.size() && i < counters.size(); ++i) counters[i] = stored[i];
    }
    save_ = std::move(image);
    eventNum_ = std::move(counters);
}

void AppData::SaveGame(bool autosave) {
    if (!save_) throw tfw::InvalidOperationException("no game in progress");
    save_->ints->at(SAVEI_SAVEDATA_VERSION) = 1;
    saveLine_ = 0;
    if (save_->pros && !save_->pros->empty() && (*save_->pros)[0]) (*save_->pros)[0]->ints = eventNum_;
    saveLine_ = 1;
    const int32_t record = currentSaveSlot_ + (autosave ? RSSYS_AUTO1 : RSSYS_SAVE1);
    tfw::RecordStore::OpenRecordStore(RS_SYSTEM).WriteRecord(record, save_->ToByteArray());
    saveLine_ = 31;
    StampSlot(currentSaveSlot_, autosave);
    saveLine_ = 32;
    SaveSystem();
}

}  // namespace game
