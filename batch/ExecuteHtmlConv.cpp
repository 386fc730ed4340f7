// The HTML window's run.
#include "batch/BatchRuns.h"

#include "core/FileRowFlags.h"
#include "batch/FileRowRun.h"
#include "batch/RowRoutes.h"
#include "core/Err.h"
#include "core/FileIdentity.h"
#include "core/OfficeAccess.h"
#include "core/dlgProgress.h"

namespace {

// Word document of the HTML list: converted inside the document in one load and one store
// (ConvertWordDocument), by characters or by vocabulary only as the window's flags say, the
// same conversion its text rows get; with neither, stored unchanged in the output's format.
void HtmlWordRoute(const QString& input, const QString& output, ConvFlags flags)
{
    if (!flags.bCode && !flags.bPhrase) {
        if (IsOneFile(input, output))
            throw RuntimeError(errPathFileAccess, QStringLiteral("The output is the document itself: ") + output);
        Office().WordSaveAsWord8(input, output);
        return;
    }
    ConvertWordDocument(input, output, flags);
}

}  // namespace

void ExecuteHtmlConv(FlexGrid* grid, ConvFlags flags)
{
    RunFileRows(grid, {QStringLiteral("ExecuteHtmlConv"), 4031}, [&](const FileRowJob& job) {
        if (job.rowWord & FileRowText)
            return ConvertTextFile(job.input, job.output, flags, (job.rowWord & FileRowAddTag) ? -1 : 0);
        if (job.rowWord & FileRowWord) {
            HtmlWordRoute(job.input, job.output, flags);
        } else {
            dlgProgress().DisplayCopy(job.input);
            CopyUnchanged(job.input, job.output);
        }
        return LostCharacters();
    }, [&](const FileRowJob& job) {
        // Text rows and copies run several at once; Word documents go through the office on
        // this thread.
        return TextOrCopyRowWork(job, flags);
    });
}
