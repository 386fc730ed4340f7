#pragma once
// The folder-tree window's list with one folder row, as the tests and benches that run the
// folder-tree conversion fill it.
#include "core/FileRowFlags.h"
#include "platform/FlexGrid.h"

#include <QString>

// One folder row: in converted into out.
inline void FillFolderRow(FlexGrid& grid, const QString& in, const QString& out)
{
    grid.setCols(4);
    grid.setRows(2);
    grid.setFixedRows(1);
    grid.setTextMatrix(1, 2, in);
    grid.setTextMatrix(1, 3, out);
    grid.setRowData(1, FileRowText);
}
