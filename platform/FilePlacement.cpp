/*
 * Carries out the placement steps declared beside it with POSIX calls relative to a folder
 * descriptor. Temporary names come from RandomName, and the create functions try again when a name
 * is taken. replaceFile runs takeOverAttributes, then flushAndClose, then a rename. placeNew and
 * replaceExpected fall back step by step from renameat2 to weaker calls as the file system refuses
 * each one. Functions that return a descriptor give -errno on failure; the others give a positive
 * errno.
 */
#include "platform/FilePlacement.h"

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <sys/random.h>
#include <unistd.h>

namespace file_placement {

namespace {

// There are 62 symbols, and each random byte picks one by its remainder: byte 70 gives index 8,
// which is '8'.
constexpr char kNameLetters[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr int kRandomLetters = 6;
// The number of attempts at a fresh name before the create functions give up with EEXIST.
constexpr int kNameTries = 100;

// prefix and six random letters or digits.
std::string RandomName(const std::string& prefix)
{
    unsigned char bytes[kRandomLetters] = {};
    // When the kernel returns fewer than six bytes, a pid-seeded generator shared by all threads
    // fills them instead. Its lock makes concurrent callers step the state one at a time, and the
    // top byte of each step is used.
    if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
        static std::mutex lock;
        static uint64_t state = static_cast<uint64_t>(::getpid()) * 0x9E3779B97F4A7C15ull;
        const std::lock_guard hold(lock);
        for (unsigned char& byte : bytes) {
            state = state * 6364136223846793005ull + 1442695040888963407ull;
            byte = static_cast<unsigned char>(state >> 56);
        }
    }
    std::string name = prefix;
    for (const unsigned char byte : bytes)
        name += kNameLetters[byte % (sizeof kNameLetters - 1)];
    return name;
}

// Whether a failed renameat2 says only that the file system cannot do it this way.
bool Unsupported(int error) { return error == EINVAL || error == ENOSYS || error == ENOTSUP || error == EOPNOTSUPP; }

// The mark of the entry name in folder, not following a link; false when there is none or it
// is no regular file.
bool RegularMark(int folder, const char* name, FileMark& mark, int& error)
{
    struct stat st {};
    // AT_SYMLINK_NOFOLLOW makes a link report itself, so a link fails the S_ISREG test rather than
    // standing for its target.
    if (::fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
        error = errno;
        return false;
    }
    // mark is also filled when the entry is not a regular file. error stays 0 then, and callers
    // read that as "something else stands there".
    error = 0;
    mark = markOf(st);
    return S_ISREG(st.st_mode);
}

} // namespace

FileMark markOf(const struct stat& st)
{
    // Example: 2 s and 5 ns of modification time give mtimeNs 2000000005.
    return {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino), static_cast<uint64_t>(st.st_size),
            static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

mode_t processUmask()
{
    // From the process's status, so that threads writing files at the same time never see the
    // umask cleared; where that cannot be read, set and set back under a lock.
    if (FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[256];
        unsigned mask = 0;
        bool found = false;
        // Stops at the first line that scans as the Umask field, read as octal: "Umask:\t0022"
        // gives 022.
        while (!found && std::fgets(line, sizeof line, status))
            found = std::sscanf(line, "Umask: %o", &mask) == 1;
        std::fclose(status);
        if (found)
            return static_cast<mode_t>(mask);
    }
    static std::mutex lock;
    const std::lock_guard hold(lock);
    // umask can only be read by setting it, so it is set to 0 and back at once. The lock keeps
    // concurrent callers of this fallback from reading each other's 0.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

int takeOverAttributes(int fd, const struct stat* replaced, mode_t mode)
{
    if (replaced) {
        struct stat own {};
        if (::fstat(fd, &own) != 0)
            return errno;
        // fchown is called only when the owner or group differ, so a caller without the right to
        // change ownership still succeeds when nothing changes.
        if ((own.st_uid != replaced->st_uid || own.st_gid != replaced->st_gid) &&
            ::fchown(fd, replaced->st_uid, replaced->st_gid) != 0)
            return errno;
        // Masking with 07777 keeps the permission, set-id and sticky bits and drops the file-type
        // bits; the mode argument is ignored on this path.
        mode = replaced->st_mode & 07777;
    }
    return ::fchmod(fd, mode) == 0 ? 0 : errno;
}

int flushAndClose(int fd, bool flush)
{
    // The close runs even when fsync failed, and the fsync error wins over a later close error.
    const int error = flush && ::fsync(fd) != 0 ? errno : 0;
    if (::close(fd) != 0 && !error)
        return errno;
    return error;
}

int replaceFile(int folder, const char* written, const char* target, int fd, std::optional<mode_t> newMode, bool flush)
{
    struct stat old {};
    int error = 0;
    // Flags 0 follow a link at target, so the attributes come from the file the link points to.
    // With no target and no newMode, fd is left as it is.
    if (::fstatat(folder, target, &old, 0) == 0)
        error = takeOverAttributes(fd, &old, 0);
    else if (errno != ENOENT)
        error = errno;
    else if (newMode)
        error = takeOverAttributes(fd, nullptr, *newMode);
    // Nothing has been renamed yet, so target is untouched, and fd is closed here as the caller
    // expects.
    if (error) {
        ::close(fd);
        return error;
    }
    if (const int closing = flushAndClose(fd, flush))
        return closing;
    // The rename comes last, so a failed attribute step or flush never puts a half-prepared file
    // at target.
    return ::renameat(folder, written, folder, target) == 0 ? 0 : errno;
}

int createNew(int folder, const char* name)
{
    // The umask narrows 0600 further. O_EXCL with O_NOFOLLOW also fails on a dangling link at
    // name.
    const int fd = ::openat(folder, name, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    return fd >= 0 ? fd : -errno;
}

int createTemporary(int folder, const std::string& prefix, std::string& name)
{
    for (int n = 0; n < kNameTries; ++n) {
        name = RandomName(prefix);
        const int fd = createNew(folder, name.c_str());
        // Only a name collision leads to another try; any other failure is returned at once.
        if (fd != -EEXIST)
            return fd;
    }
    return -EEXIST;
}

int createTemporaryFolder(int folder, const std::string& prefix, std::string& name)
{
    for (int n = 0; n < kNameTries; ++n) {
        name = RandomName(prefix);
        if (::mkdirat(folder, name.c_str(), 0700) == 0)
            return 0;
        // Unlike createTemporary, this returns a positive errno, since no descriptor is returned.
        if (errno != EEXIST)
            return errno;
    }
    return EEXIST;
}

int openFolder(int folder, const char* name, bool create, bool pathOnly)
{
    const int kFlags = (pathOnly ? O_PATH : O_RDONLY) | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::openat(folder, name, kFlags);
    if (fd >= 0)
        return fd;
    // A link gives ENOTDIR rather than ELOOP where the folder is asked for first.
    struct stat st {};
    if (errno == ENOTDIR && ::fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode))
        return -ELOOP;
    if (errno != ENOENT || !create)
        return -errno;
    // EEXIST is accepted so that a folder made by someone else in between is simply opened; the
    // umask narrows the 0777 mode.
    if (::mkdirat(folder, name, 0777) != 0 && errno != EEXIST)
        return -errno;
    fd = ::openat(folder, name, kFlags);
    return fd >= 0 ? fd : -errno;
}

int placeNew(int fromFolder, const char* from, int toFolder, const char* to)
{
    // Done in one step where supported; it fails with EEXIST when something stands at to.
    if (::renameat2(fromFolder, from, toFolder, to, RENAME_NOREPLACE) == 0)
        return 0;
    if (!Unsupported(errno))
        return errno;
    // A second name for the file, made only where none stands, then the first one removed.
    if (::linkat(fromFolder, from, toFolder, to, 0) == 0) {
        ::unlinkat(fromFolder, from, 0);
        return 0;
    }
    // EPERM is taken to mean a file system without hard links, and the last fallback is tried.
    if (errno != EPERM && !Unsupported(errno))
        return errno;
    // A file system with neither: looked at, then renamed.
    struct stat st {};
    // With AT_SYMLINK_NOFOLLOW, even a dangling link at to counts as present and gives EEXIST.
    if (::fstatat(toFolder, to, &st, AT_SYMLINK_NOFOLLOW) == 0)
        return EEXIST;
    if (errno != ENOENT)
        return errno;
    return ::renameat(fromFolder, from, toFolder, to) == 0 ? 0 : errno;
}

int replaceExpected(int fromFolder, const char* from, int toFolder, const char* to, const FileMark& expected)
{
    FileMark mark;
    int error = 0;
    // RENAME_EXCHANGE needs both names present and swaps them in one step; afterwards from names
    // the file that stood at to.
    if (::renameat2(fromFolder, from, toFolder, to, RENAME_EXCHANGE) == 0) {
        // The file swapped out must be a regular file with the expected device, inode, size and
        // mtime before it is discarded.
        if (RegularMark(fromFolder, from, mark, error) && mark == expected) {
            ::unlinkat(fromFolder, from, 0);
            return 0;
        }
        // Another file stood there: it gets its place back.
        return ::renameat2(fromFolder, from, toFolder, to, RENAME_EXCHANGE) == 0 ? EEXIST : errno;
    }
    // ENOENT from the exchange while from still exists means nothing stands at to. It then becomes
    // a plain placement that still refuses to overwrite.
    if (errno == ENOENT && ::faccessat(fromFolder, from, F_OK, AT_SYMLINK_NOFOLLOW) == 0)
        return placeNew(fromFolder, from, toFolder, to); // the file expected is gone: nothing is replaced
    if (!Unsupported(errno))
        return errno;
    // In this fallback, a missing to leads to a plain placement. A lookup error is returned, and
    // an entry that is not a regular file gives EEXIST.
    if (!RegularMark(toFolder, to, mark, error))
        return error == ENOENT ? placeNew(fromFolder, from, toFolder, to) : (error ? error : EEXIST);
    if (!(mark == expected))
        return EEXIST;
    return ::renameat(fromFolder, from, toFolder, to) == 0 ? 0 : errno;
}

int removeFolderTree(int folder, const char* name)
{
    const int fd = ::openat(folder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno;
    DIR* listing = ::fdopendir(fd);
    if (!listing) {
        const int error = errno;
        ::close(fd);
        return error;
    }
    int error = 0;
    // Errors do not stop the walk: every entry is tried, and the first failure is kept.
    while (const dirent* entry = ::readdir(listing)) {
        const std::string entryName = entry->d_name;
        if (entryName == "." || entryName == "..")
            continue;
        if (::unlinkat(fd, entryName.c_str(), 0) == 0)
            continue;
        // A folder entry refuses plain unlinking with EISDIR or EPERM. It is then emptied and
        // removed by recursion through fd.
        const int failed = (errno == EISDIR || errno == EPERM) ? removeFolderTree(fd, entryName.c_str()) : errno;
        if (failed && !error)
            error = failed;
    }
    ::closedir(listing);
    // The folder itself is removed last, relative to the parent's descriptor; this fails while
    // anything remains in it.
    if (::unlinkat(folder, name, AT_REMOVEDIR) != 0 && !error)
        error = errno;
    return error;
}

} // namespace file_placement
