/*
 * Reads and writes whole files and pieces of files for the conversions, keeping the errno of any
 * failed step in a thread-local slot (threadFileError) instead of throwing. readFile takes a
 * FileMark from fstat when it opens the file and compares it again at the end, through both the
 * descriptor and the path, so a file rewritten or replaced during the read fails the read.
 * writeFileAtomic writes a temporary ".tezc-" file in the target's folder and hands it to
 * file_placement::replaceFile. ReadOnlyFile must be opened first; its size is fixed at open and
 * bounds every readAt.
 */
#include "FileIo.h"

#include "PageMemory.h"
#include "platform/FilePlacement.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tezc {

// Thread-local, so conversions running on different threads each keep their own last error.
int& threadFileError() {
    thread_local int error = 0;
    return error;
}

// Examples: "a/b.txt" gives "a", "b.txt" gives ".", "/x" gives "/".
std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string joinPath(const std::string& folder, const std::string& name) {
    // An empty or "." folder gives the bare name, so joining with folderOf of a bare name adds no
    // "./".
    if (folder.empty() || folder == ".") return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

bool markOf(int fd, FileMark& mark) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return false;
    mark = file_placement::markOf(st);
    return true;
}

bool unchangedSince(int fd, const std::string& path, const FileMark& mark) {
    FileMark now;
    struct stat st {};
    // The descriptor shows a file changed in place; the stat of the path also shows a file renamed
    // over it.
    return markOf(fd, now) && now == mark && ::stat(path.c_str(), &st) == 0 && file_placement::markOf(st) == mark;
}

bool readFile(const std::string& path, std::string& out) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        noteFileError();
        return false;
    }
    struct stat st {};
    const bool known = fstat(fd, &st) == 0;
    // Only regular files are read, since st_size gives no length for pipes or devices. A directory
    // opens and stats without error, so EISDIR is set by hand.
    if (!known || !S_ISREG(st.st_mode)) {
        if (!known) noteFileError();
        else if (S_ISDIR(st.st_mode)) threadFileError() = EISDIR;
        ::close(fd);
        return false;
    }
    const FileMark mark = file_placement::markOf(st);
    // Sized from st_size so that an unchanged file is read straight into place.
    out.resize(static_cast<size_t>(st.st_size));
    // A read error fails the read: what was read before it is not the file.
    bool readError = false;
    size_t got = 0;
    while (got < out.size()) {
        ssize_t r = ::read(fd, out.data() + got, out.size() - got);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) {
            noteFileError();
            readError = true;
        }
        // A zero read before the expected size means the file shrank; what was read is kept.
        if (r <= 0) break;
        got += static_cast<size_t>(r);
    }
    // The file may have changed size meanwhile: read whatever is there.
    out.resize(got);
    // Reads on in 64 KiB blocks in case the file grew; the mark check below still rejects such a
    // read.
    char extra[65536];
    while (!readError) {
        ssize_t r = ::read(fd, extra, sizeof extra);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) {
            noteFileError();
            readError = true;
        }
        if (r <= 0) break;
        out.append(extra, static_cast<size_t>(r));
    }
    // A file rewritten while it was read gives a text that is neither the old nor the new.
    const bool unchanged = !readError && unchangedSince(fd, path, mark);
    ::close(fd);
    return unchanged;
}

mode_t newFileMode() { return 0666 & ~file_placement::processUmask(); }

bool writeAll(int fd, std::string_view data) {
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t w = ::write(fd, data.data() + done, data.size() - done);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            // A write of zero bytes sets no errno, so ENOSPC is kept as the reason.
            threadFileError() = w < 0 ? errno : ENOSPC;
            return false;
        }
        done += static_cast<size_t>(w);
    }
    return true;
}

bool writeFileAtomic(const std::string& path, std::string_view data, bool flush) {
    std::string tmp;
    const int fd = file_placement::createTemporary(AT_FDCWD, joinPath(folderOf(path), ".tezc-"), tmp);
    if (fd < 0) {
        // createTemporary returns the error number negated.
        threadFileError() = -fd;
        return false;
    }
    if (!writeAll(fd, data)) {
        ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    }
    // The file replaced keeps its owner and mode; a new one gets 0666 less the umask.
    if (const int error = file_placement::replaceFile(AT_FDCWD, tmp.c_str(), path.c_str(), fd, newFileMode(), flush)) {
        threadFileError() = error;
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

bool sameFile(const std::string& a, const std::string& b) {
    // Equal strings match without a stat, even for a path that does not exist. Otherwise the
    // device and inode are compared, so hard links and different spellings of one path also match.
    if (a == b) return true;
    struct stat sa {}, sb {};
    if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0) return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

ReadOnlyFile::~ReadOnlyFile() {
    if (fd_ >= 0) ::close(fd_);
}

bool ReadOnlyFile::open(const std::string& path) {
    // Opening again closes the descriptor held before.
    if (fd_ >= 0) ::close(fd_);
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) return false;
    struct stat st {};
    if (fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd_);
        fd_ = -1;
        return false;
    }
    size_ = static_cast<uint64_t>(st.st_size);
    return true;
}

bool ReadOnlyFile::readAt(uint64_t offset, void* out, size_t bytes) const {
    // Compares bytes with size_ - offset so that offset + bytes cannot overflow. With size 8,
    // offset 10 fails, and offset 6 with 3 bytes fails.
    if (fd_ < 0 || offset > size_ || bytes > size_ - offset) return false;
    auto* to = static_cast<char*>(out);
    size_t got = 0;
    while (got < bytes) {
        const ssize_t r = ::pread(fd_, to + got, bytes - got, static_cast<off_t>(offset + got));
        if (r < 0 && errno == EINTR) continue;
        // Zero means the file shrank after it was opened.
        if (r <= 0) return false;
        got += static_cast<size_t>(r);
    }
    return true;
}

bool ReadOnlyFile::holdsAt(uint64_t offset, const void* expected, size_t bytes) const {
    // Pieces that stay in the second-level cache between the read and the compare, large
    // enough that the reads cost few system calls, in memory that is already there (fresh
    // stack pages would cost more than the compare).
    constexpr size_t kPiece = 262144;
    std::unique_ptr<char, void (*)(void*)> piece(static_cast<char*>(allocatePages(kPiece)), freePages);
    // A failed page allocation counts as a mismatch.
    if (!piece) return false;
    auto* want = static_cast<const char*>(expected);
    for (size_t done = 0; done < bytes;) {
        // For 600000 bytes the pieces are 262144, 262144 and 75712, and the first mismatch stops
        // the loop.
        const size_t n = std::min(kPiece, bytes - done);
        if (!readAt(offset + done, piece.get(), n) || std::memcmp(piece.get(), want + done, n) != 0) return false;
        done += n;
    }
    return true;
}

}  // namespace tezc
