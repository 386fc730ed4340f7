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
#include <QFile>

void ConvertTextFile(const QString& input, const QString& output, OutputSlot& into, ConvFlags flags, int32_t tag)
{
    const PoolWork work = TextFileWork(input, output, flags, tag);
    RunOnWorker([&] { work(ghStmt, into); });
}

void ConvertFileTyped(const QString& input, const QString& output, OutputSlot& into, int32_t type, int32_t option,
                      int32_t flag)
{
    const PoolWork work = TypedFileWork(input, output, type, option, flag);
    RunOnWorker([&] { work(ghStmt, into); });
}

void CopyUnchanged(const QString& input, OutputSlot& into)
{
    const PoolWork work = CopyWork(input);
    RunOnWorker([&] { work(ghStmt, into); });
}

void ConvertWordDocument(const QString& input, OutputSlot& into, const QString& outputName, ConvFlags flags)
{
    // ConvertDOC loads the input once, converts it inside the document and stores it once
    // into the stage; it records its own failure.
    if (!Office().ConvertDOC(dlgProgress(), input, into.stagedOutput(outputName), flags)) {
        WriteLog(QStringLiteral("..Document ConvertError"));
        throw RecordedRowFailure(errPathFileAccess, QStringLiteral("Document conversion of %1 failed").arg(input));
    }
    QCoreApplication::processEvents();
}

PoolWork TextFileWork(const QString& input, const QString& output, ConvFlags flags, int32_t tag)
{
    const FileConversionCodes codes = FileConversionCodesOf(flags);
    return TypedFileWork(input, output, codes.type, codes.phraseMode, tag);
}

PoolWork TypedFileWork(const QString& input, const QString& output, int32_t type, int32_t option, int32_t flag)
{
    return [=](int32_t hStmt, OutputSlot& into) {
        const int32_t rc = _TezFileConversionAt(hStmt, ToSystemCodePage(input).constData(), into.folder(),
                                                into.name().constData(), type, option, flag);
        CheckLibraryResult(rc, hStmt, input, output);
        return -1;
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
    return [=](int32_t, OutputSlot& into) { return CopyNativeFileInto(QFile::encodeName(input), into.folder(), into.name()); };
}
