/*
 * Turns an archive's list files into numbered tables of images, sprite sets and sounds, and
 * releases them again. A load has two halves: LoadReady empties the manager and reads the lists,
 * then LoadStart makes the entries in line order, moves them to their numbers, and applies option
 * files and atlases. Prepare runs the first half early and queues picture decoding, so it must
 * come before LoadPrepared. The flag loaded_ steers it all: it is set only when LoadStart reaches
 * its end, and it decides whether plain or deferred entries are taken. Disposal clears it, and
 * both loading and disposal cut their UI-thread work into timed slices.
 */
#include "resources/ResourceManager.h"

#include <algorithm>
#include <any>
#include <map>
#include <set>

#include "core/Config.h"
#include "core/Exception.h"
#include "core/JInteger.h"
#include "core/JSystem.h"
#include "core/JarInflater.h"
#include "core/LanguageHooks.h"
#include "core/Log.h"
#include "core/RecordStore.h"
#include "core/StringEx.h"
#include "core/StringUtil.h"
#include "core/UiThreadDispatcher.h"
#include "draw/Graphics.h"
#include "host/ImageCodec.h"
#include "resources/ImageAtlasManager.h"
#include "resources/SoundOGG.h"

// Image options, compared lower-cased, the first match deciding for each option:
//   bin  keep the bytes, decode on first use      res   bind to the packaged file (not with bin)
//   pt / bi / tri   filter point, bilinear, trilinear
//   24 / 565 / 32 / 4444   format RGB24, RGB565, ARGB32, ARGB4444
//   *.pal   palette file (written case)            q+N / q-N   render-queue offset
//   @ / @N  atlas 0 / N                            WxH / eWxH  standard size (e: English only)
// Sprite-set options by their first letter: u and v mirror, cN a cache of N records per layer.

