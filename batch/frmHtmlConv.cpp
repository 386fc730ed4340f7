/*
 * The web-page conversion window takes its rows from a folder chosen in the select dialog or from
 * drops, classed by the web-page extension list. ExecuteHtmlConv converts them. Changing row types
 * is followed by CheckHtmlExt.
 */
#include "batch/frmHtmlConv.h"

#include "batch/CheckHtmlExt.h"
#include "batch/FileListChangeType.h"
#include "batch/BatchRuns.h"
#include "batch/FileList.h"
#include "core/RowsOutcome.h"
#include "batch/WindowLoadedFlags.h"
#include "batch/dlgHtmlSelect.h"
#include "batch/FileListChangeOutput.h"
#include "core/FileTypes.h"

#include <QCheckBox>
#include <QCoreApplication>

namespace {
const FileListWindowSetup kSetup = {"frmHtmlConv", "lstHtml", "tbHtml", "IDM_WINDOW_HTMLCONVERT", 8007, false, false, true, true, false, 5010, 5011, 8000};
} // namespace

FrmHtmlConv& frmHtmlConv()
{
    return LoadForm<FrmHtmlConv>();
}

FrmHtmlConv::FrmHtmlConv()
    : CodeConvWindow(kSetup, gbHtmlConvLoaded)
{
    lstHtml = m_grid;
}

void FrmHtmlConv::AddFiles()
{
    DlgHtmlSelect& select = dlgHtmlSelect();
    // A cancelled select dialog or conversion setting adds nothing.
    if (!select.OpenDlg())
        return;
    bool ok = false;
    GetConvSetting(ok);
    if (!ok)
        return;
    // Repaint what the closed dialogs covered before the folder walk.
    QCoreApplication::processEvents();
    // The dialog's add-tag box is passed on to the folder walk.
    FileListPopulateHtml(lstHtml, select.path, gcolHtmlExt, gcolNoExt, flags, select.chkAddTag->isChecked());
}

// Adds nothing: rows here come from the folder dialog or from drops.
void FrmHtmlConv::AddChosenFiles(const QStringList&) {}

void FrmHtmlConv::AddDroppedFiles(const QStringList& dropped)
{
    FileListDropFiles(lstHtml, dropped, gcolHtmlExt, gcolNoExt, flags, true);
}

RunOutcome FrmHtmlConv::RunConversion()
{
    ExecuteHtmlConv(lstHtml, flags);
    return RowsOutcome(lstHtml);
}

void FrmHtmlConv::ChangeType()
{
    FileListChangeTypeOther(lstHtml);
    // Also after Cancel: the rows follow the web-page extensions in force.
    CheckHtmlExt(lstHtml, gcolHtmlExt);
}

void FrmHtmlConv::ChangeOutput() { FileListChangeOutput(lstHtml, true); }
