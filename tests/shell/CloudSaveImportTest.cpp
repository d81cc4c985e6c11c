// The cloud-save import on a running game: a store saved on one device, sent as an all-records
// image, imported over another device's slot (its date and name stamped, its money text left
// alone), loaded and played on; a damaged image is refused and the local slot still loads.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GameSaveFixture.h"
#include "cloud/ZandelForZevode.h"
#include "shell/CloudSaveBook.h"

namespace shelltest {
namespace {

using game::AppData;
using online::ZandelForZevode;
using tfw::String;

std::vector<uint8_t> Bytes(const tfw::ByteArray& b) {
    return b.IsNull() ? std::vector<uint8_t>{} : std::vector<uint8_t>(b.Data(), b.Data() + b.Length());
}

tfw::ByteArray AllRecordsImage(const std::vector<std::vector<uint8_t>>& records) {
    std::vector<uint8_t> out{'s', 'a', 'v', 'e', '0', 2, static_cast<uint8_t>(-1)};
    for (const auto& r : records) {
        const uint32_t n = static_cast<uint32_t>(r.size());
        for (int s = 24; s >= 0; s -= 8)
            out.push_back(static_cast<uint8_t>(n >> s));
        out.insert(out.end(), r.begin(), r.end());
    }
    return tfw::ByteArray(std::move(out));
}

class CloudSaveImportTest : public GameSaveFixture {
protected:
    void SetUp() override {
        GameSaveFixture::SetUp();
        bridge().ResetForTest();
        game::InstallCloudSaveBook();
    }
    void TearDown() override {
        bridge().ResetForTest();
        GameSaveFixture::TearDown();
    }
    static ZandelForZevode& bridge() { return ZandelForZevode::GetInstance(); }
    String SysStr(int32_t i) { return (*app->sysSave_->strs).at(static_cast<size_t>(i)); }
    int32_t SysInt(int32_t i) { return (*app->sysSave_->ints).at(static_cast<size_t>(i)); }

    // The sender's store, saved in slot 1, and its whole record store as an image.
    std::vector<std::vector<uint8_t>> SendersRecords() {
        app->NewGame(0, String(u"Sender"));
        Passes(600);
        app->SaveGame(false);
        std::vector<std::vector<uint8_t>> records;
        for (int32_t r = 0; r <= 4; ++r)
            records.push_back(Bytes(Record(r).value_or(tfw::ByteArray::New(0))));
        return records;
    }
    // This device's own store over slot 1.
    void LocalStore() {
        app->NewGame(0, String(u"Local"));
        Passes(100);
        app->SaveGame(false);
    }
};

TEST_F(CloudSaveImportTest, AnImportedStoreLoadsAndPlaysOn) {
    const std::vector<std::vector<uint8_t>> sent = SendersRecords();
    const int32_t sentDate = SysInt(AppData::SYSSAVEI_SAVE1_DATE);
    LocalStore();
    const String localMoney = SysStr(AppData::SYSSAVES_SAVE1_MONEY);
    ASSERT_NE(Bytes(Record(1).value()), sent[1]);

    bridge().SaveStreamDownloadData(AllRecordsImage(sent));
    ASSERT_TRUE(bridge().ChangeStreamDownloadToStorge()) << bridge().LastError();
    EXPECT_EQ(Bytes(Record(1).value()), sent[1]);
    EXPECT_EQ(SysStr(AppData::SYSSAVES_SAVE1_NAME), String(u"Sender"));
    EXPECT_EQ(SysInt(AppData::SYSSAVEI_SAVE1_DATE), sentDate);
    EXPECT_EQ(SysStr(AppData::SYSSAVES_SAVE1_MONEY), localMoney);
    // The stamps were written, not only changed in memory.
    AppData reader;
    ASSERT_TRUE(reader.LoadSystem());
    EXPECT_EQ((*reader.sysSave_->strs)[AppData::SYSSAVES_SAVE1_NAME], String(u"Sender"));

    const game::GameLoadStatus status = app->LoadGame(0, false);
    ASSERT_TRUE(status) << status.error;
    EXPECT_EQ((*app->save_->strs)[AppData::SAVES_NAME], String(u"Sender"));
    app->SaveGame(false);
    EXPECT_EQ(Bytes(Record(1).value()), sent[1]) << "the imported store saves back differently";
    Passes(50);
}

TEST_F(CloudSaveImportTest, ADamagedImageIsRefusedAndTheLocalStoreStillLoads) {
    std::vector<std::vector<uint8_t>> sent = SendersRecords();
    LocalStore();
    const std::vector<uint8_t> local = Bytes(Record(1).value());
    const String localName = SysStr(AppData::SYSSAVES_SAVE1_NAME);
    // Slot 1 arrives whole, the autosave slot cut short: neither may be written.
    sent[3] = std::vector<uint8_t>(sent[1].begin(), sent[1].begin() + static_cast<long>(sent[1].size() / 2));
    bridge().SaveStreamDownloadData(AllRecordsImage(sent));
    EXPECT_FALSE(bridge().ChangeStreamDownloadToStorge());
    EXPECT_NE(bridge().LastError().find("record 3"), std::string::npos) << bridge().LastError();
    EXPECT_EQ(Bytes(Record(1).value()), local);
    EXPECT_FALSE(Record(3).has_value() && Record(3)->Length() > 0);
    EXPECT_EQ(SysStr(AppData::SYSSAVES_SAVE1_NAME), localName);
    const game::GameLoadStatus status = app->LoadGame(0, false);
    ASSERT_TRUE(status) << status.error;
    EXPECT_EQ((*app->save_->strs)[AppData::SAVES_NAME], String(u"Local"));
}

}  // namespace
}  // namespace shelltest
