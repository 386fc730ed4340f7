// The HTML window's run.
#include "batch/BatchRuns.h"

#include "core/FileRowFlags.h"
#include "batch/FileRowRun.h"
#include "batch/RowRoutes.h"
#include "core/OfficeAccess.h"
#include "core/dlgProgress.h"

#include <QFileInfo>

namespace {

// Word document of the HTML list: converted inside the document in one load and one store
// (ConvertWordDocument), by characters or by vocabulary only as the window's flags say, the
// same conversion its text rows get; with neither, stored unchanged in the output's format.
void HtmlWordRoute(const FileRowJob& job, OutputSlot& into, ConvFlags flags)
{
    const QString outputName = QFileInfo(job.output).fileName();
    if (!flags.bCode && !flags.bPhrase) {
        Office().WordSaveAsWord8(job.input, into.stagedOutput(outputName));
        return;
    }
    ConvertWordDocument(job.input, into, outputName, flags);
}

}  // namespace

void ExecuteHtmlConv(FlexGrid* grid, ConvFlags flags)
{
    RunFileRows(grid, {QStringLiteral("ExecuteHtmlConv"), 4031}, [&](const FileRowJob& job, OutputSlot& into) {
        if (job.rowWord & FileRowText)
            return ConvertTextFile(job.input, job.output, into, flags, (job.rowWord & FileRowAddTag) ? -1 : 0);
        if (job.rowWord & FileRowWord) {
            HtmlWordRoute(job, into, flags);
        } else {
            dlgProgress().DisplayCopy(job.input);
            CopyUnchanged(job.input, into);
        }
        return LostCharacters();
    }, [&](const FileRowJob& job) {
        // Text rows and copies run several at once; Word documents go through the office on
        // this thread.
        return TextOrCopyRowWork(job, flags);
    });
}
