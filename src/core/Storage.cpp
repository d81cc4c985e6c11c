/*
 * Keeps named byte arrays on one of four media and sends each call down the path its medium number
 * selects: files below a folder, a memory store, or packaged assets that are only read. Open binds
 * an instance to a medium and, for files and records, to the folder GetFolder finds at that
 * moment. There a name must pass Resolve before a system call sees it, and a write then goes
 * through WriteAtomically and the folder flushes. The memory store, the data path and the test
 * hooks sit in one process-wide state, so a change made through one instance is seen by the rest.
 */
#include "core/Storage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>

#include "core/AssetReader.h"
#include "core/Config.h"
#include "core/Exception.h"
#include "core/NotPermitException.h"
#include "host/AtomicFile.h"
#include "host/DataFolders.h"
#include "host/HostError.h"

namespace tfw {

namespace fs = std::filesystem;

namespace {

// Outlives every Storage object: what one instance puts in the memory store is there for the next,
// and Close leaves it alone.
struct StaticState {
    int32_t access = 0;
    int32_t share = 0;
    String root;
    String dataPath;
    // The memory store: names and contents in the same order.
    std::vector<String> heapName;
    // Entry i belongs to heapName[i], so both vectors must grow and shrink together; HeapIndex
    // searches only the names.
    std::vector<ByteArray> heapData;
    Storage::WriteProbe probe;
    Storage::FolderFlush folderFlush;
    bool flushToDisk = true;
};

// A function-local static is built on first use, so the setters already work while other files'
// statics are being initialised.
StaticState& State() {
    static StaticState state;
    return state;
}

// The error code alone picks the exception: EACCES and EPERM become NotPermitException with an
// UnauthorizedAccessException inside, while a full disk (ENOSPC), for instance, becomes
// IOException. It never returns, so callers need no code after it.
[[noreturn]] void Fail(const std::string& what, const fs::path& path, std::error_code ec) {
    const std::string message = what + " " + path.string() + ": " + ec.message();
    if (ec == std::errc::permission_denied || ec == std::errc::operation_not_permitted) {
        throw NotPermitException(
            NotPermitException::PermissionType::Storage, String(message.c_str()),
            std::make_exception_ptr(UnauthorizedAccessException(String(message.c_str()))));
    }
    throw IOException(String(message.c_str()));
}

// Reads errno, so it has to run straight after the failed call; a close or unlink in between could
// replace the value.
std::error_code LastError() {
    return {errno, std::generic_category()};
}

/// A name of a folder medium checked and joined to the folder.
struct Target {
    fs::path path;
    bool folderName;  // empty or ending in "/": names a folder, not a file
};

// The checks run on the converted text, because that is what ends up in the path. If the
// conversion leaves the names alone, "a/b.dat" in folder "/d" gives "/d/a/b.dat" as a file, and
// "a/" gives "/d/a/" as a folder.
Target Resolve(const String& folder, const String& name) {
    const std::string text = Config::ConvertExtension(name.Checked()).ToUtf8();
    // A colon is refused at any position, which covers forms such as "C:/x"; a leading "/" would
    // mark an absolute path.
    if (text.find(':') != std::string::npos || (!text.empty() && text.front() == '/'))
        throw ArgumentException(String(("Storage: not a name inside the medium: " + text).c_str()));
    // System calls stop at the first NUL, so a name holding one would open a different file from
    // the one checked here.
    if (text.find('\0') != std::string::npos)
        throw ArgumentException("Storage: a name holds a NUL character");
    size_t start = 0;
    // Walks the parts between slashes. "<=" lets the last, possibly empty, part through: for "a/"
    // the second round starts at 2, compares an empty part and moves start to 3, which ends the
    // loop.
    while (start <= text.size()) {
        size_t end = text.find('/', start);
        if (end == std::string::npos) end = text.size();
        // Compares the whole part, so "a..b" is accepted while "a/../b" is refused.
        if (text.compare(start, end - start, "..") == 0)
            throw ArgumentException(
                String(("Storage: a name may not climb out of the medium: " + text).c_str()));
        start = end + 1;
    }
    return {fs::path(folder.ToUtf8() + "/" + text), text.empty() || text.back() == '/'};
}

// Compares the spelling only and does not follow links. With folder "/d", the name "./" gives
// "/d/./", which normalises to "/d/" and, stripped of its slash, equals "/d".
bool IsSameFolder(const fs::path& a, const fs::path& b) {
    auto normal = [](const fs::path& p) {
        std::string s = p.lexically_normal().generic_string();
        // The size test keeps the root "/" from being stripped to nothing.
        while (s.size() > 1 && s.back() == '/')
            s.pop_back();
        return s;
    };
    return normal(a) == normal(b);
}

// A missing path, or one that runs through a plain file, counts as "no"; any other error throws,
// so a refused access is not mistaken for absence.
bool IsDirectory(const fs::path& path) {
    std::error_code ec;
    const bool dir = fs::is_directory(path, ec);
    if (ec && ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory)
        Fail("cannot examine", path, ec);
    return dir;
}

// Treats errors as IsDirectory does: for "a/b" where "a" is a file the system reports ENOTDIR, and
// the answer is simply false.
bool IsRegularFile(const fs::path& path) {
    std::error_code ec;
    const bool file = fs::is_regular_file(path, ec);
    if (ec && ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory)
        Fail("cannot examine", path, ec);
    return file;
}

/// The folder a file path lies in (for a folder name, the folder itself).
fs::path ContainingFolder(const Target& t) {
    return t.folderName ? t.path : t.path.parent_path();
}

/// The whole regular file, or null when there is none.
ByteArray ReadFile(const fs::path& path) {
    // Opens first and examines the descriptor afterwards, so type, size and contents belong to the
    // same file even if a rename replaces the path meanwhile.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return nullptr;
        Fail("cannot open", path, LastError());
    }
    // Closes the descriptor on every way out, including the exceptions thrown below.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) Fail("cannot examine", path, LastError());
    // Opening a folder for reading succeeds on POSIX systems, so it is turned away here.
    if (!S_ISREG(st.st_mode)) return nullptr;
    if (st.st_size > std::numeric_limits<int32_t>::max())
        throw IOException(String(("Storage: file too large: " + path.string()).c_str()));
    ByteArray bytes = ByteArray::New(static_cast<int32_t>(st.st_size));
    std::vector<uint8_t>& out = bytes.Storage();
    size_t done = 0;
    // One read may deliver less than asked, so it repeats until the measured size is filled. An
    // interrupted call is retried, and 0 means the file has shrunk since fstat.
    while (done < out.size()) {
        const ssize_t n = ::read(fd, out.data() + done, out.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) Fail("cannot read", path, LastError());
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    // Drops the unfilled tail of a file that turned out shorter than measured.
    out.resize(done);
    // The file may have grown since it was measured: take what follows as well.
    uint8_t chunk[4096];
    // Entered only when the full measured size arrived; after a short read the end has already
    // been seen. A measured size of 0 enters too.
    for (bool more = done == static_cast<size_t>(st.st_size); more;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) Fail("cannot read", path, LastError());
        more = n > 0;
        // The size limit is tested again because growth after fstat can pass it.
        if (out.size() + static_cast<size_t>(n) > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
            throw IOException(String(("Storage: file too large: " + path.string()).c_str()));
        out.insert(out.end(), chunk, chunk + n);
    }
    return bytes;
}

// Returns the error instead of throwing, like a FolderFlush replacement, so FlushFolderNow handles
// both alike.
std::error_code SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return LastError();
    std::error_code ec;
    // The code is taken before close, which could overwrite errno.
    if (::fsync(fd) != 0 && errno != EINVAL) ec = LastError();  // EINVAL: the file system has no folder sync
    ::close(fd);
    return ec;
}

// The parent of a bare file name is an empty path, which cannot be opened, hence ".". The second
// path serves only the error message.
void FlushFolderNow(const fs::path& folder, const fs::path& path) {
    const std::string name = folder.empty() ? std::string(".") : folder.string();
    const std::error_code ec = State().folderFlush ? State().folderFlush(name) : SyncFolder(name);
    if (ec) Fail("cannot flush the folder of", path, ec);
}

// At once, or at the commit of the thread's open batch of folder flushes.
void FlushFolder(const fs::path& folder, const fs::path& path) {
    // The lambda holds copies of both paths because a deferred flush runs after these references
    // have gone. Its failure then surfaces when the batch runs it, not here.
    if (host::FolderFlushBatch::Defer(folder, [folder, path] { FlushFolderNow(folder, path); })) return;
    FlushFolderNow(folder, path);
}

// A name that WriteAtomically's temporary files have: the prefix, then "-" and mkostemp's six.
bool IsTemporaryName(const std::string& name) {
    // The shortest match has 12 characters: five of prefix, the dash and six more. ".tmp-a-Ab3xYz"
    // has 13, so the dash is looked for at index 6 and the last six are tested.
    const size_t prefix = std::char_traits<char>::length(Storage::kTempPrefix);
    if (name.size() < prefix + 7 || name.compare(0, prefix, Storage::kTempPrefix) != 0) return false;
    if (name[name.size() - 7] != '-') return false;
    return std::all_of(name.end() - 6, name.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    });
}

