/*
 * Builds each route of one file as a pool work: a callable that takes a statement handle and an
 * output slot and returns the characters lost. A pool work runs either in the pool or, through
 * RunWorkOnWorker, on a worker thread with the interface thread's statement ghStmt. The library
 * conversions and the copy write through the slot's folder descriptor and name. The Word route
 * runs on the interface thread instead, and the office writes to the slot's staged path.
 */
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

namespace {

// The library's whole-file conversion into the slot with the options given (TEZ_FILE_).
PoolWork LibraryFileWork(const QString& input, const QString& output, int32_t type, int32_t option, int32_t flag,
                         int32_t options)
{
    // The lambda captures by value because the returned work outlives this call and may run on
    // another thread.
    return [=](int32_t hStmt, OutputSlot& into) {
        // The input path goes to the library in the system code page. The output is named by the
        // slot's folder descriptor and a name relative to it, never by a path.
        const int32_t rc = _TezFileConversionAt(hStmt, ToSystemCodePage(input).constData(), into.folder(),
                                                into.name().constData(), type, option, flag, options);
        // rc is checked before the lost characters are read from the same statement.
        CheckLibraryResult(rc, hStmt, input, output);
        return PoolWorkDone{-1, LostCharactersOf(hStmt)};
    };
}

} // namespace

LostCharacters RunWorkOnWorker(const PoolWork& work, OutputSlot& into)
{
    PoolWorkDone done;
    // done is filled by reference inside the worker call, so it is read only after RunOnWorker has
    // returned.
    RunOnWorker([&] { done = work(ghStmt, into); });
    return done.lost;
}

LostCharacters ConvertTextFile(const QString& input, const QString& output, OutputSlot& into, ConvFlags flags,
                               int32_t tag)
{
    return RunWorkOnWorker(TextFileWork(input, output, flags, tag), into);
}

LostCharacters ConvertFileTyped(const QString& input, const QString& output, OutputSlot& into, int32_t type,
                                int32_t option, int32_t flag)
{
    return RunWorkOnWorker(TypedFileWork(input, output, type, option, flag), into);
}

void CopyUnchanged(const QString& input, OutputSlot& into)
{
    RunWorkOnWorker(CopyWork(input), into);
}

void ConvertWordDocument(const QString& input, OutputSlot& into, const QString& outputName, ConvFlags flags)
{
    // ConvertDOC loads the input once, converts it inside the document and stores it once
    // into the stage; it records its own failure.
    if (!Office().ConvertDOC(dlgProgress(), input, into.stagedOutput(outputName), flags)) {
        WriteLog(QStringLiteral("..Document ConvertError"));
        throw RecordedRowFailure(errPathFileAccess, QStringLiteral("Document conversion of %1 failed").arg(input));
    }
    // Lets pending interface events run after the long office call.
    QCoreApplication::processEvents();
}

PoolWork TextFileWork(const QString& input, const QString& output, ConvFlags flags, int32_t tag)
{
    // A UTF-8 input stays UTF-8 here.
    const FileConversionCodes codes = FileConversionCodesOf(flags);
    // The final 0 passes no file option, the only difference from TypedFileWork besides where type
    // and option come from.
    return LibraryFileWork(input, output, codes.type, codes.phraseMode, tag, 0);
}

PoolWork TypedFileWork(const QString& input, const QString& output, int32_t type, int32_t option, int32_t flag)
{
    return LibraryFileWork(input, output, type, option, flag, TEZ_FILE_UTF8_TO_TARGET);
}

PoolWork TextOrCopyRowWork(const FileRowJob& job, ConvFlags flags)
{
    // The tag is -1 when the row asks for its charset tag, else 0. A row carrying both the text
    // and Word bits takes the text route, because that bit is tested first.
    if (job.rowWord & FileRowText)
        return TextFileWork(job.input, job.output, flags, (job.rowWord & FileRowAddTag) ? -1 : 0);
    // The empty work tells the caller that this row has nothing to run in the pool.
    if (job.rowWord & FileRowWord)
        return {};
    return CopyWork(job.input);
}

PoolWork CopyWork(const QString& input)
{
    return [=](int32_t, OutputSlot& into) {
        // A copy reports no lost characters. The first member is whatever CopyNativeFileInto
        // returns.
        return PoolWorkDone{CopyNativeFileInto(QFile::encodeName(input), into.folder(), into.name()), {}};
    };
}
