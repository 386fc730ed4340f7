#include "batch/RowRoutes.h"

#include "batch/FileRowRun.h"
#include "batch/SafeCopy.h"
#include "batch/WorkerCall.h"
#include "core/ConvertOptions.h"
#include "core/FileRowFlags.h"
#include "core/Err.h"
#include "core/Log.h"
#include "core/OfficeAccess.h"
#include "core/dlgProgress.h"
#include "core/mTezC.h"
#include "platform/CodePage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

LostCharacters ConvertTextFile(const QString& input, const QString& output, ConvFlags flags, int32_t tag)
{
    int32_t rc = 0;
    LostCharacters lost;
    RunOnWorker([&] {
        rc = ConvertFileByFlags(input, output, flags, tag);
        if (rc == 0)
            lost = LostCharactersOf(ghStmt);
    });
    CheckLibraryResult(rc, ghStmt, input, output);
    return lost;
}

LostCharacters ConvertFileTyped(const QString& input, const QString& output, int32_t type, int32_t option,
                                int32_t flag)
{
    const QByteArray in = ToSystemCodePage(input);
    const QByteArray out = ToSystemCodePage(output);
    int32_t rc = 0;
    LostCharacters lost;
    RunOnWorker([&] {
        rc = _TezFileConversionEx(ghStmt, in.constData(), out.constData(), type, option, flag, TEZ_FILE_UTF8_TO_TARGET);
        if (rc == 0)
            lost = LostCharactersOf(ghStmt);
    });
    CheckLibraryResult(rc, ghStmt, input, output);
    return lost;
}

void CopyUnchanged(const QString& input, const QString& output)
{
    RunOnWorker([&] { CopyFileWhole(input, output); });
}

void ConvertWordDocument(const QString& input, const QString& output, ConvFlags flags)
{
    // ConvertDOC loads the input once, converts it inside the document and stores it once over
    // the output (through a temporary file beside it, so a failure leaves no partial output);
    // it records its own failure.
    if (!Office().ConvertDOC(dlgProgress(), input, output, flags)) {
        WriteLog(QStringLiteral("..Document ConvertError"));
        throw RecordedRowFailure(errPathFileAccess, QStringLiteral("Document conversion of %1 failed").arg(input));
    }
    QCoreApplication::processEvents();
}

PoolWork TextFileWork(const QString& input, const QString& output, ConvFlags flags, int32_t tag)
{
    return [=](int32_t hStmt, const QString& into) {
        CheckLibraryResult(ConvertFileByFlagsOn(hStmt, input, into, flags, tag), hStmt, input, output);
        return PoolWorkDone{-1, LostCharactersOf(hStmt)};
    };
}

PoolWork TypedFileWork(const QString& input, const QString& output, int32_t type, int32_t option, int32_t flag)
{
    return [=](int32_t hStmt, const QString& into) {
        const QByteArray in = ToSystemCodePage(input);
        const QByteArray out = ToSystemCodePage(into);
        CheckLibraryResult(
            _TezFileConversionEx(hStmt, in.constData(), out.constData(), type, option, flag, TEZ_FILE_UTF8_TO_TARGET),
            hStmt, input, output);
        return PoolWorkDone{-1, LostCharactersOf(hStmt)};
    };
}

PoolWork TextOrCopyRowWork(const FileRowJob& job, ConvFlags flags)
{
    if (job.rowWord & FileRowText)
        return TextFileWork(job.input, job.output, flags, (job.rowWord & FileRowAddTag) ? -1 : 0);
    if (job.rowWord & FileRowWord)
        return {};
    return CopyWork(job.input);
}

PoolWork CopyWork(const QString& input)
{
    return [=](int32_t, const QString& into) {
        return PoolWorkDone{CopyFileWhole(input, into, CheckedFileWrite::Flush::NewName), {}};
    };
}

bool OutputFolderMadeQuietly(const QString& output)
{
    return FolderMadeQuietly(QFileInfo(output).path());
}

bool FolderMadeQuietly(const QString& folder)
{
    if (QFileInfo(folder).isDir())
        return true;
    if (QFileInfo::exists(folder) || QFileInfo(folder).isSymLink())
        return false;
    return QDir().mkpath(folder) && QFileInfo(folder).isDir();
}
