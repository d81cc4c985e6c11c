#pragma once
// The game's answer to the cloud-save import: a record is a game save when it reads over the
// game-save defaults, and an imported slot's date and store name are stamped in the system save.

#include "cloud/ZandelForZevode.h"

namespace game {

class CloudSaveBook : public online::SaveImportBook {
public:
    void CheckGameRecord(int32_t record, const tfw::ByteArray& body) override;
    void WriteStamps(const std::vector<std::pair<int32_t, tfw::ByteArray>>& records) override;
};

/// Installs the game's book with the cloud-save bridge (start-up).
void InstallCloudSaveBook();

}  // namespace game
