// The encoding-pair window's run.
#include "batch/BatchRuns.h"

#include "core/FileRowFlags.h"
#include "batch/FileRowRun.h"
#include "batch/RowRoutes.h"
#include "batch/SpecInputCheck.h"
#include "core/dlgProgress.h"
#include "core/mTezC.h"
#include "platform/CodePage.h"

namespace {

// A word-processor row restored from a project: with the add-tag bit, 8-bit text written as
// UTF-16 (types 8 to 11) first gets its tag in its own script, written into the run's stage
// (a UTF-8 input kept as UTF-8 there, so that the UTF-16 output loses nothing), then the
// chosen conversion.
PoolWork SpecWordWork(const FileRowJob& job, int16_t convType, int16_t convOption)
{
    if (!(job.rowWord & FileRowAddTag))
        return TypedFileWork(job.input, job.output, convType, convOption, 0);
    if (convType >= 4 && convType <= 7)
        return TypedFileWork(job.input, job.output, convType, convOption, 0);
    if (convType < 8 || convType > 11)
        return TypedFileWork(job.input, job.output, convType, convOption, -1);
    const int32_t ownScript = (convType == 8 || convType == 10) ? 1 : 2;
    const QString input = job.input;
    const QString output = job.output;
    return [=](int32_t hStmt, OutputSlot& into) {
        const QString tagged = into.intermediate(QStringLiteral("tagged"));
        CheckLibraryResult(_TezFileConversion(hStmt, ToSystemCodePage(input).constData(), ToSystemCodePage(tagged).constData(),
                                              ownScript, 0, -1),
                           hStmt, input, output);
        return TypedFileWork(tagged, output, convType, convOption, 0)(hStmt, into);
    };
}

}  // namespace

void ExecuteSpecConv(FlexGrid* grid, int16_t convType, int16_t convOption)
{
    // An input that is not in the chosen encoding is not converted into garbage.
    const auto inputCheck = [convType](const FileRowJob& job) { return CheckSpecInput(job, convType); };
    RunFileRows(grid, {QStringLiteral("ExecuteSpecConv"), 4039, inputCheck}, [&](const FileRowJob& job, OutputSlot& into) {
        if (job.rowWord & FileRowWord)
            return RunWorkOnWorker(SpecWordWork(job, convType, convOption), into);
        if (job.rowWord & FileRowText)
            return ConvertFileTyped(job.input, job.output, into, convType, convOption, 0);
        dlgProgress().DisplayCopy(job.input);
        CopyUnchanged(job.input, into);
        return LostCharacters();
    }, [&](const FileRowJob& job) -> PoolWork {
        if (job.rowWord & FileRowWord)
            return SpecWordWork(job, convType, convOption);
        if (job.rowWord & FileRowText)
            return TypedFileWork(job.input, job.output, convType, convOption, 0);
        return CopyWork(job.input);
    });
}