/// Writes a temporary file beside `path`, flushes it and renames it over `path`: until the
/// rename the old file is untouched, after it the new one is complete.
void WriteAtomically(const fs::path& path, std::span<const uint8_t> bytes) {
    // A rewrite of the same bytes (a save that changed nothing) changes nothing but the time.
    if (State().flushToDisk &&
        host::HoldsAlready(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), 0600)) {
        // The folder is flushed even though nothing was written: the matching file may stem from
        // an earlier write whose rename has not reached the disk.
        FlushFolder(path.parent_path(), path);
        return;
    }
    // Leaves room for the additions: 5 + 200 + 7 makes 212 bytes, below the usual limit of 255 for
    // a file name.
    std::string base = path.filename().string();
    if (base.size() > 200) base.resize(200);
    // The temporary file shares the target's folder because rename cannot cross file systems.
    // mkostemp needs the six X at the very end and overwrites them in place, so temp then holds
    // the real name.
    std::string temp = (path.parent_path() / (std::string(Storage::kTempPrefix) + base + "-XXXXXX")).string();
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) Fail("cannot create a temporary file for", path, LastError());
    // The error code is an argument, so it is taken before close and unlink can disturb errno.
    auto abandon = [&](const char* what, std::error_code ec) {
        ::close(fd);
        ::unlink(temp.c_str());
        Fail(what, path, ec);
    };
    // Pieces of 1 MiB give the probe a chance to run mid-write: if each write is complete, 2.5 MiB
    // calls it with 1048576, 2097152 and 2621440.
    constexpr size_t kChunk = size_t{1} << 20;
    size_t done = 0;
    try {
        // Failed writes and exceptions from the probe both leave through the catch below, which
        // removes the temporary file and passes the exception on.
        while (done < bytes.size()) {
            const size_t want = std::min(kChunk, bytes.size() - done);
            const ssize_t n = ::write(fd, bytes.data() + done, want);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) Fail("cannot write", path, LastError());
            done += static_cast<size_t>(n);
            if (State().probe) State().probe(done, bytes.size());
        }
    } catch (...) {
        ::close(fd);
        ::unlink(temp.c_str());
        throw;
    }
    // An empty file has no data to flush (a first start adds four empty records): the rename
    // and the flush of its folder make it last.
    if (State().flushToDisk && !bytes.empty() && ::fsync(fd) != 0) abandon("cannot flush", LastError());
    // Close can report a write error that was held back, so it is checked before the old file is
    // replaced. The descriptor is not closed a second time after a failure.
    if (::close(fd) != 0) {
        const std::error_code ec = LastError();
        ::unlink(temp.c_str());
        Fail("cannot close", path, ec);
    }
    // The replacement is one step: a reader opening the path gets the whole old file or the whole
    // new one.
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const std::error_code ec = LastError();
        ::unlink(temp.c_str());
        Fail("cannot replace", path, ec);
    }
    // The rename is durable only once the folder is flushed; until then a crash may bring the old
    // file back, so a failure here is reported.
    if (State().flushToDisk) FlushFolder(path.parent_path(), path);
}

