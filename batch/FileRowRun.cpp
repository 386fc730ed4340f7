/*
 * Runs the unprocessed rows of a file-list grid and reports them. RunFileRows turns each such row
 * into a FileRowJob, and RunInOrder drives three callbacks. plan refuses a row early, routes it to
 * a pool thread, or keeps it for the interface thread; finish marks the row, logs it, scrolls to
 * it and moves the progress bar in row order. The jobs, oneFile, claimed and inputs locals are
 * shared by reference with those callbacks and live until RunInOrder returns. The remaining
 * functions turn library return codes into RuntimeErrors and show the closing summary.
 */
#include "batch/FileRowRun.h"

#include "batch/OutputGuard.h"
#include "batch/RowRoutes.h"

#include "core/FileGrid.h"
#include "core/FileIdentity.h"
#include "core/FileRowFlags.h"
#include "batch/LostCharactersInRun.h"
#include "batch/OutputConflicts.h"
#include "batch/RunLeftovers.h"
#include "core/BatchRunning.h"
#include "core/Err.h"
#include "core/Globals.h"
#include "core/Log.h"
#include "core/TezResultText.h"
#include "core/dlgProgress.h"
#include "core/mTezC.h"
#include "platform/App.h"
#include "platform/FlexGrid.h"
#include "platform/MsgBox.h"
#include "platform/SystemErrorText.h"
#include "platform/UnreadableReason.h"
#include "resources/StringTable.h"

#include "TezCodes.h"

#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <vector>
#include <QProgressBar>
#include <QLabel>

namespace {

// v of the scrolling rule: the first data row the grid does not show, less 2.
int VisibleRowCount(FlexGrid* grid)
{
    // Walks down from row 1 while rows are visible. With rows 1 to 10 visible out of 50, the walk
    // stops at 11 and the function returns 9. If row 1 is not visible, it returns -1.
    int v = 1;
    while (v < grid->Rows() && grid->RowIsVisible(v))
        ++v;
    return v - 2;
}

void KeepRowInView(FlexGrid* grid, int row, int v)
{
    // Extends the selection to the last column, so the whole row shows as selected.
    grid->setColSel(grid->Cols() - 1);
    grid->setRowSel(row);
    // A grid that shows no row (hidden, or too small) gives v below 1: the top row then
    // stays inside the grid.
    const int top = row > 2 && row > v ? row - v + 2 : 1;
    // Example: with row 15 and v 9, top is 15 - 9 + 2 = 8. Because a row i exists, Rows() - 1 is
    // at least 1, so the clamp bounds are ordered.
    grid->setTopRow(std::clamp(top, 1, grid->Rows() - 1));
}

// The inputs of the rows the run handles.
RunInputs InputsOfRun(FlexGrid* grid)
{
    RunInputs inputs;
    // Row 0 is the header. Processed rows are skipped, exactly as when RunFileRows builds its
    // jobs.
    for (int i = 1; i < grid->Rows(); ++i)
        if (!(grid->RowData(i) & FileRowProcessed))
            inputs.add(grid->TextMatrix(i, 2));
    return inputs;
}

// Why the row may not write its output ("" when it may, with output planned): it cannot be
// had or a file it did not write stands there, or an earlier row of the run writes the same
// output (claimed holds their places).
QString OutputRefusalInRun(OutputFolders& folders, const FileRowJob& job, QSet<QByteArray>& claimed,
                           DurableOutputs::Entry& output)
{
    // PlanOutput fills output. A refusal returns before the place is claimed, so a refused row
    // blocks no later row.
    const QString refusal = PlanOutput(folders, QFile::encodeName(job.input), QFile::encodeName(job.output), output);
    if (!refusal.isEmpty())
        return refusal;
    // Compares by the resolved folder place plus name, so two output texts that lead to one file
    // collide.
    const QByteArray place = output.folder->place() + '/' + output.name;
    if (claimed.contains(place))
        return QStringLiteral("%1 is not written: an earlier row of this run writes it").arg(job.output);
    claimed.insert(place);
    return QString();
}

// A row on the interface thread in its turn: the question about its input first, then its
// route, with the lock files the office leaves beside the input removed either way.
LostCharacters RunRowOnInterface(const FileRowJob& row, const RowInputCheck& check, const FileRowRoute& route,
                                 OutputSlot& into)
{
    // The default button is No. Any answer but Yes fails the row with check.failure, and the lock
    // files are not touched.
    if (!check.question.isEmpty() && MsgBox(check.question, vbYesNo + vbQuestion + vbDefaultButton2, AppTitle()) != vbYes)
        throw RuntimeError(errPathFileAccess, check.failure);
    // The text flag wins: a row that carries both text and an Office type counts as not an Office
    // route.
    const bool officeRoute =
        !(row.rowWord & FileRowText) && (row.rowWord & (FileRowWord | FileRowExcel | FileRowPowerPoint));
    // Taken before the route runs. The same leftovers are removed whether the route returns or
    // throws, and the exception is rethrown unchanged.
    const RowLeftovers leftovers = LeftoversBefore(row.input, officeRoute);
    LostCharacters lost;
    try {
        lost = route(row, into);
    } catch (...) {
        RemoveRowLeftovers(row.input, leftovers);
        throw;
    }
    RemoveRowLeftovers(row.input, leftovers);
    return lost;
}

}  // namespace

