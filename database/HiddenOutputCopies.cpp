#include "database/HiddenOutputCopies.h"

#include "core/CheckedFileWrite.h"
#include "core/Err.h"
#include "core/RecordFile.h"
#include "core/TextFile.h"
#include "platform/ProgramFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <sys/stat.h>
#include <unistd.h>

namespace {

QString ListPath()
{
    return PathJoin(ProgramFolder(), QStringLiteral("DBCopies.lst"));
}

// The listed copies: native paths, one percent-encoded path per line. A list that is no
// regular file (a FIFO would block the program) raises the reason.
QList<QByteArray> ListedCopies()
{
    QByteArray bytes;
    if (const QString why = ReadRecordFile(QFile::encodeName(ListPath()), bytes); !why.isEmpty())
        Err().Raise(errPathFileAccess, why);
    QList<QByteArray> copies;
    for (const QByteArray& line : bytes.split('\n'))
        if (!line.trimmed().isEmpty())
            copies << QByteArray::fromPercentEncoding(line.trimmed());
    return copies;
}

void WriteList(const QList<QByteArray>& copies)
{
    if (copies.isEmpty()) {
        QFile::remove(ListPath());
        return;
    }
    QByteArray bytes;
    for (const QByteArray& copy : copies)
        bytes += copy.toPercentEncoding() + '\n';
    WriteWholeFile(ListPath(), bytes);
}

// True for a regular file that belongs to this user.
bool IsOwnFile(const QByteArray& nativePath)
{
    struct stat st {};
    return ::lstat(nativePath.constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
}

// Removes a listed copy, with the files the database engine keeps beside it while it writes,
// when it has a hidden copy's name and belongs to this user.
void RemoveCopy(const QByteArray& copy)
{
    const qsizetype slash = copy.lastIndexOf('/');
    if (!IsOwnTemporaryName(copy.mid(slash + 1)) || !IsOwnFile(copy))
        return;
    for (const char* beside : {"-journal", "-wal", "-shm"})
        if (IsOwnFile(copy + beside))
            ::unlink((copy + beside).constData());
    ::unlink(copy.constData());
}

} // namespace

QString NewHiddenCopyBeside(const QString& path)
{
    QTemporaryFile file(QFileInfo(path).absolutePath() + QStringLiteral("/.tezc-XXXXXX"));
    file.setAutoRemove(false);
    if (!file.open())
        return QString();
    const QByteArray copy = QFile::encodeName(file.fileName());
    try {
        // Listed before anything is written into it.
        QList<QByteArray> copies = ListedCopies();
        copies << copy;
        WriteList(copies);
    } catch (...) {
        // A copy that could not be listed is not written: nothing could remove it after a kill.
        file.remove();
        throw;
    }
    return file.fileName();
}

void ForgetHiddenCopy(const QString& copy)
{
    try {
        QList<QByteArray> copies = ListedCopies();
        copies.removeAll(QFile::encodeName(copy));
        WriteList(copies);
    } catch (...) {
        // The entry stays; at the next start it names no file, or not this user's copy.
    }
}

void RemoveKilledRunCopies()
{
    const QList<QByteArray> copies = ListedCopies();
    for (const QByteArray& copy : copies)
        RemoveCopy(copy);
    if (!copies.isEmpty())
        QFile::remove(ListPath());
}