// Expects a name already passed through ConvertExtension, as the stored ones are. The index holds
// only until an entry is erased.
int32_t HeapIndex(const String& name) {
    const auto& names = State().heapName;
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<int32_t>(i);
    return -1;
}

}  // namespace

// A root of "a" is stored as "a/"; a null root stays null.
void Storage::Setup(int32_t access, int32_t share, const String& root) {
    StaticState& s = State();
    s.access = access;
    s.share = share;
    s.root = root.IsNull() || root.EndsWith(u"/") ? root : root + "/";
}

int32_t Storage::Access() noexcept {
    return State().access;
}
int32_t Storage::Share() noexcept {
    return State().share;
}
const String& Storage::Root() noexcept {
    return State().root;
}

// Open instances keep the folder they were given; only later GetFolder calls use the new path.
void Storage::SetDataPath(const String& path) {
    State().dataPath = path;
}
const String& Storage::DataPath() noexcept {
    return State().dataPath;
}

String Storage::GetFolder(int32_t media) {
    if (media != kFiles && media != kRecords) return nullptr;
    std::string root = State().dataPath.ToUtf8();
    if (State().dataPath.IsNullOrEmpty()) {
        // A host that finds no folder yields null, which Open turns into IOException and
        // RemoveStaleTemporaries into a count of 0.
        try {
            root = host::DataFolders::ResolveRoot("").string();
        } catch (const host::HostError&) {
            return nullptr;
        }
    }
    const host::DataFolders folders{fs::path(root)};
    const fs::path folder =
        folders.Path(media == kFiles ? host::DataFolder::Files : host::DataFolder::Records);
    // Trailing slashes go because Resolve adds its own "/" between folder and name.
    std::string text = folder.lexically_normal().string();
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return String(text.c_str());
}

