#pragma once
// The app line-up: the house advertising of the maker's other apps. The list comes from the
// line-up service (cached as "lineup/list.bin" with its stamp "lineup/update.txt" in the private
// files, the packaged "lineup.dat" archive as the fallback), entries are picked by weight with
// never-shown priority entries first, the picked entries' banners are loaded (archive, cache,
// then the service) and the show counts are kept for the service object's save.
//
// Banner file names are made from what the service sends; a name with anything but
// A-Z a-z 0-9 "_" "-" in it is refused (logged), so nothing is written outside "lineup/".
// Show counts saturate at 255 in their one-byte save form.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/ByteArray.h"
#include "core/String.h"

namespace tfw {

class Image;
class JarInflater;

/// One advertised app in one language.
class LineupData {
public:
    LineupData() = default;
    ~LineupData();
    LineupData(const LineupData&) = delete;
    LineupData& operator=(const LineupData&) = delete;

    /// Parses an entry column: explain@url@file@priority@id,weight&id,weight... A malformed
    /// column throws FormatException.
    void Load(int32_t gameId, const String& column);
    int32_t GetPriority() const { return priority_; }
    /// "gm" + id + file + ".png".
    String GetFileName() const;
    /// The file suffix holds only A-Z a-z 0-9 "_" "-".
    bool HasSafeFileName() const;
    /// The weight for this app; 0 when it must not be shown.
    int32_t GetRatio() const;

    int32_t gameId_ = 0;
    String explain_;
    String url_;
    String file_;
    int32_t priority_ = 0;
    std::vector<std::array<int32_t, 2>> ratio_;
    std::shared_ptr<Image> image_;
};

class LineupManager {
public:
    using Entry = std::shared_ptr<LineupData>;

    static constexpr const char* kArchive = "lineup.dat";
    static constexpr const char* kFolder = "lineup/";
    static constexpr int32_t kPriorityBonus = 10000000;

    LineupManager() = default;
    virtual ~LineupManager() = default;
    LineupManager(const LineupManager&) = delete;
    LineupManager& operator=(const LineupManager&) = delete;

    void Init() {}
    /// Refreshes the list and chooses `num` entries; blocks on its requests, reports nothing.
    void Start(int32_t num);
    /// Replaces the list from compressed list bytes; a bad list keeps the old one (logged).
    void LoadLineupList(const ByteArray& bytes);
    /// The show-count block: a big-endian 16-bit count, then one byte per count. A block that
    /// runs short throws and changes nothing.
    void Load(const ByteArray& block);
    ByteArray Write() const;
    /// Releases every entry's image.
    void UnloadImage();

    /// The private files "lineup/" + key: bytes, or null when missing.
    static ByteArray GetPreferences(const String& key);
    static void PutPreferences(const String& key, const ByteArray& bytes);
    static bool ExistPreferences(const String& key);

    /// The index whose running sum of weights first exceeds r.
    static int32_t PickIndex(const std::vector<int32_t>& weights, int32_t r);
    /// The store-link template for a package name.
    static String MakeAppliLinkUrl(const String& packageName);

    const std::vector<Entry>& LineupList() const { return lineupList_; }
    const std::vector<Entry>& ShowLineups() const { return showLineups_; }
    const std::vector<int32_t>& ShowCounts() const { return showCount_; }
    void SetAppliLinkUrl(const String& url) { appliLinkUrl_ = url; }
    /// Replaces the generator of the picks (tests); null: one seeded by the clock per selection.
    void SetRandomForTest(std::function<int32_t(int32_t total)> random) { random_ = std::move(random); }

protected:
    String appliLinkUrl_;
    std::vector<Entry> lineupList_;
    std::vector<int32_t> showCount_;
    std::vector<Entry> showLineups_;

private:
    void LoadImage(LineupData& entry, JarInflater& archive);
    std::function<int32_t(int32_t)> random_;
};

/// The game's line-up: one entry at a time.
class MyLineup : public LineupManager {
public:
    static MyLineup* GetInstance();
    void Start() { LineupManager::Start(1); }
};

}  // namespace tfw
