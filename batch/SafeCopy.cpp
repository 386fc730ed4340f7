/*
 * Copies an input into a new name of an open folder in 1 MiB blocks, and unlinks the new file on
 * every failure after it exists. The input's state is taken before the read and compared after it,
 * so a file that changed meanwhile yields no copy.
 */
#include "batch/SafeCopy.h"

#include "core/CheckedFileWrite.h"
#include "core/Err.h"
#include "core/FileIdentity.h"
#include "platform/FilePlacement.h"
#include "platform/SystemErrorText.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Closes the descriptor when it goes.
struct Descriptor {
    int fd;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

[[noreturn]] void CannotRead(const QByteArray& input, int error)
{
    // A missing input reports file-not-found; any other error, such as EACCES, reports a path or
    // access error.
    throw RuntimeError(error == ENOENT ? errFileNotFound : errPathFileAccess,
                       QStringLiteral("Cannot read %1: %2").arg(ShownPath(input), SystemErrorText(error)));
}

[[noreturn]] void CannotWrite(int error)
{
    // Both a full disk (ENOSPC) and a spent quota (EDQUOT) report errDiskFull.
    throw RuntimeError(error == ENOSPC || error == EDQUOT ? errDiskFull : errPathFileAccess,
                       QStringLiteral("Cannot write the copy: %1").arg(SystemErrorText(error)));
}

bool SameState(const struct stat& a, const struct stat& b)
{
    // Equal only when size and modification time match to the nanosecond.
    return a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

} // namespace

int CopyNativeFileInto(const QByteArray& input, int folder, const QByteArray& name)
{
    const FileState before = FileStateOf(input);
    Descriptor source{::open(input.constData(), O_RDONLY | O_CLOEXEC)};
    if (source.fd < 0)
        CannotRead(input, errno);
    struct stat st {};
    if (::fstat(source.fd, &st) != 0)
        CannotRead(input, errno);
    if (S_ISDIR(st.st_mode))
        throw RuntimeError(errPathFileAccess, QStringLiteral("%1 is a folder").arg(ShownPath(input)));
    const int made = file_placement::createNew(folder, name.constData());
    if (made < 0)
        CannotWrite(-made);
    Descriptor target{made};
    // Closes and unlinks the half-written copy before it throws the read or write error.
    const auto fail = [&](int error, bool reading) {
        ::close(target.fd);
        target.fd = -1;
        ::unlinkat(folder, name.constData(), 0);
        if (reading)
            CannotRead(input, error);
        CannotWrite(error);
    };
    QByteArray block(1 << 20, Qt::Uninitialized);
    for (;;) {
        const ssize_t got = ::read(source.fd, block.data(), static_cast<size_t>(block.size()));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            fail(errno, true);
        if (got == 0)
            break;
        for (ssize_t done = 0; done < got;) {
            const ssize_t written = ::write(target.fd, block.constData() + done, static_cast<size_t>(got - done));
            if (written < 0 && errno == EINTR)
                continue;
            // A write of zero bytes makes no progress and is reported as a full disk.
            if (written <= 0)
                fail(written == 0 ? ENOSPC : errno, false);
            done += written;
        }
    }
    struct stat after {};
    // Both the path's state and the open descriptor's size and time must match those taken before
    // the read.
    if (!(FileStateOf(input) == before) || ::fstat(source.fd, &after) != 0 || !SameState(st, after)) {
        ::close(target.fd);
        target.fd = -1;
        ::unlinkat(folder, name.constData(), 0);
        throw RuntimeError(errPathFileAccess, QStringLiteral("%1 changed while it was read").arg(ShownPath(input)));
    }
    const int closing = file_placement::flushAndClose(target.fd, false);
    // The descriptor is given up whatever flushAndClose returns, so the destructor does not close
    // it again.
    target.fd = -1;
    if (closing) {
        ::unlinkat(folder, name.constData(), 0);
        CannotWrite(closing);
    }
    // Only the permission bits: mode 0100755 gives 0755.
    return static_cast<int>(st.st_mode & 0777);
}
