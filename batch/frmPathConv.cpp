/*
 * The folder conversion window lists folders, added from the select dialog or from drops.
 * ExecutePathConv converts them with the web-page extension list, and takes Office files too when
 * chkConvMSOFiles is checked. A run that does not finish is Failed, whatever the rows show. The
 * window also opens the schedule dialog with the main timer stopped.
 */
#include "batch/frmPathConv.h"

#include "batch/BatchRuns.h"
#include "batch/FileList.h"
#include "core/RowsOutcome.h"
#include "batch/WindowLoadedFlags.h"
#include "batch/dlgHtmlSelect.h"
#include "batch/FileListChangeOutput.h"
#include "core/FileTypes.h"
#include "core/ScheduleDialog.h"
#include "core/frmMain.h"

#include <QTimer>

#include <QCheckBox>

namespace {
const FileListWindowSetup kSetup = {"frmPathConv", "lstPath", "tbHtml", "IDM_WINDOW_PATHCONVERT", 8013,
                                  false, false, false, false, true, 5013, 5014, 6000};
} // namespace

FrmPathConv& frmPathConv()
{
    return LoadForm<FrmPathConv>();
}

FrmPathConv::FrmPathConv()
    : CodeConvWindow(kSetup, gbPathConvLoaded)
{
    lstPath = m_grid;
    chkConvMSOFiles = new QCheckBox(QStringLiteral("含Office档"), this);
    chkConvMSOFiles->setObjectName(QStringLiteral("chkConvMSOFiles"));
    AddToToolbarRow(chkConvMSOFiles);
}

void FrmPathConv::Form_Load()
{
    CodeConvWindow::Form_Load();
    // Each load starts with Office files left out.
    chkConvMSOFiles->setChecked(false);
}

void FrmPathConv::AddFiles()
{
    DlgHtmlSelect& select = dlgHtmlSelect();
    if (!select.OpenDlg())
        return;
    bool ok = false;
    GetConvSetting(ok);
    if (ok)
        DirListAdd(lstPath, select.path, flags, true);
}

void FrmPathConv::AddChosenFiles(const QStringList&) {}

void FrmPathConv::AddDroppedFiles(const QStringList& dropped)
{
    DirListDDropAdd(lstPath, dropped, gcolHtmlExt, gcolNoExt, flags, true);
}

RunOutcome FrmPathConv::RunConversion()
{
    const bool office = chkConvMSOFiles->isChecked();
    const bool finished = ExecutePathConv(lstPath, flags, gcolHtmlExt, true, office);
    // ExecutePathConv returns false when the run did not finish; the row states are then not read.
    return finished ? RowsOutcome(lstPath) : RunOutcome::Failed;
}

void FrmPathConv::Schedule()
{
    // No scheduled run may start while the schedule window is open.
    QTimer* timer = frmMain().Timer1;
    timer->stop();
    ShowScheduleDialogOverMainWindow();
    // Restarted once the dialog call returns, so scheduled runs resume.
    timer->start();
}

void FrmPathConv::ChangeOutput() { FileListChangeOutput(lstPath, true, ListedRows::Folders); }
