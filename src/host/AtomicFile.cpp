/*
 * Replaces whole files through a flushed temporary and a rename, and reads them back under a size
 * limit. Each write ends in FlushFolder, which flushes the folder at once or hands the flush to
 * the calling thread's open batch. Batch state is thread-local, so a Commit runs its own thread's
 * work, while the replaceable flush hook is shared by all threads behind a mutex.
 */
#include "host/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <exception>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "host/HostError.h"

namespace host {

std::string SystemErrorText(const std::string& what, int err) {
    return what + ": " + std::strerror(err);
}

namespace {

class Fd {
  public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int Get() const { return fd_; }
    // Gives up ownership and leaves -1 behind, so the destructor does not close the descriptor a
    // second time.
    int Release() {
        int f = fd_;
        fd_ = -1;
        return f;
    }

  private:
    int fd_;
};

struct FlushHook {
    std::mutex mutex;
    FolderFlush flush;
};

// A function-local static is built on first use, so a flush during another file's static
// initialisation still finds a live mutex.
FlushHook& Hook() {
    static FlushHook hook;
    return hook;
}

std::error_code SyncFolder(const std::filesystem::path& folder) {
    Fd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Get() < 0) return {errno, std::generic_category()};
    // EINVAL: a file system without folder sync.
    if (::fsync(fd.Get()) != 0 && errno != EINVAL) return {errno, std::generic_category()};
    return {};
}

void FlushFolderNow(const std::filesystem::path& folder, const std::string& what) {
    FolderFlush hook;
    {
        // The hook is copied under the lock and called outside it, so a slow flush does not block
        // other threads and a hook may itself replace the hook without deadlock.
        std::lock_guard lock(Hook().mutex);
        hook = Hook().flush;
    }
    const std::filesystem::path dir = folder.empty() ? std::filesystem::path(".") : folder;
    const std::error_code ec = hook ? hook(dir) : SyncFolder(dir);
    if (ec) throw HostError("cannot flush the folder of " + what + ": " + ec.message());
}

// The calling thread's open batches and the flushes they wait for, in the order given.
struct BatchState {
    // Number of batches alive on this thread; at 0 nothing can be deferred.
    int depth = 0;
    // Keyed by the writing object's address, which is compared but not dereferenced here.
    std::vector<std::pair<const void*, std::function<void()>>> writes;
    std::vector<std::pair<std::string, std::function<void()>>> waiting;
};

BatchState& Batch() {
    thread_local BatchState state;
    return state;
}

void FlushFolder(const std::filesystem::path& folder, const std::string& what) {
    // The lambda copies both arguments because it may run at Commit, after the caller's own
    // objects are gone.
    if (FolderFlushBatch::Defer(folder, [folder, what] { FlushFolderNow(folder, what); })) return;
    FlushFolderNow(folder, what);
}

// Runs every waiting write, then every waiting flush (the writes' too); the first failure, or
// none.
std::exception_ptr FlushWaiting() {
    std::exception_ptr first;
    auto run = [&first](auto& list) {
        // The list is taken out before it runs, because an entry may defer more work and grow the
        // vector being walked. New entries land in the emptied list and wait for the next round.
        auto taken = std::move(list);
        list.clear();
        for (auto& entry : taken) {
            try {
                entry.second();
            } catch (...) {
                if (!first) first = std::current_exception();
            }
        }
    };
    // A deferred write queues its folder flush while it runs, so writes go first and the rounds
    // repeat until both lists are empty.
    while (!Batch().writes.empty() || !Batch().waiting.empty()) {
        run(Batch().writes);
        run(Batch().waiting);
    }
    return first;
}

}  // namespace

FolderFlushBatch::FolderFlushBatch() {
    ++Batch().depth;
}

FolderFlushBatch::~FolderFlushBatch() {
    // The waiting work runs while depth is still 1, so the writes run here can still share folder
    // flushes. FlushWaiting catches what they throw, so nothing escapes the destructor.
    if (Batch().depth == 1) (void)FlushWaiting();
    --Batch().depth;
}

void FolderFlushBatch::Commit() {
    // Depth 1 means this is the outermost batch. It stays open after the commit: later writes wait
    // for another Commit or for the destructor.
    if (Batch().depth != 1) return;
    if (std::exception_ptr failure = FlushWaiting()) std::rethrow_exception(failure);
}

