#include "batch/FileRowRun.h"

#include "batch/OutputGuard.h"
#include "batch/RowRoutes.h"

#include "core/FileGrid.h"
#include "core/FileIdentity.h"
#include "core/FileRowFlags.h"
#include "batch/LostCharactersInRun.h"
#include "batch/MakeDir.h"
#include "batch/OutputConflicts.h"
#include "batch/RunLeftovers.h"
#include "core/BatchRunning.h"
#include "core/Err.h"
#include "core/Globals.h"
#include "core/Log.h"
#include "core/OutputRecord.h"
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
    int v = 1;
    while (v < grid->Rows() && grid->RowIsVisible(v))
        ++v;
    return v - 2;
}

void KeepRowInView(FlexGrid* grid, int row, int v)
{
    grid->setColSel(grid->Cols() - 1);
    grid->setRowSel(row);
    // A grid that shows no row (hidden, or too small) gives v below 1: the top row then
    // stays inside the grid.
    const int top = row > 2 && row > v ? row - v + 2 : 1;
    grid->setTopRow(std::clamp(top, 1, grid->Rows() - 1));
}

// The inputs of the rows the run handles.
RunInputs InputsOfRun(FlexGrid* grid)
{
    RunInputs inputs;
    for (int i = 1; i < grid->Rows(); ++i)
        if (!(grid->RowData(i) & FileRowProcessed))
            inputs.add(grid->TextMatrix(i, 2));
    return inputs;
}

// The folders the rows the run handles write into.
QStringList OutputFoldersOfRun(FlexGrid* grid)
{
    QStringList folders;
    for (int i = 1; i < grid->Rows(); ++i)
        if (!(grid->RowData(i) & FileRowProcessed))
            folders << QFileInfo(grid->TextMatrix(i, 3)).path();
    folders.removeDuplicates();
    return folders;
}

// Why the row may not write its output ("" when it may): a file it did not write stands
// there, or an earlier row of the run writes the same output (claimed holds their places).
QString OutputRefusalInRun(const FileRowJob& job, QSet<QString>& claimed)
{
    const QString refusal = OutputReplaceRefusal(job.input, job.output);
    if (!refusal.isEmpty())
        return refusal;
    const QString place = ResolvedPath(job.output);
    if (claimed.contains(place))
        return QStringLiteral("%1 is not written: an earlier row of this run writes it").arg(job.output);
    claimed.insert(place);
    return QString();
}

// A row on the interface thread in its turn: the question about its input first, then its
// route, with what the route leaves beside the output removed either way.
LostCharacters RunRowOnInterface(const FileRowJob& row, const RowInputCheck& check, const FileRowRoute& route)
{
    if (!check.question.isEmpty() && MsgBox(check.question, vbYesNo + vbQuestion + vbDefaultButton2, AppTitle()) != vbYes)
        throw RuntimeError(errPathFileAccess, check.failure);
    const bool officeRoute =
        !(row.rowWord & FileRowText) && (row.rowWord & (FileRowWord | FileRowExcel | FileRowPowerPoint));
    const RowLeftovers leftovers = LeftoversBefore(row.input, row.output, officeRoute);
    LostCharacters lost;
    try {
        CheckOutputReplaceable(row.input, row.output);
        EnsureOutputFolder(row.output);
        lost = route(row);
    } catch (...) {
        RemoveRowLeftovers(row.input, row.output, leftovers);
        throw;
    }
    RemoveRowLeftovers(row.input, row.output, leftovers);
    return lost;
}

}  // namespace

void LogRowFailure(const QString& runName, const QString& file, const QString& reason)
{
    Err().Set(errPathFileAccess, file + QStringLiteral(": ") + reason);
    ErrorLogQuiet(runName);
    Err().Clear();
}

void EnsureOutputFolder(const QString& outputPath)
{
    const qsizetype slash = outputPath.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        throw RuntimeError(errPathNotFound, QStringLiteral("No output folder in %1").arg(outputPath));
    const QString folder = slash == 0 ? QStringLiteral("/") : outputPath.left(slash);
    if (!QFileInfo::exists(folder))
        MakeDir(folder);
    if (!QFileInfo(folder).isDir())
        throw RuntimeError(errPathNotFound, QStringLiteral("Output folder %1 cannot be made").arg(folder));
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
    const OutputRecordScope record;
    LostCharactersInRun lostCharacters(setup.runName);
    DlgProgress& progress = dlgProgress();
    try {
        progress.show();
        const int rows = grid->Rows();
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
        RemoveStaleTemporaries(OutputFoldersOfRun(grid));
        // A row whose output is its input fails without a record and stays where the view is.
        std::vector<char> oneFile(jobs.size(), 0);
        QSet<QString> claimed;
        InOrderItems items;
        items.count = total;
        items.inputOf = [&](int n) { return jobs[n].input; };
        items.plan = [&](int n) -> ItemPlan {
            const FileRowJob& job = jobs[n];
            if (IsOneFile(job.input, job.output)) {
                oneFile[n] = 1;
                return ItemPlan::settled(QStringLiteral(""), true);
            }
            if (inputs.holds(job.output))
                return ItemPlan::settled(QStringLiteral("the output %1 is an input of this run").arg(job.output));
            const QString refusal = OutputRefusalInRun(job, claimed);
            if (!refusal.isEmpty())
                return ItemPlan::settled(refusal);
            const RowInputCheck check = setup.inputCheck ? setup.inputCheck(job) : RowInputCheck();
            if (!check.failure.isEmpty() && (check.question.isEmpty() || gbSchedRun))
                return ItemPlan::settled(check.failure);
            // A row with a question waits for its turn on this thread.
            PoolWork work = poolRoute && check.question.isEmpty() ? poolRoute(job) : PoolWork();
            if (work && OutputFolderMadeQuietly(job.output))
                return ItemPlan::pool(job.output, std::move(work));
            return ItemPlan::onInterface([&, n, check] {
                const FileRowJob& row = jobs[n];
                grid->setRow(row.row);
                progress.labFile->setText(row.input);
                return RunRowOnInterface(row, check, route);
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
                inputs.noteWritten(job.output);
                NoteOutputWritten(job.input, job.output);
                lostCharacters.note(job.input, job.output, outcome.lost);
                FileListMarkRowDone(grid, i);
                KeepRowInView(grid, i, v);
            } else {
                FileListMarkRowFailed(grid, i);
                if (!outcome.recorded)
                    LogRowFailure(setup.runName, job.input, outcome.failure);
                KeepRowInView(grid, i, v);
            }
            grid->setRowData(i, grid->RowData(i) | FileRowProcessed);
            progress.FileDone();
        };
        RunInOrder(items);
    } catch (...) {
        ErrorLog(setup.runName);
        UnloadForm<DlgProgress>();
        return false;
    }
    UnloadForm<DlgProgress>();
    ShowRunSummary(setup.summaryId, lostCharacters.files() > 0);
    return true;
}