namespace tfw {

using util::StringUtil;

// LoadSoundEntry passes the index of the matching extension to LoadSound as the sound kind, so the
// order here has to stay in step with the SOUND_ constants.
const std::array<const char*, 7> ResourceManager::SOUND_EXT = {"mld", "mmf", "spf", "mid",
                                                               "wav", "jet", "ogg"};
// Indexed by the RES_ kinds; the constructor takes the name at k for a kind whose given name is
// null.
const std::array<const char*, ResourceManager::RES_NUM> ResourceManager::DEFAULT_LIST_FILES = {
    "img.inf", "seb.inf", "snd.inf", "fig.inf", "act.inf", "tex.inf", "grp.inf"};

namespace {

// Shared by all managers and built on first use. Nothing locks it, so its callers have to stay on
// one thread.
std::vector<ResourceManager::JarCache>& Cache() {
    static std::vector<ResourceManager::JarCache> cache;
    return cache;
}

String Num(int64_t v) {
    return String(std::to_string(v).c_str());
}

/// The entry of a list line "N<tab>entry", as the load reads it (a line without a tab as it is).
String ListEntry(const String& line) {
    if (line.IndexOf(u'\t') < 0) return line;
    std::vector<String> parts = StringUtil::Split(line, "\t");
    // Has to pick the same part as the split in LoadStart; otherwise a slot prefetched by Prepare
    // would hold the bytes of a different file than its load expects.
    return parts.size() < 2 ? line : parts[1];
}

/// The files read for decoding, as the decode threads take them (the slots read nothing left out).
std::vector<std::vector<uint8_t>> BytesToDecode(const std::vector<ByteArray>& files) {
    std::vector<std::vector<uint8_t>> decode;
    for (const ByteArray& file : files) {
        if (!file.IsNull()) decode.emplace_back(file.Span().begin(), file.Span().end());
    }
    return decode;
}

// Looks only at the start of the line, so a number has to be split off first: "4<tab>../a.png"
// counts as deferred only once it has become "../a.png".
bool IsDeferred(const String& line) {
    return line.StartsWith(u"../") || line.StartsWith(u"..\\");
}

}  // namespace

ResourceManager::ResourceManager()
    : ResourceManager(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr) {}

ResourceManager::ResourceManager(const String& imgList, const String& sebList, const String& sndList,
                                 const String& figList, const String& actList, const String& texList,
                                 const String& grpList) {
    // Record-bound images reach their archives through the per-frame cache.
    static const bool installed = [] {
        // The opener is process-wide, so the static initialiser sets it once, with the first
        // manager built, and later constructors skip it.
        Image::SetArchiveOpener(&ResourceManager::OpenJarCache);
        return true;
    }();
    (void)installed;
    const String* given[RES_NUM] = {&imgList, &sebList, &sndList, &figList, &actList, &texList, &grpList};
    for (int32_t k = 0; k < RES_NUM; ++k) {
        // Null and empty differ: null takes the default file, while an empty name is kept and
        // makes LoadReady skip that kind, leaving its list empty.
        listFile_[static_cast<size_t>(k)] =
            given[k]->IsNull() ? String(DEFAULT_LIST_FILES[static_cast<size_t>(k)]) : *given[k];
    }
}

ResourceManager::~ResourceManager() = default;

ResourceManager& ResourceManager::SetRecordNameBits(int32_t bits) {
    recordNameBits_ = bits;
    return *this;
}

// Loading -----------------------------------------------------------------------------------------

void ResourceManager::Load(const ByteArray& data, int32_t m3dVer) {
    JarInflater jar(data);
    // Declared after the archive, so it is destroyed first and closes the archive while that still
    // exists, also when the load throws.
    struct Closer {
        JarInflater& jar;
        ~Closer() { jar.Close(); }
    } closer{jar};
    Load(jar, m3dVer);
}

// The order is fixed: LoadStart works on the lists LoadReady filled and sizes its tables from
// them.
void ResourceManager::Load(JarInflater& jar, int32_t) {
    LoadReady(jar);
    LoadStart(jar);
}

// The archive stays open in preparedJar_ until LoadPrepared, because the second half still reads
// from it: sprite sets, option files and pictures that were not prefetched. The flag prepared_
// tells LoadStart to take the stored bytes instead of prefetching again.
void ResourceManager::Prepare(const ByteArray& data) {
    auto jar = std::make_unique<JarInflater>(data);
    LoadReady(*jar);
    preparedFiles_ = ReadPrefetchFiles(*jar);
    host::QueueImages(BytesToDecode(preparedFiles_));
    preparedJar_ = std::move(jar);
    prepared_ = true;
}

void ResourceManager::LoadPrepared() {
    if (!preparedJar_) throw InvalidOperationException("ResourceManager: nothing prepared to load");
    // Moving the archive out leaves the member null, so a second call without a new Prepare throws
    // instead of loading from a closed archive.
    std::unique_ptr<JarInflater> jar = std::move(preparedJar_);
    struct Closer {
        JarInflater& jar;
        ~Closer() { jar.Close(); }
    } closer{*jar};
    LoadStart(*jar);
}

void ResourceManager::DropQueuedPictures() {
    host::DropPrefetchedImages();
}

void ResourceManager::Load(const String& directory, int32_t m3dVer) {
    String name = directory.Checked();
    // Cuts at the last dot only: "sound.dat" becomes "sound", and "a.b.dat" becomes "a.b".
    if (int32_t dot = name.LastIndexOf(u'.'); dot >= 0) name = name.Substring(0, dot);
    JarInflater jar(name);
    struct Closer {
        JarInflater& jar;
        ~Closer() { jar.Close(); }
    } closer{jar};
    Load(jar, m3dVer);
}

// Reads the seven lists without making any resource. Lines are trimmed here but keep their
// "N<tab>" prefix until LoadStart splits it off.
void ResourceManager::LoadReady(JarInflater& jar) {
    if (loaded_) return;  // a later load keeps the lists, tables and directory of the first
    // Reached only while loaded_ is false, which includes the state after a load that threw
    // midway; whatever that load left in the tables goes before the lists are read anew.
    Dispose(false);
    if (!jar.GetDirectory().IsNullOrEmpty()) directory_ = "Data/" + jar.GetDirectory();
    loadNum_ = 0;
    for (int32_t k = 0; k < RES_NUM; ++k) {
        auto& list = list_[static_cast<size_t>(k)];
        list.clear();
        const String& file = listFile_[static_cast<size_t>(k)];
        if (file.IsNullOrEmpty()) continue;
        if (auto lines = StringUtil::LoadStringArray(jar, file, false)) {
            for (const String& line : *lines)
                list.push_back(StringEx::Trim(line));
        }
        loadNum_ += static_cast<int32_t>(list.size());
    }
}

// With loaded_ false, plain entries pass and deferred ones are held back; with loaded_ true it is
// the reverse. So "a.png" is made by the first load and "../b.png" by a later one, and that later
// load does not make "a.png" again.
bool ResourceManager::CheckFileEffective(const String& line) const {
    if (line.IsNullOrEmpty()) return false;
    return IsDeferred(line) ? loaded_ : !loaded_;
}

// Cuts after the last backslash and then after the last slash, so mixed separators work:
// "x\y/a.png" gives "a.png". Callers pass whole lines with their options still attached, so a
// separator inside an option would cut there too.
String ResourceManager::GetFileName(const String& entry) {
    String name = entry;
    if (int32_t at = name.LastIndexOf(u'\\'); at >= 0) name = name.Substring(at + 1);
    if (int32_t at = name.LastIndexOf(u'/'); at >= 0) name = name.Substring(at + 1);
    return name;
}

// Makes the entries this load may take and finishes the tables. During a first load slots are line
// positions until Renumber runs; during a later load the lists are already in number order, so
// slot and number are the same.
void ResourceManager::LoadStart(JarInflater& jar) {
    std::array<std::vector<int32_t>, RES_NUM> numbers;
    if (!loaded_) {
        loadCnt_ = 0;
        for (int32_t k = 0; k < RES_NUM; ++k) {
            auto& list = list_[static_cast<size_t>(k)];
            auto& nums = numbers[static_cast<size_t>(k)];
            // -1 marks a line without a number, which Renumber fills in. Lists of the kinds that
            // make no objects are split as well, since they are renumbered too.
            nums.assign(list.size(), -1);
            for (size_t j = 0; j < list.size(); ++j) {
                if (list[j].IndexOf(u'\t') < 0) continue;
                std::vector<String> parts = StringUtil::Split(list[j], "\t");
                if (parts.size() < 2) continue;
                nums[j] = JInteger::ParseInt(parts[0]);  // not a number: the load fails
                list[j] = parts[1];
            }
        }
        img.clear();
        seb.clear();
        sound.clear();
        // One slot per line for now, so the loaders can write by line position; Renumber resizes
        // the tables to the highest number.
        img.resize(list_[RES_IMAGE].size());
        seb.resize(list_[RES_SEB].size());
        sound.resize(list_[RES_SOUND].size());
    }

    std::vector<ByteArray> prefetched;
    // Pictures of this load's prefetch that no load took (a failed load, a load that stopped)
    // go. A pack without pictures to prefetch (the sound pack, loaded amid the boot's packs)
    // leaves the queue alone, and so does a prepared one: its pictures were queued with the
    // boot's other packs.
    struct DropPrefetched {
        bool own = false;
        ~DropPrefetched() {
            if (own) host::DropPrefetchedImages();
        }
    } dropPrefetched;
    if (prepared_) {
        prefetched = std::move(preparedFiles_);
        // Keeps one entry per image line, since the loop below indexes this vector by slot without
        // a check.
        prefetched.resize(list_[RES_IMAGE].size());
        prepared_ = false;
    } else {
        dropPrefetched.own = PrefetchImages(jar, prefetched);
    }
    // The positions live outside the slices, so each slice goes on where the last one stopped. The
    // index is the list kind itself: 0 images, 1 sprite sets, 2 sounds.
    std::array<size_t, 3> cursor{0, 0, 0};
    // File name of each sprite-set line handled by this load, by slot, so that a repeated file can
    // be found. It starts empty with every load, so a deferred set shares data only with other
    // deferred sets of the same load.
    std::vector<String> sebNames(list_[RES_SEB].size());
    auto done = [&] {
        for (size_t t = 0; t < 3; ++t) {
            if (cursor[t] < list_[t].size()) return false;
        }
        return true;
    };
    loadSlices_ = 0;
    while (!done()) {
        ++loadSlices_;
        // The lambda works on locals by reference, which relies on Wait returning only after it
        // has run.
        UiThreadDispatcher::Wait([&] {
            const int64_t start = JSystem::CurrentTimeMillis();
            for (size_t t = 0; t < 3; ++t) {
                while (cursor[t] < list_[t].size()) {
                    const auto slot = static_cast<int32_t>(cursor[t]);
                    bool loaded = false;
                    if (CheckFileEffective(list_[t][cursor[t]])) {
                        if (t == RES_IMAGE)
                            loaded = LoadImageEntry(jar, slot, std::move(prefetched[cursor[t]]));
                        if (t == RES_SEB) loaded = LoadSebEntry(jar, slot, sebNames);
                        if (t == RES_SOUND) loaded = LoadSoundEntry(slot);
                    }
                    // Empty, held-back and failed entries advance too; without that the loop would
                    // never end.
                    ++cursor[t];
                    ++loadCnt_;
                    // Only a loaded entry costs a clock read.
                    if (loaded && JSystem::CurrentTimeMillis() - start >= yieldTime_) return;
                }
            }
        });
    }

    // Only a first load has collected numbers. A later one works on lists already in number order,
    // and its empty arrays must not be used to rebuild them.
    if (!loaded_) Renumber(numbers);

    // Option files of the images, over the whole table, on this thread.
    std::vector<Image*> table(img.size());
    // Plain pointers taken after Renumber, so the index is the resource number. They stay owned by
    // img and serve only during this loop.
    for (size_t i = 0; i < img.size(); ++i)
        table[i] = img[i].get();
    for (size_t i = 0; i < img.size(); ++i) {
        if (!img[i] || i >= list_[RES_IMAGE].size()) continue;
        std::vector<String> parts = StringUtil::Split(GetFileName(list_[RES_IMAGE][i]), ",");
        if (parts.empty()) continue;
        // The option file's name is derived from the picture's file name without its folder or
        // options. Pictures that have no such file in the archive are left as they are.
        const String option = Image::GetOptionFile(parts[0]);
        if (jar.Exist(option)) img[i]->LoadOptimize(jar.GetData(option), table);
    }

    // Atlases: images grouped by atlas number, in image-number order.
    std::map<int32_t, std::vector<Image*>> atlases;
    // -1 means no atlas. The map also puts the atlases themselves in ascending order, so the same
    // lists give the same building order.
    for (const auto& image : img) {
        if (image && image->imageAtlasId_ != -1) atlases[image->imageAtlasId_].push_back(image.get());
    }
    if (!atlases.empty()) {
        UiThreadDispatcher::Wait([&] {
            for (auto& [id, images] : atlases) {
                if (id >= 0) ImageAtlasManager::GetInstance().ImageToAtlas(id, 1, -1, images, String());
            }
        });
    }
    // Set last, so that an exception anywhere above leaves the manager unloaded and the next load
    // starts from empty tables.
    loaded_ = true;
}

// Gives each line its final number and rebuilds lists and tables in that order. For the numbers
// {2, none, none, 0} the lines end up at 2, 1, 3 and 0: the explicit 0 and 2 are reserved before
// free numbers are handed out, so an unnumbered line cannot take a number that a later line
// claims.
void ResourceManager::Renumber(const std::array<std::vector<int32_t>, RES_NUM>& numbers) {
    for (int32_t k = 0; k < RES_NUM; ++k) {
        const auto& nums = numbers[static_cast<size_t>(k)];
        auto& list = list_[static_cast<size_t>(k)];
        std::set<int32_t> held;
        int32_t highest = -1;
        for (int32_t n : nums) {
            // Exactly -1 is let through, so a line that spells out -1 is treated like one without
            // a number.
            if (n < -1) throw FormatException("resource list: number " + Num(n) + " is below -1");
            if (n >= MAX_TABLE_SIZE) {
                throw FormatException("resource list: number " + Num(n) + " is beyond " +
                                      Num(MAX_TABLE_SIZE - 1));
            }
            if (n >= 0) held.insert(n);
            highest = std::max(highest, n);
        }
        // Lines without a number take the lowest number free at that moment; what is free
        // only shrinks, so the search goes on from the last one handed out.
        std::vector<int32_t> assigned(nums.size());
        int32_t next = 0;
        for (size_t j = 0; j < nums.size(); ++j) {
            if (nums[j] >= 0) {
                assigned[j] = nums[j];
                continue;
            }
            while (held.count(next))
                ++next;
            assigned[j] = next;
            held.insert(next);
            highest = std::max(highest, next);
        }
        // Numbers may leave gaps: {5, none} gives 5 and 0, so the table gets 6 slots, with 1 to 4
        // empty. With duplicates the line count can be the larger: {0, 0} keeps 2 slots, the
        // second one empty.
        const size_t size = std::max(nums.size(), static_cast<size_t>(highest + 1));
        std::vector<String> byNumber(size);
        // Ascending line order is what makes the later of two equal numbers win. The tables below
        // are moved in the same order, so an entry and its object come from the same line, even
        // when that line failed to load and leaves a null.
        for (size_t j = 0; j < nums.size(); ++j)
            byNumber[static_cast<size_t>(assigned[j])] = list[j];
        list = std::move(byNumber);
        auto move = [&](auto& table) {
            std::remove_reference_t<decltype(table)> moved(size);
            for (size_t j = 0; j < nums.size() && j < table.size(); ++j) {
                moved[static_cast<size_t>(assigned[j])] = std::move(table[j]);
            }
            table = std::move(moved);
        };
        // Only these three kinds have objects to move; for the other four the reordered list is
        // the whole result.
        if (k == RES_IMAGE) move(img);
        if (k == RES_SEB) move(seb);
        if (k == RES_SOUND) move(sound);
    }
}

// The single reading of an image line, shared by the prefetch and the load so that both agree on
// file, palette and options. The order of the tests matters: ".pal" comes before the size test, so
// "box.pal" is a palette although it contains an x.
ResourceManager::ImageLine ResourceManager::ParseImageLine(const String& line) {
    ImageLine l;
    std::vector<String> parts = StringUtil::Split(GetFileName(line), ",");
    if (parts.empty()) return l;
    l.file = parts[0];
    // Options are not guarded: a number that does not parse fails the load.
    for (size_t i = 1; i < parts.size(); ++i) {
        const String o = StringEx::ToLowerCase(parts[i]);
        if (o == "bin") {
            l.bin = true;
        } else if (o == "res") {
            l.res = true;
        } else if (o == "pt") {
            l.filter = Image::Filter::Point;
        } else if (o == "bi") {
            l.filter = Image::Filter::Bilinear;
        } else if (o == "tri") {
            l.filter = Image::Filter::Trilinear;
        } else if (o == "24") {
            l.format = Image::Format::RGB24;
        } else if (o == "565") {
            l.format = Image::Format::RGB565;
        } else if (o == "32") {
            l.format = Image::Format::ARGB32;
        } else if (o == "4444") {
            l.format = Image::Format::ARGB4444;
        } else if (o.EndsWith(u".pal")) {
            // Takes the text as written, not the lower-cased copy, because it is used as a file
            // name in the archive.
            l.palette = parts[i];
        } else if (o.StartsWith(u"q+")) {
            // "q+10" gives 10, and "q-5" in the next branch gives -5.
            l.queue = JInteger::ParseInt(o.Substring(2));
        } else if (o.StartsWith(u"q-")) {
            // "q--2147483648" would negate the lowest int.
            const int64_t negated = -int64_t{JInteger::ParseInt(o.Substring(2))};
            if (negated > INT32_MAX)
                throw FormatException("resource list: render-queue offset " + parts[i] + " is out of range");
            l.queue = static_cast<int32_t>(negated);
        } else if (o.StartsWith(u"@")) {
            l.atlas = o.Length() == 1 ? 0 : JInteger::ParseInt(o.Substring(1));
        } else if (o.Contains(u"x")) {
            const bool englishOnly = o.StartsWith(u"e");
            const String size = englishOnly ? o.Substring(1) : o;
            // For "e640x480" the text is "640x480" and x is 3, so the width is 640 and the height
            // 480. Both numbers are parsed even when the option does not apply, so a malformed
            // size fails in every language.
            const int32_t x = size.IndexOf(u'x');
            const int32_t w = JInteger::ParseInt(size.Substring(0, x));
            const int32_t h = JInteger::ParseInt(size.Substring(x + 1));
            if (!englishOnly || LanguageHooks::English()) {
                l.width = w;
                l.height = h;
            }
        } else {
            // Noted rather than refused: the load only logs it, and the other options of the line
            // still count.
            l.unknown = true;
        }
    }
    return l;
}

// The palette is written into the file's bytes before decoding, so the decoder gets a single
// buffer with the new colours in place.
ByteArray ResourceManager::ReadImageFile(JarInflater& jar, const ImageLine& l) {
    ByteArray bytes = jar.GetData(l.file);
    if (!l.palette.IsNull()) {
        ByteArray colours = jar.GetData(l.palette);
        Image::OverwritePaletteData(bytes, colours);
    }
    return bytes;
}

bool ResourceManager::PrefetchImages(JarInflater& jar, std::vector<ByteArray>& files) {
    files = ReadPrefetchFiles(jar);
    std::vector<std::vector<uint8_t>> decode = BytesToDecode(files);
    // With nothing queued the caller must not drop the queue afterwards, since it may hold
    // pictures of other packs; false tells it so.
    if (decode.empty()) return false;
    host::PrefetchImages(std::move(decode));
    return true;
}

std::vector<ByteArray> ResourceManager::ReadPrefetchFiles(JarInflater& jar) {
    std::vector<ByteArray> files(list_[RES_IMAGE].size());
    // The result still has one null entry per image line, so the load can index it and reads each
    // file itself. With fewer than two cores there is none beside the UI thread to decode on.
    if (rsId_ != -1 || host::UsableCores() < 2) return files;
    // The files the loads decode at once, in their order, read here and decoded meanwhile on the
    // cores the UI thread leaves; what fails here fails again, as before, in the load.
    for (size_t slot = 0; slot < list_[RES_IMAGE].size(); ++slot) {
        // Prepare reads them before the load has split the numbered lines.
        const String line = ListEntry(list_[RES_IMAGE][slot]);
        if (!CheckFileEffective(line)) continue;
        try {
            const ImageLine l = ParseImageLine(line);
            // "bin" pictures are decoded on first use and "res" ones are bound to a packaged file,
            // so decoding either ahead would be work the load does not ask for.
            if (l.file.IsNull() || l.bin || l.res) continue;
            // A missing file is left to its load, which reports it (the archive logs it once).
            if (l.palette.IsNull() && jar.GetDirectory().IsNull()) {
                files[slot] = jar.GetEntryData(l.file);  // one look-up where Exist and GetData take two
                continue;
            }
            if (!jar.Exist(l.file) || (!l.palette.IsNull() && !jar.Exist(l.palette))) continue;
            files[slot] = ReadImageFile(jar, l);
        } catch (...) {
            // A null entry makes the load read the file itself, so an error is raised and logged
            // there. An option that does not parse is swallowed here too, but ends the load when
            // LoadImageEntry parses the line.
            files[slot] = ByteArray();
        }
    }
    return files;
}

// Makes one image and applies the line's options. False means nothing was made or an error was
// logged; the slice then goes on without looking at the clock.
bool ResourceManager::LoadImageEntry(JarInflater& jar, int32_t slot, ByteArray prefetched) {
    const String& line = list_[RES_IMAGE][static_cast<size_t>(slot)];
    // Outside the try on purpose of scope: an option that does not parse ends the whole load,
    // while a failure to read or decode costs only this slot and a log line.
    const ImageLine l = ParseImageLine(line);
    if (l.file.IsNull()) return false;
    const String& file = l.file;
    const String& palette = l.palette;
    const bool bin = l.bin, res = l.res;
    const Image::Format format = l.format;
    const Image::Filter filter = l.filter;
    if (l.unknown && Config::PRINT) {
        Log::Info(
            "ｲﾒｰｼﾞのｵﾌﾟｼｮﾝが[bin][res][pt][bi][tri][24][32][565][4444][*.pal][q][@]"
            "のどれにも当てはまりません:" +
            line);
    }
    try {
        auto& target = img[static_cast<size_t>(slot)];
        // Hands out the prefetched bytes by moving them, so it is good for one call; each branch
        // below calls it at most once.
        auto read = [&] {
            if (!prefetched.IsNull()) return std::move(prefetched);
            return ReadImageFile(jar, l);
        };
        if (rsId_ != -1) {
            target = std::make_shared<Image>(rsId_, rcId_, file, palette, format, filter);
        } else if (bin) {
            // On a later load, an archive without the file leaves the slot as it is: an image
            // already there stays and gets its options again, while an empty slot fails at the
            // null check below.
            if (!(loaded_ && !jar.Exist(file))) target = std::make_shared<Image>(read(), format, filter);
        } else if (res) {
            const String dir = jar.GetDirectory().IsNull() ? String::Empty() : jar.GetDirectory();
            target = std::make_shared<Image>(dir + file, palette, format, filter);
        } else {
            target = LoadImage(read(), format, filter);
        }
        if (!target) throw NullReferenceException("no image in slot " + Num(slot));
        target->SetStandardResolution(l.width, l.height);
        target->imageAtlasId_ = l.atlas;
        target->renderQueue_ = l.queue;
        if (recordNameBits_ & 1) target->SetName(file);
        return true;
    } catch (...) {
        Log::Error("loadImageに失敗:" + file, std::current_exception());
        return false;
    }
}

// Makes one sprite set, as a copy of an earlier set of the same file if there is one. A line
// "a.seb,u,c4" mirrors by u and asks for a cache of 4 records.
bool ResourceManager::LoadSebEntry(JarInflater& jar, int32_t slot, std::vector<String>& sebNames) {
    const String& line = list_[RES_SEB][static_cast<size_t>(slot)];
    std::vector<String> parts = StringUtil::Split(GetFileName(line), ",");
    if (parts.empty()) return false;
    const String file = parts[0];
    bool u = false, v = false;
    int32_t cache = 0;
    for (size_t i = 1; i < parts.size(); ++i) {
        if (parts[i].IsNullOrEmpty()) continue;
        // Only the first character counts and case matters, unlike with image options; other
        // letters are ignored without a log line.
        const char16_t c = parts[i][0];
        if (c == u'u') u = true;
        if (c == u'v') v = true;
        if (c == u'c') cache = JInteger::ParseInt(parts[i].Substring(1));  // not guarded
    }
    // Recorded before the attempt, so it is there even if loading fails. A later line with that
    // name then finds a null source and reads the file itself.
    sebNames[static_cast<size_t>(slot)] = file;
    try {
        auto& target = seb[static_cast<size_t>(slot)];
        const Seb* source = nullptr;
        for (int32_t j = 0; j < slot; ++j) {
            if (sebNames[static_cast<size_t>(j)] == file) {
                source = seb[static_cast<size_t>(j)].get();
                break;
            }
        }
        // A set listed again shares the data read for its first line.
        target = source ? std::make_unique<Seb>(*source) : LoadSeb(jar.GetData(file));
        if (recordNameBits_ & 2) target->SetName(file);
        target->SetManager(this);
        target->Reverse(u, v);
        if (cache > 0) target->SetCacheSize(cache);
        return true;
    } catch (...) {
        Log::Error("loadSebに失敗:" + file, std::current_exception());
        return false;
    }
}

// Sounds are opened by path, not from the archive's bytes. The folder part of the entry stays in
// the name, unlike with images and sets.
bool ResourceManager::LoadSoundEntry(int32_t slot) {
    const String name =
        Config::ConvertExtension(StringEx::ToLowerCase(list_[RES_SOUND][static_cast<size_t>(slot)]));
    // The extension is matched after lower-casing and conversion, so the converted name decides
    // the kind. A name matching none of the seven leaves the slot empty without a log line.
    int32_t kind = -1;
    for (size_t k = 0; k < SOUND_EXT.size(); ++k) {
        if (name.EndsWith(String(SOUND_EXT[k]).View())) {
            kind = static_cast<int32_t>(k);
            break;
        }
    }
    if (kind < 0) return false;
    try {
        const String path = (directory_.IsNull() ? String::Empty() : directory_) + name;
        std::unique_ptr<SoundBase> made = LoadSound(path, kind);
        if (recordNameBits_ & 4) {
            // Kinds other than Ogg come back as null. With the name bit set that is logged as an
            // error; without it the slot just stays null.
            if (!made)
                throw NullReferenceException("no sound of the kind " +
                                             String(SOUND_EXT[static_cast<size_t>(kind)]));
            made->SetName(name);
        }
        sound[static_cast<size_t>(slot)] = std::move(made);
        return sound[static_cast<size_t>(slot)] != nullptr;
    } catch (...) {
        Log::Error("loadSoundに失敗:" + name, std::current_exception());
        return false;
    }
}

// Class operations ---------------------------------------------------------------------------------

std::shared_ptr<Image> ResourceManager::LoadImage(const ByteArray& src, Image::Format format,
                                                  Image::Filter filterMode) {
    return std::shared_ptr<Image>(Image::Load(src, format, filterMode));
}

std::unique_ptr<Seb> ResourceManager::LoadSeb(const ByteArray& src) {
    return std::make_unique<Seb>(src);
}

std::unique_ptr<SoundBase> ResourceManager::LoadSound(const String& file, int32_t format) {
    const String name = Config::ConvertExtension(file);
    if (format == SOUND_OGG) return SoundOGG::Load(name);
    return nullptr;
}

// The reference stays good while further archives are cached, because each archive sits on the
// heap and only its pointer moves when the vector grows. It ends with CloseJarCache, so callers
// must not keep it beyond that.
JarInflater& ResourceManager::OpenJarCache(int32_t rsId, int32_t rcId) {
    for (JarCache& c : Cache()) {
        if (c.RsId == rsId && c.RcId == rcId && c.Jar) return *c.Jar;
    }
    ByteArray record = RecordStore::ReadRecord(rsId, rcId);
    auto jar = std::make_unique<JarInflater>(record);
    JarInflater& out = *jar;
    // Stored only after reading and opening have succeeded, so a failure leaves no half-made entry
    // behind.
    Cache().push_back(JarCache{rsId, rcId, std::move(jar)});
    return out;
}

void ResourceManager::CloseJarCache() {
    auto& cache = Cache();
    if (cache.empty()) return;
    for (auto it = cache.rbegin(); it != cache.rend(); ++it) {
        if (it->Jar) it->Jar->Close();
    }
    cache.clear();
}

int32_t ResourceManager::JarCacheSize() {
    return static_cast<int32_t>(Cache().size());
}

// Drawing ------------------------------------------------------------------------------------------

void ResourceManager::DrawSeb(ui::Graphics& g, float x, float y, int32_t n) {
    // A number out of range, including a negative one, which becomes a huge index, throws
    // std::out_of_range here. The overload with a frame throws IndexOutOfRangeException instead.
    Seb* s = seb.at(static_cast<size_t>(n)).get();
    if (!s) throw NullReferenceException("no sprite set " + Num(n));
    s->Draw(g, x, y, img, -1);
}

void ResourceManager::DrawSeb(ui::Graphics& g, float x, float y, int32_t n, int32_t frame) {
    if (n < 0 || static_cast<size_t>(n) >= seb.size())
        throw IndexOutOfRangeException("no sprite set " + Num(n));
    Seb* s = seb[static_cast<size_t>(n)].get();
    if (!s) throw NullReferenceException("no sprite set " + Num(n));
    const int32_t frames = s->GetMaxFrame();
    if (frames <= 0) return;  // nothing to draw, and no modulo by zero
    // Wraps frames past the end: frame 10 of 4 draws frame 2. The remainder keeps the sign, so
    // frame -1 is passed on as -1.
    s->DrawFrame(g, x, y, img, frame % frames, -1);
}

// Disposal -----------------------------------------------------------------------------------------

void ResourceManager::Dispose() {
    Dispose(false);
}

void ResourceManager::Dispose(bool keepFileList) {
    auto step = [](auto& table) {
        // Null slots count as done, so gaps in the numbering do not stop the run; false comes only
        // past the end of the table.
        return [&table](int32_t i) {
            if (static_cast<size_t>(i) >= table.size()) return false;
            if (auto& item = table[static_cast<size_t>(i)]) item->Dispose();
            return true;
        };
    };
    disposeSlices_ = 0;
    StartAsyncTask(disposeTime_, step(sound));
    StartAsyncTask(disposeTime_, step(seb));
    StartAsyncTask(disposeTime_, step(img));
    // Objects are disposed while the tables still hold them, and only then are the tables emptied.
    // An image shared with other code outlives its slot, but in its disposed state.
    _init(keepFileList);
}

void ResourceManager::_init(bool keepFileList) {
    img.clear();
    seb.clear();
    // Sounds go on the UI thread: leaving a port touches the engine's audio.
    UiThreadDispatcher::Wait([&] { sound.clear(); });
    if (!keepFileList) {
        for (auto& list : list_)
            list.clear();
    }
    loadNum_ = 0;
    loadCnt_ = 0;
    loaded_ = false;
}

// Runs the method for 0, 1, 2 and so on until it returns false, in as many UI-thread slices as the
// time needs. With steps of 50 ms and a budget of 200, four steps fit in a slice. An empty table
// still takes one slice, the one that finds the end.
void ResourceManager::StartAsyncTask(int64_t yieldTime, const AsyncProcessMethod& method) {
    int32_t index = 0;
    bool more = true;
    while (more) {
        ++disposeSlices_;
        more = UiThreadDispatcher::Wait([&]() -> bool {
            const int64_t start = JSystem::CurrentTimeMillis();
            while (method(index)) {
                // Advanced before the clock check, so the next slice starts with the following
                // item instead of repeating this one.
                ++index;
                if (JSystem::CurrentTimeMillis() - start >= yieldTime) return true;
            }
            return false;
        });
    }
}

}  // namespace tfw
