/*
 * Reads, appends to and checks the program's record file, refusing a symbolic link or anything
 * that is not a regular file in its place. Reading and appending both open the file through
 * OpenRegular. OpenRegular opens without blocking and without following a link, checks the opened
 * descriptor's type and then makes the descriptor blocking again. Every function returns an empty
 * string on success, and otherwise a message naming the record and the reason.
 */
#include "core/RecordFile.h"

#include "core/CheckedFileWrite.h"
#include "platform/SystemErrorText.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString NotARecord(const QByteArray& path, const QString& why)
{
    return QStringLiteral("The program's record %1 cannot be used: %2").arg(ShownPath(path), why);
}

// Opens path as a regular file: the descriptor (blocking again), -1 with why set (empty when
// nothing is there and flags do not create it).
int OpenRegular(const QByteArray& path, int flags, QString& why)
{
    // O_NONBLOCK makes opening a FIFO return at once, and O_NOFOLLOW makes a link fail with ELOOP.
    // The mode 0600 applies only when the file is created.
    const int fd = ::open(path.constData(), flags | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT && !(flags & O_CREAT))
            why.clear();
        else if (error == ELOOP)
            why = NotARecord(path, QStringLiteral("a symbolic link stands in its place"));
        else
            why = NotARecord(path, SystemErrorText(error));
        return -1;
    }
    struct stat st {};
    // The check runs on the descriptor that was opened, so it judges the very file being used
    // rather than a second lookup of the path.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        why = NotARecord(path, QStringLiteral("it is no regular file"));
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

bool WriteAll(int fd, const QByteArray& bytes)
{
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        // An interrupted write is retried. A write of zero bytes counts as a failure, which keeps
        // the loop from spinning.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

} // namespace

QString RecordFileRefusal(const QByteArray& path)
{
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0)
        return errno == ENOENT ? QString() : NotARecord(path, SystemErrorText(errno));
    if (S_ISLNK(st.st_mode))
        return NotARecord(path, QStringLiteral("a symbolic link stands in its place"));
    return S_ISREG(st.st_mode) ? QString() : NotARecord(path, QStringLiteral("it is no regular file"));
}

QString ReadRecordFile(const QByteArray& path, QByteArray& bytes)
{
    bytes.clear();
    QString why;
    const int fd = OpenRegular(path, O_RDONLY, why);
    if (fd < 0)
        return why;
    // The file is read in 64 KiB chunks until end of file. After a read error, the bytes read so
    // far stay in bytes and why is set.
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            why = NotARecord(path, SystemErrorText(errno));
            break;
        }
        if (n == 0)
            break;
        bytes.append(buffer, n);
    }
    ::close(fd);
    return why;
}

QString AppendRecordFile(const QByteArray& path, const QByteArray& header, const QByteArray& bytes, bool sync)
{
    QString why;
    const int fd = OpenRegular(path, O_RDWR | O_APPEND | O_CREAT, why);
    if (fd < 0)
        return why;
    struct stat st {};
    char last = '\n';
    // The file's last byte tells whether it ends in a newline. When fstat or pread fails, a
    // newline is assumed.
    if (::fstat(fd, &st) == 0 && st.st_size > 0 && ::pread(fd, &last, 1, st.st_size - 1) != 1)
        last = '\n';
    // A new or empty file gets the header first. A file with an unfinished last line gets a
    // newline first, so "a\nb" followed by "c\n" becomes "a\nb\nc\n".
    const QByteArray text = st.st_size == 0 ? header + bytes : last == '\n' ? bytes : '\n' + bytes;
    // fdatasync runs only when sync is asked for, and errno is captured right after the failing
    // call.
    int error = WriteAll(fd, text) && (!sync || ::fdatasync(fd) == 0) ? 0 : errno;
    // A failure to close is reported only when nothing failed before it.
    if (::close(fd) != 0 && !error)
        error = errno;
    return error ? NotARecord(path, SystemErrorText(error)) : QString();
}
