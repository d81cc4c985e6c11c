/*
 * Checks and stamps game saves that come in from the cloud, and sends the current slot's autosave
 * there at a month end. On import both book methods parse a record through ReadSave, so they
 * accept the same records. The stamps are collected in a copy of the system save, which replaces
 * the one in memory only after all records have parsed. The upload takes the stored autosave bytes
 * and wraps them with SlotSaveImage.
 */
#include "shell/CloudSaveBook.h"

#include <cstdio>
#include <optional>
#include <string>

#include "cloud/ZandelData.h"
#include "core/Exception.h"
#include "core/Property.h"
#include "core/RecordStore.h"
#include "online/GameDataManager.h"
#include "online/Globals.h"
#include "services/Config.h"
#include "shell/AppData.h"
#include "shell/AppDataSave.h"

namespace game {

using tfw::String;

namespace {

tfw::Property ReadSave(int32_t record, const tfw::ByteArray& body) {
    if (record < online::ZandelForZevode::RECORD_FIRST_GAME ||
        record > online::ZandelForZevode::RECORD_LAST_GAME)
        throw tfw::ArgumentOutOfRangeException(
            String::FromUtf8("record " + std::to_string(record) + " is not a game record"));
    try {
        // The body is loaded over a fresh default image, never over the running game's save. Any
        // failure becomes a FormatException naming the record.
        tfw::Property p = AppData::NewSaveImage();
        p.Load(body);
        return p;
    } catch (...) {
        throw tfw::FormatException(String::FromUtf8(
            "record " + std::to_string(record) +
            " is not a game save: " + tfw::DescribeException(std::current_exception()).ToUtf8()));
    }
}

}  // namespace

void CloudSaveBook::CheckGameRecord(int32_t record, const tfw::ByteArray& body) {
    // The parsed save is dropped; returning without an exception is the whole answer.
    ReadSave(record, body);
}

void CloudSaveBook::WriteStamps(const std::vector<std::pair<int32_t, tfw::ByteArray>>& records) {
    AppData* app = AppData::GetInstance();
    if (!app->sysSave_ && !app->LoadSystem()) app->InitSystemSaveData();
    // Built aside: the system save in memory changes only once it is written.
    tfw::Property sys = *app->sysSave_;
    for (const auto& [record, body] : records) {
        const tfw::Property save = ReadSave(record, body);
        // Odd records are slot 0 and even ones slot 1, with autosaves from 3 on. Record 4 gives
        // slot 1 and autosave, so it stamps SYSSAVEI_AUTO1_DATE + 1.
        const int32_t slot = (record - 1) % 2;
        const bool autosave = record >= 3;
        const std::vector<int32_t>& ints = *save.ints;
        // The date is packed into one number: year 3, month 11, week 2 gives 30000 + 1100 + 2 =
        // 31102.
        sys.ints->at(static_cast<size_t>(
            (autosave ? AppData::SYSSAVEI_AUTO1_DATE : AppData::SYSSAVEI_SAVE1_DATE) + slot)) =
            ints.at(AppData::SAVEI_YEAR) * 10000 + ints.at(AppData::SAVEI_MONTH) * 100 +
            ints.at(AppData::SAVEI_WEEK);
        sys.strs->at(static_cast<size_t>(
            (autosave ? AppData::SYSSAVES_AUTO1_NAME : AppData::SYSSAVES_SAVE1_NAME) + slot)) =
            save.strs->at(AppData::SAVES_NAME);
    }
    // SaveSystem writes what sysSave_ holds, so the new save goes in first and the old one is put
    // back if the write fails.
    std::optional<tfw::Property> old = std::move(app->sysSave_);
    app->sysSave_ = std::move(sys);
    const SaveStatus status = app->SaveSystem();
    if (!status.ok) {
        app->sysSave_ = std::move(old);
        throw tfw::IOException(String::FromUtf8("the system save was not written: " + status.error));
    }
}

std::vector<uint8_t> SlotSaveImage(int32_t kind, const tfw::ByteArray& record) {
    std::vector<uint8_t> image = {'s', 'a', 'v', 'e', '0', static_cast<uint8_t>(tfw::Config::APPLI_TYPE),
                                  static_cast<uint8_t>(static_cast<int8_t>(kind))};
    const int32_t n = record.IsNull() ? 0 : record.Length();
    // Highest byte first: a length of 258 is written as 0, 0, 1, 2. A null record gives length 0
    // and no body.
    for (int shift = 24; shift >= 0; shift -= 8)
        image.push_back(static_cast<uint8_t>((static_cast<uint32_t>(n) >> shift) & 0xFFu));
    if (n > 0) image.insert(image.end(), record.Data(), record.Data() + n);
    return image;
}

bool UploadMonthEndSave() {
    AppData* app = AppData::GetInstance();
    if (!app->save_ || !online::ZandelData::CanUpload()) return false;
    const online::GameDataManager* data = online::Globals::Instance().MGameDataManager.get();
    if (!data || !data->MActorData) return false;
    const int32_t slot = AppData::currentSaveSlot_;
    const int32_t record = GameSaveBlocks::RecordOf(slot, true);
    // The bytes come from the record store, but the date, money and name below come from the save
    // in memory, so the autosave must be written before this call.
    const tfw::ByteArray bytes = tfw::RecordStore::OpenRecordStore(AppData::RS_SYSTEM).ReadRecord(record);
    const std::vector<int32_t>& ints = *app->save_->ints;
    const int32_t date = ints.at(AppData::SAVEI_YEAR) * 10000 + ints.at(AppData::SAVEI_MONTH) * 100 +
                         ints.at(AppData::SAVEI_WEEK);
    char name[8];
    // Record 3 becomes "0003".
    std::snprintf(name, sizeof name, "%04d", record);
    online::ZandelData::SaveDataToOss(SlotSaveImage(10 + slot, bytes),
                                      String::FromUtf8(std::to_string(data->MActorData->PlayerID) + "/" + name),
                                      app->save_->lngs->at(AppData::SAVEL_MONEY),
                                      String::FromUtf8(std::to_string(date)), app->save_->strs->at(AppData::SAVES_NAME));
    return true;
}

void InstallCloudSaveBook() {
    // Static, so the address given to the bridge stays valid after this function returns.
    static CloudSaveBook book;
    online::ZandelForZevode::GetInstance().SetBook(&book);
}

}  // namespace game
