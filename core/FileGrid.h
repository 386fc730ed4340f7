#pragma once
// Row operations shared by the file grids (header row 0; columns 0 status, 1 type,
// 2 input path, 3 output path; a row word per row) and by the other list grids.
#include "platform/FlexGrid.h"

#include <QPixmap>
#include <QString>

#include <cstdint>

// The type picture of a row word: text, word-processor document, workbook, presentation (the
// first of the type bits set, in that order) or other.
const QPixmap& RowTypePicture(int32_t rowWord);

// Removes every row below the header row with redrawing suspended; with whole, the header
// row goes too. Does nothing when the grid has fewer than two rows. Leaves row 0, column 0
// current with the selection across the row. Failures go to the error log as "ClearFG".
void ClearFG(FlexGrid* grid, bool whole = false);

// Drops the rows whose status text (column 0) is "." and the rows whose input (column 2)
// no longer exists (an existing folder counts as present), fixes the header row again when
// data rows remain, and returns the number of data rows left. Failures go to the error log
// as "ClearFGQMarkFile" and give 0.
int ClearFGQMarkFile(FlexGrid* grid);

// Puts a picture, centred, into one cell; the cell becomes the current one.
void SetCellPicture(FlexGrid* grid, int row, int col, const QPixmap& picture);

// Selects every data row across all columns (row 1, column 0 current) with redrawing
// suspended; does nothing when only the header row is there.
void SelectAllRows(FlexGrid* grid);

// Carries out the row commands every list window shares: IDM_EDIT_DELETE (the selected
// rows), IDM_EDIT_SELECTALL and IDM_EDIT_DELETEALL. False for any other command.
bool RunListCommand(FlexGrid* grid, const QString& cmd);

// The Delete-key handler of the list grids: on key code 46 with a data row current, removes
// the selected block of rows (Row to RowSel, in either order; never the header row). The row
// that followed the block becomes current (the last row when the block ended the list, row 0
// when only the header is left), with the selection across the row. With noRedraw the caller
// manages redrawing; otherwise redrawing is suspended during the work.
void FileListDeleteRows(FlexGrid* grid, int keyCode, int shift, bool noRedraw = false);

// A run's marks on a finished row (the caller then sets the processed bit): the done picture,
// or the failure text "." and the failed picture, centred in column 0, which becomes current.
void FileListMarkRowDone(FlexGrid* grid, int row);
void FileListMarkRowFailed(FlexGrid* grid, int row);

// Clears the processed bit of every data row that has it and removes that row's status
// picture, so the next run handles the row again. Other bits stay.
void FileListClearDone(FlexGrid* grid);

// Refreshes every data row from the disk: an input that is gone (an existing folder counts as
// present) gets the status text "."; otherwise the text is cleared, and the processed bit is
// cleared when the output is gone or older than the input. Failures go to the error log as
// "CheckFGFile".
void CheckFGFile(FlexGrid* grid);

// After CheckFGFile: shows every row (hidden rows get rowHeight), with the done picture on
// processed rows, the failed picture on rows marked ".", and every type picture repainted.
// Failures go to the error log as "PrjFileListALL".
void PrjFileListALL(FlexGrid* grid, int rowHeight);

// After CheckFGFile: hides the processed rows (and removes their pictures) and removes the
// status pictures of the others. Failures go to the error log as "PrjFileListNEW".
void PrjFileListNEW(FlexGrid* grid);

// Opens a file or folder in the application the desktop associates with it (never through a
// command line). Returns above 32 when it was handed over, 2 when nothing of that name
// exists, 31 when no application is registered for its type or the desktop has no opener.
int OpenFileWithShell(const QString& file);

// Opens the current data row's input (column 2) or output (column 3), or says that nothing on
// the desktop can open it; afterwards column 0 is current with the selection across the row.
void FileListOpenInput(FlexGrid* grid);
void FileListOpenOutput(FlexGrid* grid);
