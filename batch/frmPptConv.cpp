/*
 * The PowerPoint conversion window adds chosen files through FileListPopulateFiles4 and drops
 * through FileListPopulateFiles5, classed by the PowerPoint and text extension lists.
 * ExecutePPTConv converts them with the main window disabled for the length of the run.
 */
#include "batch/frmPptConv.h"

#include "batch/FileListChangeType.h"
#include "batch/BatchRuns.h"
#include "batch/CheckPCTOK.h"
#include "batch/FileList.h"
#include "core/RowsOutcome.h"
#include "batch/WindowLoadedFlags.h"
#include "core/FileTypes.h"
#include "core/frmMain.h"

namespace {
const FileListWindowSetup kSetup = {"frmPptConv", "lstPpt", "tbPpt", "IDM_WINDOW_PPTCONVERT", 8012, false, true, true, true, false, 5010, 5011, 8000,
    "Text Files (*.txt)|*.txt|PowerPoint Files (*.ppt;*.pptx;*.pptm;*.ppsx)|*.ppt;*.pptx;*.pptm;*.ppsx|All Files (*.*)|*.*", &OfficeServices::DetectPowerPoint, 2007};
} // namespace

FrmPptConv& frmPptConv()
{
    return LoadForm<FrmPptConv>();
}

FrmPptConv::FrmPptConv()
    : CodeConvWindow(kSetup, gbPptConvLoaded)
{
    lstPpt = m_grid;
}

void FrmPptConv::AddChosenFiles(const QStringList& files)
{
    FileListPopulateFiles4(lstPpt, files, gcolPptExt, gcolTextExt, flags, false);
}

void FrmPptConv::AddDroppedFiles(const QStringList& dropped)
{
    FileListPopulateFiles5(lstPpt, dropped, gcolPptExt, gcolTextExt, flags, false);
}

RunOutcome FrmPptConv::RunConversion()
{
    // When CheckPCTOK fails, the run goes without vocabulary conversion: bPhrase is cleared in the
    // window's flags.
    if (!CheckPCTOK())
        flags.bPhrase = false;
    // No menu, toolbar or window switch may reach a work window while Office works.
    frmMain().setEnabled(false);
    ExecutePPTConv(lstPpt, flags);
    frmMain().setEnabled(true);
    // The outcome is read from the rows once the main window is enabled again.
    return RowsOutcome(lstPpt);
}

void FrmPptConv::ChangeType()
{
    FileListChangeTypePpt(lstPpt);
}
