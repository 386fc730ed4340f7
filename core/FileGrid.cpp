/*
 * Manages the file-list grid. Row 0 is a header, and each data row has the input path in column 2,
 * the output path in column 3, a status in column 0 ("." for a missing or failed input) and a type
 * picture in column 1. Each row's RowData holds FileRow bits. Helpers move the current cell with
 * setRow and setCol before writing, so every cell write moves the grid's current position. Fixed
 * rows drop to 0 before rows are removed and go back to 1 only while data rows remain. CheckFGFile
 * refreshes the status and Processed bit; PrjFileListALL and PrjFileListNEW run it before showing
 * every row or hiding processed ones.
 */
#include "core/FileGrid.h"

#include "core/FileRowFlags.h"
#include "core/SuspendedRedraw.h"
#include "core/FileTypes.h"
#include "core/BatchRunning.h"
#include "core/GridPictures.h"
#include "core/Log.h"
#include "platform/App.h"
#include "platform/DesktopApplications.h"
#include "platform/KeyCodes.h"
#include "platform/MsgBox.h"
#include "platform/ShellOpen.h"

#include <QDateTime>
#include <QFileInfo>

#include <algorithm>

namespace {

// Makes row the current row, column 0, with the selection across the whole row.
void SelectWholeRow(FlexGrid* grid, int row)
{
    grid->setRow(row);
    grid->setCol(0);
    grid->setColSel(grid->Cols() - 1);
}

// Header row 0 is fixed exactly while data rows exist.
void FixHeaderWhenRowsRemain(FlexGrid* grid)
{
    // A grid left with only its header keeps whatever fixed-row count it had, which every caller
    // has already set to 0.
    if (grid->Rows() >= 2)
        grid->setFixedRows(1);
}

const QString kFailedText = QStringLiteral(".");

// Removes a cell's picture, keeping the picture alignment centred.
void RemoveCellPicture(FlexGrid* grid, int row, int col) { SetCellPicture(grid, row, col, QPixmap()); }

// Makes the cell current and writes a centred text.
void SetCentredText(FlexGrid* grid, int row, int col, const QString& text)
{
    grid->setRow(row);
    grid->setCol(col);
    grid->setText(text);
    grid->setCellAlignment(flexAlignCenterCenter);
}

// Whether the row's output still stands for its input: both exist and the input was not
// changed after the output was written.
bool OutputIsCurrent(const QFileInfo& input, const QString& output)
{
    const QFileInfo out(output);
    // An output older than its input is stale. Equal times count as current.
    return out.exists() && !(input.lastModified() > out.lastModified());
}

// What nothing on the desktop could open is said, naming the file.
void OpenCellWithShell(FlexGrid* grid, int col)
{
    // This is the value OpenFileWithShell returns when no application is found.
    constexpr int kNoAssociation = 31;
    if (grid->Row() >= 1) {
        const QString file = grid->TextMatrix(grid->Row(), col);
        if (OpenFileWithShell(file) == kNoAssociation)
            MsgBox(QStringLiteral("系统中没有可以打开这种文件的程序：\n") + file, vbOKOnly + vbExclamation, AppTitle());
    }
    // The whole row is selected again even when the header row is current.
    SelectWholeRow(grid, grid->Row());
}

} // namespace

// The bits are checked in the order Text, Word, Excel, PowerPoint, so a word carrying several of
// them gets the first match.
const QPixmap& RowTypePicture(int32_t rowWord)
{
    if (rowWord & FileRowText)
        return gPicTypeTxt;
    if (rowWord & FileRowWord)
        return gPicTypeDoc;
    if (rowWord & FileRowExcel)
        return gPicTypeXls;
    if (rowWord & FileRowPowerPoint)
        return gPicTypePpt;
    return gPicTypeOther;
}

