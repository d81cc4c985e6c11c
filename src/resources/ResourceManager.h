#pragma once
// One resource pack turned into numbered tables of images, sprite-animation sets and sounds.
// Seven resource lists inside the archive say what to load, with which options, and under
// which number; all code indexes the public tables `img`, `seb` and `sound` by those numbers.
//
// Loading runs on the caller's thread, with every entry made on the UI thread in slices of
// at most 150 ms (the entry that crosses the budget finishes first), so a worker can load a
// pack while the UI thread keeps drawing frames. Nothing here is locked: while a load or a
// disposal runs no other thread uses the manager.
//
// List format (every kind): UTF-8 lines, each trimmed; an empty line takes a number and loads
// nothing. "N<tab>entry" gives the entry the number N; lines without one take the lowest free
// number in line order; a later line with the same number wins. Image and sprite-set entries
// are "file, option, ..." (see ResourceManager.cpp for the options); a sound entry is a file.
// An entry beginning "../" or "..\" is deferred: only a later Load of the same manager takes it.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/ByteArray.h"
#include "core/String.h"
#include "resources/Image.h"
#include "resources/Seb.h"
#include "resources/SoundBase.h"

namespace tfw {

class JarInflater;
namespace ui {
class Graphics;
}

class ResourceManager {
public:
    // List kinds, also the indices of `list_`.
    static constexpr int32_t RES_IMAGE = 0;
    static constexpr int32_t RES_SEB = 1;
    static constexpr int32_t RES_SOUND = 2;
    static constexpr int32_t RES_FIGURE = 3;
    static constexpr int32_t RES_ACT_TABLE = 4;
    static constexpr int32_t RES_TEXTURE = 5;
    static constexpr int32_t RES_GROUP = 6;
    static constexpr int32_t RES_NUM = 7;
    // Sound kinds, in the order of SOUND_EXT; only Ogg makes a sound.
    static constexpr int32_t SOUND_MLD = 0;
    static constexpr int32_t SOUND_MMF = 1;
    static constexpr int32_t SOUND_SPF = 2;
    static constexpr int32_t SOUND_MIDI = 3;
    static constexpr int32_t SOUND_WAVE = 4;
    static constexpr int32_t SOUND_JET = 5;
    static constexpr int32_t SOUND_OGG = 6;
    static const std::array<const char*, 7> SOUND_EXT;
    static const std::array<const char*, RES_NUM> DEFAULT_LIST_FILES;
    /// Slots a table may have: larger list numbers are refused rather than allocated.
    static constexpr int32_t MAX_TABLE_SIZE = 65536;

    /// A step of a sliced task: true when the step was done and the next index follows.
    using AsyncProcessMethod = std::function<bool(int32_t)>;

    /// A cached open archive of a record.
    struct JarCache {
        int32_t RsId = -1;
        int32_t RcId = -1;
        std::unique_ptr<JarInflater> Jar;
    };

    /// A manager with the default list files.
    ResourceManager();
    /// Each non-null name replaces its kind's default list file.
    ResourceManager(const String& imgList, const String& sebList, const String& sndList,
                    const String& figList, const String& actList, const String& texList,
                    const String& grpList);
    ~ResourceManager();
    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;

    /// Loads the archive held in `data` (closed afterwards, also on failure). `m3dVer` is not used.
    void Load(const ByteArray& data, int32_t m3dVer);
    /// Loads from an archive the caller opened and keeps open.
    void Load(JarInflater& jar, int32_t m3dVer);
    /// Loads the packaged archive of a directory ("sound" or "sound.dat": sound.dat, with loose
    /// files of the folder first); sound paths then start with "Data/sound/".
    void Load(const String& directory, int32_t m3dVer);
    /// The first half of a load, for a boot that loads several packs in turn: opens the archive
    /// held in `data`, reads its lists and the picture files a load decodes, and queues those on
    /// the decode threads behind the pictures queued before, so that every pack's pictures decode
    /// from the boot's start. LoadPrepared loads it; DropQueuedPictures ends the boot's queue.
    void Prepare(const ByteArray& data);
    /// Loads the archive Prepare opened and closes it (also on failure).
    void LoadPrepared();
    /// Forgets the pictures queued by Prepare that no load took.
    static void DropQueuedPictures();
    /// Disposes every sound, set and image (in slices of 200 ms on the UI thread), empties the
    /// tables and lists; the manager can load again.
    void Dispose();