std::unique_ptr<Storage> Storage::Open(int32_t media, bool security) {
    switch (media) {
        case kFiles:
        case kRecords: {
            String folder = GetFolder(media);
            if (folder.IsNull()) throw IOException("Storage: no data folder could be found");
            // The constructor is private, so std::make_unique could not call it.
            return std::unique_ptr<Storage>(new Storage(media, security, std::move(folder)));
        }
        case kHeap:
            if (!Config::USE_HEAP_STORAGE) throw IOException("media not found");
            return std::unique_ptr<Storage>(new Storage(media, security, nullptr));
        case kAssets:
            return std::unique_ptr<Storage>(new Storage(media, security, nullptr));
        // The one-shot forms turn this null into NullReferenceException.
        default:
            return nullptr;
    }
}

Storage::Storage(int32_t media, bool security, String folder)
    : folder_(std::move(folder)), media_(media), security_(security) {}

Storage::~Storage() = default;

void Storage::Close() {
    folder_ = nullptr;
    closed_ = true;
}

// Uses a flag of its own because folder_ is null on media 2 and 3 even while they are open.
void Storage::CheckOpen() const {
    if (closed_) throw ObjectDisposedException("Storage: the medium is closed");
}

// The memory store is searched under the converted name, as Write stored it, whereas AssetReader
// receives the name unconverted.
ByteArray Storage::Read(const String& name) {
    CheckOpen();
    if (media_ == kHeap) {
        const int32_t i = HeapIndex(Config::ConvertExtension(name.Checked()));
        return i < 0 ? ByteArray() : State().heapData[static_cast<size_t>(i)];
    }
    if (media_ == kAssets) return AssetReader::GetData(name);
    const Target t = Resolve(folder_, name);
    if (t.folderName) return nullptr;
    return ReadFile(t.path);
}

void Storage::Write(const String& name, const ByteArray& data) {
    Write(name, data.Span());
}

