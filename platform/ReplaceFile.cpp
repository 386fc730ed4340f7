#include "platform/ReplaceFile.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <mutex>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int StatOf(const QByteArray& path, int fd, struct stat& st)
{
    return (fd >= 0 ? ::fstat(fd, &st) : ::stat(path.constData(), &st)) == 0 ? 0 : errno;
}

// The owner first: changing it may clear the set-user and set-group bits that the mode then
// gives back.
int GiveOwner(const QByteArray& path, int fd, uid_t owner, gid_t group)
{
    struct stat own {};
    if (const int error = StatOf(path, fd, own))
        return error;
    if (own.st_uid == owner && own.st_gid == group)
        return 0;
    return (fd >= 0 ? ::fchown(fd, owner, group) : ::chown(path.constData(), owner, group)) == 0 ? 0 : errno;
}

int GiveMode(const QByteArray& path, int fd, mode_t mode)
{
    return (fd >= 0 ? ::fchmod(fd, mode) : ::chmod(path.constData(), mode)) == 0 ? 0 : errno;
}

int Flush(const QByteArray& path, int fd)
{
    if (fd >= 0)
        return ::fsync(fd) == 0 ? 0 : errno;
    const int own = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (own < 0)
        return errno;
    const int error = ::fsync(own) == 0 ? 0 : errno;
    return ::close(own) == 0 || error ? error : errno;
}

} // namespace

int TakeOverAttributes(const QByteArray& written, const QByteArray& target, std::optional<mode_t> newMode, int fd)
{
    struct stat old {};
    if (::stat(target.constData(), &old) != 0) {
        if (errno != ENOENT)
            return errno;
        return newMode ? GiveMode(written, fd, *newMode) : 0;
    }
    if (const int error = GiveOwner(written, fd, old.st_uid, old.st_gid))
        return error;
    return GiveMode(written, fd, old.st_mode & 07777);
}

int RenameOver(const QByteArray& written, const QByteArray& target)
{
    return std::rename(written.constData(), target.constData()) == 0 ? 0 : errno;
}

int ReplaceFile(const QByteArray& written, const QByteArray& target, std::optional<mode_t> newMode,
                ReplaceFlush flush, int fd)
{
    int error = TakeOverAttributes(written, target, newMode, fd);
    if (!error && flush == ReplaceFlush::BeforeRename)
        error = Flush(written, fd);
    if (fd >= 0 && ::close(fd) != 0 && !error)
        error = errno;
    return error ? error : RenameOver(written, target);
}

mode_t ProcessUmask()
{
    // Read from the process's status, so that threads writing files at the same time never
    // see the umask cleared; elsewhere set and set back under a lock.
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (!line.startsWith("Umask:"))
                continue;
            bool ok = false;
            const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
            if (ok)
                return static_cast<mode_t>(mask);
        }
    }
    static std::mutex lock;
    const std::lock_guard hold(lock);
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

mode_t NewFileModeLessUmask(int mode, mode_t umask)
{
    return static_cast<mode_t>(mode < 0 ? 0666 : mode) & ~umask & 07777;
}

mode_t NewFileModeLessUmask(int mode)
{
    return NewFileModeLessUmask(mode, ProcessUmask());
}
