#include "host/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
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
    int Release() {
        int f = fd_;
        fd_ = -1;
        return f;
    }

  private:
    int fd_;
};

}  // namespace

void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::path dir = path.parent_path();
    if (dir.empty()) dir = ".";
    std::string pattern = (dir / (path.filename().string() + ".tmp-XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    Fd fd(::mkostemp(name.data(), O_CLOEXEC));
    if (fd.Get() < 0) throw HostError(SystemErrorText("cannot create " + pattern, errno));
    std::string tmp(name.data());
    auto fail = [&](const std::string& what) {
        int err = errno;
        ::unlink(tmp.c_str());
        throw HostError(SystemErrorText(what + " " + path.string(), err));
    };
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd.Get(), bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail("cannot write");
        }
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd.Get()) != 0) fail("cannot flush");
    if (::close(fd.Release()) != 0) fail("cannot close");
    if (::rename(tmp.c_str(), path.c_str()) != 0) fail("cannot replace");
    // Make the rename itself durable.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

bool ReadWholeFile(const std::filesystem::path& path, std::string& out, size_t maxBytes) {
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.Get() < 0) {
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
        if (out.size() + static_cast<size_t>(n) > maxBytes)
            throw HostError("file too large: " + path.string());
        out.append(buf, static_cast<size_t>(n));
    }
    return true;
}

}  // namespace host