bool FolderFlushBatch::Defer(const std::filesystem::path& folder, std::function<void()> flush) {
    BatchState& b = Batch();
    if (b.depth == 0) return false;
    // Normalising and cutting the end slashes make "a/./b", "a/b/" and "a/b" one key. A relative
    // and an absolute spelling of one folder stay two keys, which costs an extra flush.
    std::string key = (folder.empty() ? std::filesystem::path(".") : folder).lexically_normal().string();
    while (key.size() > 1 && key.back() == '/')
        key.pop_back();
    for (const auto& [waiting, f] : b.waiting)
        if (waiting == key) return true;
    b.waiting.emplace_back(std::move(key), std::move(flush));
    return true;
}

bool FolderFlushBatch::DeferWrite(const void* key, std::function<void()> write) {
    BatchState& b = Batch();
    if (b.depth == 0) return false;
    // The first write given for a key is kept and later ones are dropped, so the function must
    // read the object's state when it runs; a copy taken at the call would lose later changes.
    for (const auto& [waiting, w] : b.writes)
        if (waiting == key) return true;
    b.writes.emplace_back(key, std::move(write));
    return true;
}

bool FolderFlushBatch::Forget(const void* key) {
    return std::erase_if(Batch().writes, [key](const auto& w) { return w.first == key; }) > 0;
}

void SetFolderFlushForTest(FolderFlush flush) {
    std::lock_guard lock(Hook().mutex);
    Hook().flush = std::move(flush);
}

void MakeFolders(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> made;  // outermost first
    std::error_code ec;
    // Walks up to the nearest existing ancestor and notes what is missing: for "a/b/c" where only
    // "a" exists, made becomes "a/b", "a/b/c". This must happen before create_directories, after
    // which nothing is missing.
    for (std::filesystem::path p = folder; !p.empty() && !std::filesystem::is_directory(p, ec);
         p = p.parent_path()) {
        made.insert(made.begin(), p);
        // The root is its own parent, so without this the walk would not end if the root could not
        // be examined.
        if (p == p.parent_path()) break;
    }
    std::filesystem::create_directories(folder, ec);
    if (ec || !std::filesystem::is_directory(folder))
        throw HostError("cannot create folder " + folder.string() + ": " + (ec ? ec.message() : "not a folder"));
    for (const std::filesystem::path& p : made)
        FlushFolder(p.parent_path(), p.string());
}

namespace {

// Removes the files of `dir` whose names `matches` accepts and that were last written more than
// ten minutes ago: a younger one may be another program's write in progress.
template <class Matches>
int RemoveOldFiles(const std::filesystem::path& dir, Matches matches) {
    const auto before = std::filesystem::file_time_type::clock::now() - std::chrono::minutes(10);
    std::error_code ec;
    // Paths are collected first and removed after the walk, so the folder does not change under
    // the iterator.
    std::vector<std::filesystem::path> stale;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError, timeError;
        if (!matches(it->path().filename().string()) || !it->is_regular_file(typeError)) continue;
        // On an error last_write_time returns the smallest time, which would count as old, so the
        // error is tested too.
        if (it->last_write_time(timeError) < before && !timeError) stale.push_back(it->path());
    }
    int removed = 0;
    for (const auto& p : stale) {
        if (std::filesystem::remove(p, ec)) ++removed;
    }
    return removed;
}