void ClearFG(FlexGrid* grid, bool whole)
{
    if (grid->Rows() < 2)
        return;
    try {
        grid->setRedraw(false);
        // Fixed rows are set to 0 before any RemoveItem, as in every removal in this file.
        grid->setFixedRows(0);
        while (grid->Rows() >= 2)
            grid->RemoveItem(grid->Rows() - 1);
        // With whole, the header row goes as well, leaving no rows.
        if (whole)
            grid->RemoveItem(0);
        if (grid->Rows() > 0 && grid->Cols() > 0) {
            SelectWholeRow(grid, 0);
            grid->setRowSel(0);
        }
        grid->setRedraw(true);
    } catch (...) {
        // After a failure the header is fixed again if data rows remain, and redraw is switched
        // back on.
        ErrorLog(QStringLiteral("ClearFG"));
        FixHeaderWhenRowsRemain(grid);
        grid->setRedraw(true);
    }
}

int ClearFGQMarkFile(FlexGrid* grid)
{
    if (grid->Rows() < 2)
        return 0;
    try {
        grid->setRedraw(false);
        grid->setFixedRows(0);
        int i = 1;
        // i advances only past a kept row, because a removal shifts the next row into index i. A
        // row is removed when it is marked "." or its input path no longer exists. The result is
        // the number of data rows left.
        while (i < grid->Rows()) {
            if (grid->TextMatrix(i, 0) == QLatin1String("."))
                grid->RemoveItem(i);
            else if (!QFileInfo::exists(grid->TextMatrix(i, 2)))
                grid->RemoveItem(i);
            else
                ++i;
        }
        FixHeaderWhenRowsRemain(grid);
        const int left = grid->Rows() - 1;
        grid->setRedraw(true);
        return left;
    } catch (...) {
        ErrorLog(QStringLiteral("ClearFGQMarkFile"));
        FixHeaderWhenRowsRemain(grid);
        grid->setRedraw(true);
        return 0;
    }
}

void SetCellPicture(FlexGrid* grid, int row, int col, const QPixmap& picture)
{
    grid->setRow(row);
    grid->setCol(col);
    grid->setCellPicture(picture);
    grid->setCellPictureAlignment(flexAlignCenterCenter);
}

void SelectAllRows(FlexGrid* grid)
{
    if (grid->Rows() < 2)
        return;
    grid->setRedraw(false);
    grid->setRow(1);
    grid->setCol(0);
    grid->setRowSel(grid->Rows() - 1);
    grid->setColSel(grid->Cols() - 1);
    grid->setRedraw(true);
}

bool RunListCommand(FlexGrid* grid, const QString& cmd)
{
    if (cmd == QLatin1String("IDM_EDIT_DELETE")) {
        FileListDeleteRows(grid, vbKeyDelete, 0);
    } else if (cmd == QLatin1String("IDM_EDIT_SELECTALL")) {
        SelectAllRows(grid);
    } else if (cmd == QLatin1String("IDM_EDIT_DELETEALL")) {
        SelectAllRows(grid);
        FileListDeleteRows(grid, vbKeyDelete, 0);
    } else {
        return false;
    }
    return true;
}

void FileListDeleteRows(FlexGrid* grid, int keyCode, int shift, bool noRedraw)
{
    // Nothing happens during a batch run, with no data row current, or for any key but Delete.
    if (gbBatchRunning)
        return;
    if (grid->Row() < 1)
        return;
    if (keyCode != vbKeyDelete)
        return;
    // noRedraw lets a caller that already holds redraw off keep it off.
    if (!noRedraw)
        grid->setRedraw(false);

    // The header row is never part of the block, whatever RowSel says.
    const int first = std::max(1, std::min(grid->Row(), grid->RowSel()));
    const int last = std::max(grid->Row(), grid->RowSel());
    grid->setFixedRows(0);
    // Rows are removed bottom up, so the indexes still to be removed do not shift.
    for (int row = last; row >= first; --row)
        grid->RemoveItem(row);

    if (grid->Rows() >= 2) {
        grid->setFixedRows(1);
        // The row that moved into the first removed row's place is selected, or the new last row.
        // Example: with five data rows, removing rows 4–5 leaves Rows 4 and selects row min(4, 3)
        // = 3.
        SelectWholeRow(grid, std::min(first, grid->Rows() - 1));
    } else {
        SelectWholeRow(grid, 0);
    }
    if (!noRedraw)
        grid->setRedraw(true);
}

void FileListMarkRowDone(FlexGrid* grid, int row)
{
    SetCellPicture(grid, row, 0, gPicDone);
}

