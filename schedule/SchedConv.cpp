#include "schedule/SchedConv.h"

#include "core/KeptWork.h"
#include "core/Log.h"
#include "core/ProjectFile.h"
#include "core/RunOutcome.h"
#include "core/UnattendedRun.h"
#include "core/WorkWindow.h"
#include "core/WorkWindowTable.h"
#include "core/frmMain.h"
#include "platform/FlexGrid.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {
struct RunWindow {
    const char* formName;
    const char* gridName;
};

// In the order the project runs them; the text-file encoding window is not run.
constexpr RunWindow kRunWindows[] = {
    {"frmDocConv", "lstDoc"}, {"frmXlsConv", "lstXls"},     {"frmPptConv", "lstPpt"},
    {"frmHtmlConv", "lstHtml"}, {"frmDBConv", "lstTables"}, {"frmPathConv", "lstPath"},
};

// The window when it is loaded, else nullptr: a window never loaded holds no rows, and
// loading it would change what the user's project saves next.
WorkWindow* LoadedWindow(const QString& formName)
{
    const WorkWindowEntry* entry = WorkWindowByFormName(formName);
    if (!entry || !frmMain().frmClient->findChild<WorkWindow*>(formName, Qt::FindDirectChildrenOnly))
        return nullptr;
    return &WorkWindowForm(*entry);
}

// How many rows the loaded window's list holds (0 for a window not loaded).
int ListRows(const WorkWindow* window, const char* gridName)
{
    const auto* grid = window ? window->findChild<FlexGrid*>(QString::fromUtf8(gridName)) : nullptr;
    return grid ? grid->Rows() - 1 : 0;
}

// Sends the window's Run when its list has rows; false when that run did not succeed.
bool RunWindowList(const RunWindow& target, const QString& project)
{
    WorkWindow* loaded = LoadedWindow(QString::fromUtf8(target.formName));
    if (ListRows(loaded, target.gridName) < 1)
        return true;
    WorkWindow& window = *loaded;
    const auto* report = dynamic_cast<const RunOutcomeReport*>(&window);
    if (!report) {
        WriteRunLogLine(QStringLiteral("SchedConv: ") + project + QStringLiteral(", ") + window.formName()
                + QStringLiteral(" has no run yet; its list is skipped"));
        return false;
    }
    window.MenuProc(QStringLiteral("IDM_FILE_RUN"));
    if (report->LastRunOutcome() == RunOutcome::Succeeded)
        return true;
    WriteRunLogLine(QStringLiteral("SchedConv: ") + project + QStringLiteral(", ") + window.formName()
            + QStringLiteral(" run failed"));
    return false;
}

// The scheduler does not run the encoding-pair window's list; where the project has rows
// there, the run log says they were left unconverted.
void SayEncodingPairsNotRun(const QString& project)
{
    const int rows = ListRows(LoadedWindow(QStringLiteral("frmSpecConv")), "lstDoc");
    if (rows > 0)
        WriteRunLogLine(QStringLiteral("SchedConv: ") + project
                        + QStringLiteral(", frmSpecConv: %1 rows not converted: the encoding pairs run only when a user runs them")
                              .arg(rows));
}
} // namespace

bool SchedConv(const QString& projectPath)
{
    const UnattendedRun unattended; // gbSchedRun, and no question waits for anyone
    bool succeeded = false;
    try {
        if (!QFileInfo(projectPath).isFile()) {
            WriteRunLogLine(QStringLiteral("SchedConv: ") + projectPath + QStringLiteral(" not found"));
            return false;
        }
        frmMain().SetProjectPath(projectPath);
        // Reading leaves a list alone where the project has none: the project runs only its own.
        EmptyProjectLists();
        if (!PrjFileShow(projectPath)) {
            WriteRunLogLine(QStringLiteral("SchedConv: ") + projectPath + QStringLiteral(" could not be read"));
            return false;
        }
        QCoreApplication::processEvents();
        succeeded = true;
        for (const RunWindow& target : kRunWindows) {
            if (!RunWindowList(target, projectPath))
                succeeded = false;
            QCoreApplication::processEvents();
        }
        SayEncodingPairsNotRun(projectPath);
    } catch (...) {
        ErrorLogQuiet(QStringLiteral("SchedConv"));
        succeeded = false;
    }
    return succeeded;
}