void Storage::Write(const String& name, std::span<const uint8_t> data) {
    CheckOpen();
    if (media_ == kAssets) return;
    if (media_ == kHeap) {
        const String key = Config::ConvertExtension(name.Checked());
        // The copy is made before the store is touched, so a failed allocation leaves the old
        // entry in place.
        ByteArray stored = ByteArray::CopyOf(data);
        const int32_t i = HeapIndex(key);
        if (i >= 0) {
            // Overwriting keeps the entry's position, so the order GetFiles reports does not
            // change.
            State().heapData[static_cast<size_t>(i)] = std::move(stored);
        } else {
            State().heapName.push_back(key);
            State().heapData.push_back(std::move(stored));
        }
        return;
    }
    const Target t = Resolve(folder_, name);
    const fs::path folder = ContainingFolder(t);
    // The folders this write makes, outermost first: each is flushed into its parent.
    std::vector<fs::path> made;
    // Has to run before create_directories, after which no folder would be missing. If "/d/files"
    // exists and the target is "/d/files/a/b", made becomes "/d/files/a", "/d/files/a/b".
    for (fs::path p = folder; !p.empty() && !IsDirectory(p); p = p.parent_path()) {
        made.insert(made.begin(), p);
        // The root is its own parent, so without this stop the walk could go on for ever.
        if (p == p.parent_path()) break;
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) Fail("cannot create the folder", folder, ec);
    // A new folder is an entry in its parent; unless that parent is flushed, a crash could lose
    // the folder together with the file written into it.
    if (State().flushToDisk)
        for (const fs::path& p : made)
            FlushFolder(p.parent_path(), p);
    if (t.folderName) return;
    WriteAtomically(t.path, data);
}

void Storage::Delete(const String& name) {
    CheckOpen();
    if (media_ == kAssets) return;
    if (media_ == kHeap) {
        const int32_t i = HeapIndex(Config::ConvertExtension(name.Checked()));
        if (i >= 0) {
            // Both vectors lose the same index, which keeps the pairs aligned; later entries move
            // down by one.
            State().heapName.erase(State().heapName.begin() + i);
            State().heapData.erase(State().heapData.begin() + i);
        }
        return;
    }
    const Target t = Resolve(folder_, name);
    // Stands before any removal, because a name such as "./" would otherwise lead remove_all to
    // everything the medium holds.
    if (IsSameFolder(t.path, fs::path(folder_.ToUtf8())))
        throw ArgumentException("Storage: the medium's own folder cannot be deleted");
    std::error_code ec;
    if (t.folderName) {
        // Deleting something absent is no error. Likewise, a folder named without the final "/"
        // fails the regular-file test below and is left alone.
        if (!IsDirectory(t.path)) return;
        fs::remove_all(t.path, ec);
        if (ec) Fail("cannot delete", t.path, ec);
    } else if (IsRegularFile(t.path)) {
        fs::remove(t.path, ec);
        if (ec) Fail("cannot delete", t.path, ec);
    }
}

bool Storage::Exists(const String& name) {
    CheckOpen();
    if (media_ == kHeap) return HeapIndex(Config::ConvertExtension(name.Checked())) >= 0;
    if (media_ == kAssets) return AssetReader::Exist(name);
    const Target t = Resolve(folder_, name);
    // For a folder name this already is the answer; for a file name it tests the parent first.
    if (!IsDirectory(ContainingFolder(t))) return false;
    return t.folderName || IsRegularFile(t.path);
}

int32_t Storage::GetSize(const String& name) {
    CheckOpen();
    if (media_ == kHeap) {
        const int32_t i = HeapIndex(Config::ConvertExtension(name.Checked()));
        return i < 0 ? -1 : State().heapData[static_cast<size_t>(i)].Size();
    }
    if (media_ == kAssets) {
        // The asset's bytes are fetched just to measure them, so this costs as much as a read.
        const ByteArray bytes = AssetReader::GetData(name);
        return bytes.IsNull() ? -1 : bytes.Size();
    }
    const Target t = Resolve(folder_, name);
    if (t.folderName || !IsRegularFile(t.path)) return -1;
    std::error_code ec;
    const uintmax_t size = fs::file_size(t.path, ec);
    // The file may vanish between the type test and this query; that counts as not existing.
    if (ec) {
        if (ec == std::errc::no_such_file_or_directory) return -1;
        Fail("cannot examine", t.path, ec);
    }
    if (size > static_cast<uintmax_t>(std::numeric_limits<int32_t>::max()))
        throw IOException(String(("Storage: file too large: " + t.path.string()).c_str()));
    return static_cast<int32_t>(size);
}

