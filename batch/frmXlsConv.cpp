/*
 * The Excel conversion window is built like the PowerPoint one. Chosen and dropped files go to the
 * grid by the Excel and text extension lists, and ExecuteXlsConv converts them while the main
 * window takes no input.
 */
#include "batch/frmXlsConv.h"

#include "batch/FileListChangeType.h"
#include "batch/BatchRuns.h"
#include "batch/CheckPCTOK.h"
#include "batch/FileList.h"
#include "core/RowsOutcome.h"
#include "batch/WindowLoadedFlags.h"
#include "core/FileTypes.h"
#include "core/frmMain.h"

namespace {
const FileListWindowSetup kSetup = {"frmXlsConv", "lstXls", "tbXls", "IDM_WINDOW_XLSCONVERT", 8011, false, true, true, true, false, 5010, 5011, 8000,
    "Text Files (*.txt)|*.txt|Excel Files (*.xls;*.xlsx;*.xlsm)|*.xls;*.xlsx;*.xlsm|All Files (*.*)|*.*", &OfficeServices::DetectExcel, 2006};
} // namespace

FrmXlsConv& frmXlsConv()
{
    return LoadForm<FrmXlsConv>();
}

FrmXlsConv::FrmXlsConv()
    : CodeConvWindow(kSetup, gbXlsConvLoaded)
{
    lstXls = m_grid;
}

void FrmXlsConv::AddChosenFiles(const QStringList& files)
{
    FileListPopulateFiles4(lstXls, files, gcolXlsExt, gcolTextExt, flags, false);
}

void FrmXlsConv::AddDroppedFiles(const QStringList& dropped)
{
    FileListPopulateFiles5(lstXls, dropped, gcolXlsExt, gcolTextExt, flags, false);
}

RunOutcome FrmXlsConv::RunConversion()
{
    // A failed CheckPCTOK turns vocabulary conversion off in flags before the run reads them.
    if (!CheckPCTOK())
        flags.bPhrase = false;
    // No menu, toolbar or window switch may reach a work window while Office works.
    frmMain().setEnabled(false);
    ExecuteXlsConv(lstXls, flags);
    // Enabled again right after the run, before the rows are read.
    frmMain().setEnabled(true);
    return RowsOutcome(lstXls);
}

void FrmXlsConv::ChangeType()
{
    FileListChangeTypeXls(lstXls);
}