void LogRowFailure(const QString& runName, const QString& file, const QString& reason)
{
    // Setting the error and clearing it after the quiet log keeps one row's failure out of the
    // next row's error state.
    Err().Set(errPathFileAccess, file + QStringLiteral(": ") + reason);
    ErrorLogQuiet(runName);
    Err().Clear();
}

void ShowRunSummary(int summaryId, bool charactersLost)
{
    if (gbSchedRun)
        return;
    MsgBox(LoadResString(summaryId) + QStringLiteral("\r\n") + LoadResString(4025)
               + (charactersLost ? QStringLiteral("\r\n") + LoadResString(4101) : QString()),
           vbInformation, AppTitle());
}

void CheckInputRead(int32_t rc, const QString& file)
{
    // Only a failed open is examined. If UnreadableReason finds nothing, this returns and the
    // caller raises its general message.
    if (rc != TEZ_ERR_OPEN)
        return;
    const QString reason = UnreadableReason(file);
    if (!reason.isEmpty())
        throw RuntimeError(errPathFileAccess, QStringLiteral("%1 cannot be read: %2").arg(file, reason));
}

void CheckLibraryResult(int32_t rc, int32_t hStmt, const QString& input, const QString& output)
{
    if (rc == TEZ_OK)
        return;
    CheckInputRead(rc, input);
    // error stays 0 when the query fails. If SystemErrorText then gives nothing, the message drops
    // the system part and its "; ".
    int32_t error = 0;
    if (_TezGetFileError(hStmt, &error) != TEZ_OK)
        error = 0;
    const QString system = SystemErrorText(error);
    throw RuntimeError(errPathFileAccess, QStringLiteral("Conversion of %1 into %2 failed: %3%4")
                                              .arg(input, output, system.isEmpty() ? QString() : system + QStringLiteral("; "),
                                                   TezResultText(rc)));
}

bool RunFileRows(FlexGrid* grid, const FileRowRunSetup& setup, const FileRowRoute& route)
{
    return RunFileRows(grid, setup, route, {});
}

