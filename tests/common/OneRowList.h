#pragma once
// A file-list window's list with one row, as the tests and benches that run a window's
// conversion fill it.
#include "core/FileRowFlags.h"
#include "platform/FlexGrid.h"

#include <QString>

// One row: input converted into output, the row's type and marks rowData (a folder of the
// folder-tree window by default).
inline void FillOneRow(FlexGrid& grid, const QString& input, const QString& output, int rowData = FileRowText)
{
    grid.setCols(4);
    grid.setRows(2);
    grid.setFixedRows(1);
    grid.setTextMatrix(1, 2, input);
    grid.setTextMatrix(1, 3, output);
    grid.setRowData(1, rowData);
}
