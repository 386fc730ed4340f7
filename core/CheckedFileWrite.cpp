/*
 * Writes a file through a temporary made beside the target, so that a failed run leaves the target
 * as it was. The constructor creates the temporary, write pushes every byte into it, and commit
 * hands the descriptor and the temporary to ReplaceFile. fail and the destructor share the cleanup
 * of whichever of m_fd and m_temporary are still held. commit must come last: after it m_fd is -1
 * and m_temporary is empty, so the destructor does nothing.
 */
#include "core/CheckedFileWrite.h"

#include "core/Err.h"
#include "platform/FilePlacement.h"
#include "platform/ReplaceFile.h"

#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray kTemporaryPrefix = ".tezc-";
constexpr int kTemporaryRandom = 6; // the random letters or digits after the prefix

// "a/b" gives "a", "/b" gives "/" rather than an empty folder, and "b" gives ".", so the temporary
// is made in the target's own folder.
QByteArray FolderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return ".";
    return slash == 0 ? QByteArray("/") : path.left(slash);
}

} // namespace

QString ShownPath(const QByteArray& nativePath)
{
    const QString decoded = QFile::decodeName(nativePath);
    if (QFile::encodeName(decoded) == nativePath)
        return decoded;
    return QString::fromLatin1(nativePath.toPercentEncoding("/"));
}

// Needs the exact length of the prefix plus six ASCII letters or digits: ".tezc-ab12Cd" matches,
// while ".tezc-ab1" and ".tezc-ab1_2c" do not.
bool IsOwnTemporaryName(const QByteArray& name)
{
    if (name.size() != kTemporaryPrefix.size() + kTemporaryRandom || !name.startsWith(kTemporaryPrefix))
        return false;
    for (qsizetype i = kTemporaryPrefix.size(); i < name.size(); ++i) {
        const char c = name.at(i);
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

CheckedFileWrite::CheckedFileWrite(const QByteArray& nativeTarget, int mode) : m_target(nativeTarget), m_mode(mode)
{
    std::string temporary;
    m_fd = file_placement::createTemporary(AT_FDCWD, (FolderOf(m_target) + '/' + kTemporaryPrefix).toStdString(), temporary);
    // A negative result carries the error number negated, which fail turns back into a positive
    // errno for strerror.
    if (m_fd < 0)
        fail(-m_fd);
    m_temporary = QByteArray::fromStdString(temporary);
}

CheckedFileWrite::~CheckedFileWrite()
{
    if (m_fd >= 0)
        ::close(m_fd);
    if (!m_temporary.isEmpty())
        ::unlink(m_temporary.constData());
}

// Both handles are cleared, so the destructor neither closes nor unlinks a second time. ENOSPC and
// EDQUOT become errDiskFull, and every other error becomes errPathFileAccess.
void CheckedFileWrite::fail(int error)
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_temporary.isEmpty())
        ::unlink(m_temporary.constData());
    m_temporary.clear();
    const int number = error == ENOSPC || error == EDQUOT ? errDiskFull : errPathFileAccess;
    throw RuntimeError(number, QString::fromLocal8Bit(std::strerror(error)) + QStringLiteral(": ") + ShownPath(m_target));
}

void CheckedFileWrite::write(const char* data, qsizetype size)
{
    while (size > 0) {
        const ssize_t written = ::write(m_fd, data, static_cast<size_t>(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            fail(errno);
        }
        // If a write of zero bytes were allowed for a nonzero size, the loop would never end, so
        // it is reported as a full disk.
        if (written == 0)
            fail(ENOSPC);
        data += written;
        size -= written;
    }
}

void CheckedFileWrite::commit()
{
    // The descriptor passes to ReplaceFile, which closes it, so m_fd is cleared first and neither
    // fail nor the destructor closes it again.
    const int fd = m_fd;
    m_fd = -1;
    if (const int error = ReplaceFile(m_temporary, m_target, NewFileModeLessUmask(m_mode), ReplaceFlush::BeforeRename, fd))
        fail(error);
    // The temporary is now the target, and clearing the name keeps the destructor from unlinking
    // it.
    m_temporary.clear();
}
