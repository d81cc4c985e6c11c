#include "shell/CloudSaveBook.h"

#include <optional>
#include <string>

#include "core/Exception.h"
#include "core/Property.h"
#include "shell/AppData.h"

namespace game {

using tfw::String;

namespace {

tfw::Property ReadSave(int32_t record, const tfw::ByteArray& body) {
    if (record < online::ZandelForZevode::RECORD_FIRST_GAME ||
        record > online::ZandelForZevode::RECORD_LAST_GAME)
        throw tfw::ArgumentOutOfRangeException(
            String::FromUtf8("record " + std::to_string(record) + " is not a game record"));
    try {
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
    ReadSave(record, body);
}

void CloudSaveBook::WriteStamps(const std::vector<std::pair<int32_t, tfw::ByteArray>>& records) {
    AppData* app = AppData::GetInstance();
    if (!app->sysSave_ && !app->LoadSystem()) app->InitSystemSaveData();
    // Built aside: the system save in memory changes only once it is written.
    tfw::Property sys = *app->sysSave_;
    for (const auto& [record, body] : records) {
        const tfw::Property save = ReadSave(record, body);
        const int32_t slot = (record - 1) % 2;
        const bool autosave = record >= 3;
        const std::vector<int32_t>& ints = *save.ints;
        sys.ints->at(static_cast<size_t>(
            (autosave ? AppData::SYSSAVEI_AUTO1_DATE : AppData::SYSSAVEI_SAVE1_DATE) + slot)) =
            ints.at(AppData::SAVEI_YEAR) * 10000 + ints.at(AppData::SAVEI_MONTH) * 100 +
            ints.at(AppData::SAVEI_WEEK);
        sys.strs->at(static_cast<size_t>(
            (autosave ? AppData::SYSSAVES_AUTO1_NAME : AppData::SYSSAVES_SAVE1_NAME) + slot)) =
            save.strs->at(AppData::SAVES_NAME);
    }
    std::optional<tfw::Property> old = std::move(app->sysSave_);
    app->sysSave_ = std::move(sys);
    const SaveStatus status = app->SaveSystem();
    if (!status.ok) {
        app->sysSave_ = std::move(old);
        throw tfw::IOException(String::FromUtf8("the system save was not written: " + status.error));
    }
}

void InstallCloudSaveBook() {
    static CloudSaveBook book;
    online::ZandelForZevode::GetInstance().SetBook(&book);
}

}  // namespace game