    /// Set `seb` at its current frame, all layers, with this manager's images.
    void DrawSeb(ui::Graphics& g, float x, float y, int32_t seb);
    /// Set `seb` at `frame` modulo its frame count (sign of `frame`); a set without frames
    /// draws nothing. IndexOutOfRangeException / NullReferenceException for a missing set.
    void DrawSeb(ui::Graphics& g, float x, float y, int32_t seb, int32_t frame);
    /// Which resources get their file name (1 images, 2 sets, 4 sounds); for chaining.
    ResourceManager& SetRecordNameBits(int32_t bits);

    /// Decodes image-file bytes now.
    static std::shared_ptr<Image> LoadImage(const ByteArray& src, Image::Format format,
                                            Image::Filter filterMode);
    /// A set from its file bytes; a file that cannot be read throws.
    static std::unique_ptr<Seb> LoadSeb(const ByteArray& src);
    /// An Ogg sound for SOUND_OGG, else null.
    static std::unique_ptr<SoundBase> LoadSound(const String& file, int32_t format);
    /// The cached open archive of record `rcId` of record store `rsId`, opened and cached on
    /// first use. UI thread.
    static JarInflater& OpenJarCache(int32_t rsId, int32_t rcId);
    /// Closes every cached archive, last to first (end of each paint pass).
    static void CloseJarCache();
    static int32_t JarCacheSize();
    static int32_t YieldTime() { return yieldTime_; }

    bool IsLoaded() const { return loaded_; }
    int32_t LoadNum() const { return loadNum_; }
    int32_t LoadCnt() const { return loadCnt_; }
    /// UI-thread slices the last Load ran, and the last disposal.
    int32_t LoadSlices() const { return loadSlices_; }
    int32_t DisposeSlices() const { return disposeSlices_; }
    const String& Directory() const { return directory_; }

    std::vector<std::shared_ptr<Image>> img;
    std::vector<std::unique_ptr<Seb>> seb;
    std::vector<std::unique_ptr<SoundBase>> sound;
    /// Each list's entries by number (null where no line holds the number).
    std::array<std::vector<String>, RES_NUM> list_;

private:
    void LoadReady(JarInflater& jar);
    void LoadStart(JarInflater& jar);
    bool CheckFileEffective(const String& line) const;
    static String GetFileName(const String& entry);
    void Dispose(bool keepFileList);
    void _init(bool keepFileList);
    void StartAsyncTask(int64_t yieldTime, const AsyncProcessMethod& method);

    /// An image line's file and options.
    struct ImageLine {
        String file;  // null: no file named
        String palette;
        bool bin = false, res = false, unknown = false;
        Image::Format format = Image::Format::Default;
        Image::Filter filter = Image::Filter::Default;
        int32_t queue = 0, atlas = -1, width = 0, height = 0;
    };
    static ImageLine ParseImageLine(const String& line);
    static ByteArray ReadImageFile(JarInflater& jar, const ImageLine& line);
    /// Reads the files of the image lines decoded on loading and starts decoding them on the
    /// other cores; `files` gets each slot's bytes (null where none were read). False when
    /// nothing was read, and so nothing queued.
    bool PrefetchImages(JarInflater& jar, std::vector<ByteArray>& files);
    /// The files of the image lines decoded on loading, read; null where none were read.
    std::vector<ByteArray> ReadPrefetchFiles(JarInflater& jar);
    /// `prefetched`: the file's bytes when already read (else null).
    bool LoadImageEntry(JarInflater& jar, int32_t slot, ByteArray prefetched);
    bool LoadSebEntry(JarInflater& jar, int32_t slot, std::vector<String>& sebNames);
    bool LoadSoundEntry(int32_t slot);
    void Renumber(const std::array<std::vector<int32_t>, RES_NUM>& numbers);

    std::array<String, RES_NUM> listFile_;
    /// The archive Prepare opened, and the picture files it read and queued.
    std::unique_ptr<JarInflater> preparedJar_;
    std::vector<ByteArray> preparedFiles_;
    bool prepared_ = false;
    String directory_;
    int32_t rsId_ = -1;
    int32_t rcId_ = -1;
    int32_t loadNum_ = 0;
    int32_t loadCnt_ = 0;
    int32_t loadSlices_ = 0;
    int32_t disposeSlices_ = 0;
    bool loaded_ = false;
    int32_t recordNameBits_ = 255;

    static constexpr int32_t yieldTime_ = 150;
    static constexpr int32_t disposeTime_ = 200;
};

}  // namespace tfw