void FileListMarkRowFailed(FlexGrid* grid, int row)
{
    // The cell gets both the "." text, which ClearFGQMarkFile and PrjFileListALL look for, and the
    // failed picture.
    SetCentredText(grid, row, 0, kFailedText);
    grid->setCellPicture(gPicFailed);
    grid->setCellPictureAlignment(flexAlignCenterCenter);
}

void FileListClearDone(FlexGrid* grid)
{
    SuspendedRedraw redraw(grid);
    for (int row = 1; row < grid->Rows(); ++row) {
        const int32_t word = grid->RowData(row);
        if (!(word & FileRowProcessed))
            continue;
        // Only the Processed bit is cleared; the type bits stay.
        grid->setRowData(row, word & ~FileRowProcessed);
        RemoveCellPicture(grid, row, 0);
    }
}

void CheckFGFile(FlexGrid* grid)
{
    if (grid->Rows() < 2)
        return;
    try {
        SuspendedRedraw redraw(grid);
        for (int row = 1; row < grid->Rows(); ++row) {
            const int32_t word = grid->RowData(row);
            const QFileInfo input(grid->TextMatrix(row, 2));
            // A missing input is marked "." and its Processed bit is left as it was.
            if (!input.exists()) {
                SetCentredText(grid, row, 0, kFailedText);
                continue;
            }
            // An existing input loses its "." mark. Its Processed bit is cleared when the output
            // is missing or older than the input.
            grid->setTextMatrix(row, 0, QString());
            if ((word & FileRowProcessed) && !OutputIsCurrent(input, grid->TextMatrix(row, 3)))
                grid->setRowData(row, word & ~FileRowProcessed);
        }
    } catch (...) {
        ErrorLog(QStringLiteral("CheckFGFile"));
    }
}

void PrjFileListALL(FlexGrid* grid, int rowHeight)
{
    CheckFGFile(grid);
    try {
        SuspendedRedraw redraw(grid);
        for (int row = 1; row < grid->Rows(); ++row) {
            // Rows hidden by PrjFileListNEW have height 0 and are shown again at rowHeight.
            if (grid->RowHeight(row) == 0)
                grid->setRowHeight(row, rowHeight);
            const int32_t word = grid->RowData(row);
            // The done picture follows the Processed bit, and a "." mark then replaces it with the
            // failed picture.
            SetCellPicture(grid, row, 0, (word & FileRowProcessed) ? gPicDone.pixmap() : QPixmap());
            if (grid->TextMatrix(row, 0) == kFailedText)
                SetCellPicture(grid, row, 0, gPicFailed);
            SetCellPicture(grid, row, 1, RowTypePicture(word));
        }
    } catch (...) {
        ErrorLog(QStringLiteral("PrjFileListALL"));
    }
}

void PrjFileListNEW(FlexGrid* grid)
{
    CheckFGFile(grid);
    try {
        SuspendedRedraw redraw(grid);
        for (int row = 1; row < grid->Rows(); ++row) {
            RemoveCellPicture(grid, row, 0);
            if (grid->RowData(row) & FileRowProcessed) {
                // A processed row is hidden by giving it height 0, and its type picture is
                // removed.
                grid->setRowHeight(row, 0);
                RemoveCellPicture(grid, row, 1);
            }
        }
    } catch (...) {
        ErrorLog(QStringLiteral("PrjFileListNEW"));
    }
}

int OpenFileWithShell(const QString& file)
{
    constexpr int kHandedOver = 33;
    constexpr int kFileNotFound = 2;
    constexpr int kNoAssociation = 31;
    // An empty or missing path returns kFileNotFound without launching anything. kHandedOver is
    // returned only when an application exists and ShellOpen succeeds.
    if (file.isEmpty() || !QFileInfo::exists(file))
        return kFileNotFound;
    return HasApplicationFor(file) && ShellOpen(file) ? kHandedOver : kNoAssociation;
}

void FileListOpenInput(FlexGrid* grid) { OpenCellWithShell(grid, 2); }

void FileListOpenOutput(FlexGrid* grid) { OpenCellWithShell(grid, 3); }