bool RunFileRows(FlexGrid* grid, const FileRowRunSetup& setup, const FileRowRoute& route,
                 const FileRowPoolRoute& poolRoute)
{
    BatchRunningScope running;
    LostCharactersInRun lostCharacters(setup.runName);
    DlgProgress& progress = dlgProgress();
    try {
        StartOutputs();
        RunPlaces places;
        progress.show();
        const int rows = grid->Rows();
        // Scrolling to the top first makes VisibleRowCount measure from row 1.
        if (rows > 1)
            grid->setTopRow(1);
        const int v = VisibleRowCount(grid);
        std::vector<FileRowJob> jobs;
        for (int i = 1; i < rows; ++i)
            if (!(grid->RowData(i) & FileRowProcessed))
                jobs.push_back({i, grid->TextMatrix(i, 2), grid->TextMatrix(i, 3), grid->RowData(i)});
        const int total = static_cast<int>(jobs.size());
        progress.CountFiles(total);
        progress.repaint();
        RunInputs inputs = InputsOfRun(grid);
        // A row whose output is its input fails without a record and stays where the view is.
        std::vector<char> oneFile(jobs.size(), 0);
        QSet<QByteArray> claimed;
        InOrderItems items;
        items.count = total;
        items.inputOf = [&](int n) { return jobs[n].input; };
        items.roomToPlan = [&] { return !places.folders.full(); };
        items.plan = [&](int n) -> ItemPlan {
            const FileRowJob& job = jobs[n];
            if (IsOneFile(job.input, job.output)) {
                oneFile[n] = 1;
                return ItemPlan::settled(QStringLiteral(""), true);
            }
            // An output that is the input of another row of this run is refused before any folder
            // is planned.
            if (inputs.holds(job.output))
                return ItemPlan::settled(QStringLiteral("the output %1 is an input of this run").arg(job.output));
            DurableOutputs::Entry output;
            const QString refusal = OutputRefusalInRun(places.folders, job, claimed, output);
            if (!refusal.isEmpty())
                return ItemPlan::settled(refusal);
            const RowInputCheck check = setup.inputCheck ? setup.inputCheck(job) : RowInputCheck();
            // A failure without a question fails at once. A failure with a question also fails at
            // once in a scheduled run, so no box is shown.
            if (!check.failure.isEmpty() && (check.question.isEmpty() || gbSchedRun))
                return ItemPlan::settled(check.failure);
            // A row with a question waits for its turn on this thread.
            PoolWork work = poolRoute && check.question.isEmpty() ? poolRoute(job) : PoolWork();
            if (work)
                return ItemPlan::pool(std::move(output), std::move(work));
            // n and check are captured by value; jobs, grid and progress by reference, which holds
            // because RunInOrder returns before these locals end.
            return ItemPlan::onInterface(std::move(output), [&, n, check](OutputSlot& into) {
                const FileRowJob& row = jobs[n];
                grid->setRow(row.row);
                progress.labFile->setText(row.input);
                return RunRowOnInterface(row, check, route, into);
            });
        };
        items.finish = [&](int n, const ItemOutcome& outcome) {
            const FileRowJob& job = jobs[n];
            const int i = job.row;
            grid->setRow(i);
            progress.labFile->setText(job.input);
            if (oneFile[n]) {
                FileListMarkRowFailed(grid, i);
            } else if (outcome.succeeded()) {
                if (outcome.written)
                    inputs.noteWritten(*outcome.written);
                lostCharacters.note(job.input, job.output, outcome.lost);
                FileListMarkRowDone(grid, i);
                KeepRowInView(grid, i, v);
            } else {
                FileListMarkRowFailed(grid, i);
                if (!outcome.recorded)
                    LogRowFailure(setup.runName, job.input, outcome.failure);
                KeepRowInView(grid, i, v);
            }
            // The bit is set for failed rows too, so a later run skips every row this run reached.
            grid->setRowData(i, grid->RowData(i) | FileRowProcessed);
            progress.FileDone();
        };
        RunInOrder(items, places.stage);
    } catch (...) {
        // Rows finished before the failure keep their marks and processed bits. The progress
        // dialog is unloaded and no summary is shown.
        ErrorLog(setup.runName);
        UnloadForm<DlgProgress>();
        return false;
    }
    UnloadForm<DlgProgress>();
    ShowRunSummary(setup.summaryId, lostCharacters.files() > 0);
    return true;
}
