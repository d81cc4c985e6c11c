#pragma once
// The game's answer to the cloud-save import: a record is a game save when it reads over the
// game-save defaults, and an imported slot's date and store name are stamped in the system save.

#include <cstdint>
#include <vector>

#include "cloud/ZandelForZevode.h"

namespace game {

class CloudSaveBook : public online::SaveImportBook {
public:
    void CheckGameRecord(int32_t record, const tfw::ByteArray& body) override;
    void WriteStamps(const std::vector<std::pair<int32_t, tfw::ByteArray>>& records) override;
};

/// Installs the game's book with the cloud-save bridge (start-up).
void InstallCloudSaveBook();

/// A save image as the support screen sends and the cloud-save import reads it: "save", the
/// format version "0", the platform kind, the kind byte `kind` (a slot command id) and one
/// record with its 32-bit big-endian length.
std::vector<uint8_t> SlotSaveImage(int32_t kind, const tfw::ByteArray& record);

/// At a month end, after the slot's autosave was written: the autosave goes to the cloud saves
/// (object "<role>/<record number in four digits>", named by the store, with its money and
/// date) when the player is on the game server with upload credentials; else nothing happens.
/// True when an upload was asked for.
bool UploadMonthEndSave();

}  // namespace game