// "<name>.tmp-" and mkostemp's six letters or digits.
bool EndsAsTemporary(const std::string& name, size_t nameLength) {
    // Eleven is the five characters of ".tmp-" plus the six after it: "save.tmp-a1B2c3" with
    // nameLength 4 has 15 characters and matches. The size test also keeps end() - 6 inside the
    // string.
    return name.size() == nameLength + 11 && name.compare(nameLength, 5, ".tmp-") == 0 &&
           std::all_of(name.end() - 6, name.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

}  // namespace

int RemoveStaleTemporaries(const std::filesystem::path& path) {
    std::filesystem::path dir = path.parent_path();
    if (dir.empty()) dir = ".";
    const std::string file = path.filename().string();
    return RemoveOldFiles(dir, [&](const std::string& name) {
        return name.starts_with(file) && EndsAsTemporary(name, file.size());
    });
}

int RemoveStaleTemporariesIn(const std::filesystem::path& folder) {
    return RemoveOldFiles(folder, [](const std::string& name) {
        // Something must stand before ".tmp-", and the test keeps the subtraction from wrapping
        // below zero.
        return name.size() > 11 && EndsAsTemporary(name, name.size() - 11);
    });
}

mode_t CurrentUmask() {
    // /proc tells the mask without the set-and-restore of umask(), which races other threads.
    std::string status;
    try {
        if (ReadWholeFile("/proc/self/status", status, 1 << 16)) {
            const size_t at = status.find("\nUmask:");
            // Skips the 7 characters of "\nUmask:"; strtoul then passes over the blank space and
            // reads octal, so "0022" gives 022.
            if (at != std::string::npos) return static_cast<mode_t>(std::strtoul(status.c_str() + at + 7, nullptr, 8));
        }
    } catch (const HostError&) {
    }
    // Used when the status file cannot be read or has no such line; a Shared file then gets 0644.
    return 022;
}

bool HoldsAlready(const std::filesystem::path& path, std::string_view bytes, mode_t mode) {
    // With O_NOFOLLOW a symbolic link fails to open and counts as different, so the write goes on
    // and its rename replaces the link itself.
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (fd.Get() < 0) return false;
    struct stat st {};
    // The mode counts as content: a file with the right bytes but other permissions is rewritten,
    // which corrects them.
    if (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode) || (st.st_mode & 07777) != mode ||
        static_cast<uint64_t>(st.st_size) != bytes.size())
        return false;
    char buf[16384];
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd.Get(), buf, std::min(sizeof buf, bytes.size() - done));
        if (n < 0 && errno == EINTR) continue;
        // A read of 0 bytes here means the file shrank after fstat, which counts as a difference.
        if (n <= 0 || std::memcmp(buf, bytes.data() + done, static_cast<size_t>(n)) != 0) return false;
        done += static_cast<size_t>(n);
    }
    // Written by someone who did not flush it, it is flushed now (quick when it was). Only the
    // data: the read just now may have dirtied the access time, which a full fsync would wait
    // on the file system's journal for.
    return ::fdatasync(fd.Get()) == 0;
}

void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, FileAccess access) {
    // With a umask of 027, Shared gives 0666 & ~027 = 0640.
    const mode_t mode = access == FileAccess::Shared ? 0666 & ~CurrentUmask() : 0600;
    std::filesystem::path dir = path.parent_path();
    if (dir.empty()) dir = ".";
    if (HoldsAlready(path, bytes, mode)) {
        FlushFolder(dir, path.string());  // as after a rename: the file is there after a crash
        return;
    }
    std::string pattern = (dir / (path.filename().string() + ".tmp-XXXXXX")).string();
    // mkostemp writes the chosen name over the X's, so it needs a writable buffer with an end
    // zero.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    Fd fd(::mkostemp(name.data(), O_CLOEXEC));
    if (fd.Get() < 0) throw HostError(SystemErrorText("cannot create " + pattern, errno));
    std::string tmp(name.data());
    auto fail = [&](const std::string& what) {
        // errno is saved first because unlink may change it. The helper always throws, so the
        // steps below need no return after it.
        int err = errno;
        ::unlink(tmp.c_str());
        throw HostError(SystemErrorText(what + " " + path.string(), err));
    };
    // mkostemp makes the file 0600.
    if (access == FileAccess::Shared && ::fchmod(fd.Get(), mode) != 0) fail("cannot set the mode of");
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd.Get(), bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail("cannot write");
        }
        done += static_cast<size_t>(n);
    }
    // The data must be on disk before the rename, or a crash could leave the target's name on
    // incomplete contents.
    if (::fsync(fd.Get()) != 0) fail("cannot flush");
    // Release comes before the result is known, so a failed close is not repeated by the
    // destructor on a number that another thread may have reused by then.
    if (::close(fd.Release()) != 0) fail("cannot close");
    if (::rename(tmp.c_str(), path.c_str()) != 0) fail("cannot replace");
    // The rename is durable only once the folder is flushed.
    FlushFolder(dir, path.string());
}

bool ReadWholeFile(const std::filesystem::path& path, std::string& out, size_t maxBytes) {
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.Get() < 0) {
        // Only a missing file gives false, with `out` left as it was; other failures to open
        // throw.
        if (errno == ENOENT) return false;
        throw HostError(SystemErrorText("cannot open " + path.string(), errno));
    }
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0) throw HostError(SystemErrorText("cannot read " + path.string(), errno));
    if (!S_ISREG(st.st_mode)) throw HostError("not a file: " + path.string());
    if (static_cast<uint64_t>(st.st_size) > maxBytes) throw HostError("file too large: " + path.string());
    out.clear();
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd.Get(), buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw HostError(SystemErrorText("cannot read " + path.string(), errno));
        }
        if (n == 0) break;
        // The size from fstat may be out of date, or 0 as for files under /proc, so the limit is
        // checked again on the bytes really read.
        if (out.size() + static_cast<size_t>(n) > maxBytes)
            throw HostError("file too large: " + path.string());
        out.append(buf, static_cast<size_t>(n));
    }
    return true;
}

}  // namespace host