// No list at all (nullopt) means the medium cannot be listed, while an absent folder gives an
// empty list.
std::optional<std::vector<String>> Storage::GetFiles() {
    CheckOpen();
    if (media_ == kAssets) return std::nullopt;
    if (media_ == kHeap) return State().heapName;
    const fs::path folder(folder_.ToUtf8());
    std::vector<String> files;
    if (!IsDirectory(folder)) return files;
    std::error_code ec;
    fs::recursive_directory_iterator it(folder, ec), end;
    if (ec) Fail("cannot list", folder, ec);
    // A failed increment turns the iterator into the end, so the loop may stop with ec set; the
    // check after it catches that.
    for (; it != end; it.increment(ec)) {
        if (ec) Fail("cannot list", folder, ec);
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        // With folder "/d/files", the file "/d/files/a/b.dat" is listed as "a/b.dat", a form the
        // other operations accept as a name.
        files.emplace_back(it->path().lexically_relative(folder).generic_string().c_str());
    }
    if (ec) Fail("cannot list", folder, ec);
    // Directory iteration has no specified order.
    std::sort(files.begin(), files.end());
    return files;
}

// If the operation throws, Close is skipped, but the unique_ptr still destroys the instance.
ByteArray Storage::Read(int32_t media, bool security, const String& name) {
    std::unique_ptr<Storage> storage = Open(media, security);
    if (!storage) throw NullReferenceException("Storage: no such medium");
    ByteArray bytes = storage->Read(name);
    storage->Close();
    return bytes;
}

void Storage::Write(int32_t media, bool security, const String& name, const ByteArray& data) {
    std::unique_ptr<Storage> storage = Open(media, security);
    if (!storage) throw NullReferenceException("Storage: no such medium");
    storage->Write(name, data);
    storage->Close();
}

// The security flag plays no part in the lookup, so false serves for every caller.
bool Storage::Exists(int32_t media, const String& name) {
    std::unique_ptr<Storage> storage = Open(media, false);
    if (!storage) throw NullReferenceException("Storage: no such medium");
    const bool exists = storage->Exists(name);
    storage->Close();
    return exists;
}

int32_t Storage::RemoveStaleTemporaries(int32_t media) {
    if (media != kFiles && media != kRecords) return 0;
    const String folderName = GetFolder(media);
    if (folderName.IsNull()) return 0;
    const fs::path folder(folderName.ToUtf8());
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return 0;
    // Paths are collected first and deleted afterwards, since removing entries during a directory
    // walk leaves it unspecified what the iterator still visits.
    std::vector<fs::path> stale;
    // At 12:00 a file last written at 11:49 is stale and one from 11:51 is kept.
    const auto before = fs::file_time_type::clock::now() - kStaleAfter;
    fs::recursive_directory_iterator it(folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        std::error_code typeError, timeError;
        // An entry whose type or, below, time cannot be read is passed over rather than ending the
        // whole sweep.
        if (!it->is_regular_file(typeError) || !IsTemporaryName(it->path().filename().string())) continue;
        const auto written = it->last_write_time(timeError);
        if (!timeError && written < before) stale.push_back(it->path());
    }
    if (ec) Fail("cannot list", folder, ec);
    int32_t removed = 0;
    for (const fs::path& p : stale) {
        // A file that has gone in the meantime gives false without an error and is not counted.
        if (fs::remove(p, ec)) ++removed;
        if (ec) Fail("cannot delete", p, ec);
    }
    return removed;
}

void Storage::ClearHeap() {
    State().heapName.clear();
    State().heapData.clear();
}

// An empty function switches the probe off, as WriteAtomically tests it before each call.
void Storage::SetWriteProbeForTest(WriteProbe probe) {
    State().probe = std::move(probe);
}

// An empty function brings SyncFolder back.
void Storage::SetFolderFlushForTest(FolderFlush flush) {
    State().folderFlush = std::move(flush);
}

// Turning it off also skips the comparison with the existing file, so identical bytes are written
// again.
void Storage::SetFlushToDisk(bool flush) noexcept {
    State().flushToDisk = flush;
}

}  // namespace tfw
