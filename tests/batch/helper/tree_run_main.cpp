// A program that runs one folder row of the folder-tree window in the program folder
// TEZDESK_HOME names, as the program runs it: it starts as the program does, prints "ready",
// waits for a line on its input, runs the row and prints "done" (or "failed"). With "stop",
// workbooks go through the office route, which stops for good at the first one, printing
// "writing" and the path the office was to store into: the batch tests kill it there.
//   tezdesk_batch_tree_run <input folder> <output folder> [stop]
#include "app/Composition.h"
#include "batch/BatchRuns.h"
#include "core/FileRowFlags.h"
#include "core/FileTypes.h"
#include "core/Globals.h"
#include "core/OfficeAccess.h"
#include "core/frmMain.h"
#include "platform/FlexGrid.h"
#include "platform/ModalScript.h"

#include <QApplication>
#include <QFile>

#include <cstdio>
#include <iostream>
#include <string>
#include <unistd.h>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 3)
        return 2;
    ComposeProgram();
    LoadForm<FrmMain>();
    ModalScript script;
    gbSchedRun = true; // no summary box
    const bool stop = argc > 3 && std::string(argv[3]) == "stop";
    if (stop) {
        Office().InitExcelApp = [] { return true; };
        Office().ExitExcelApp = [] {};
        Office().ConvertXLS = [](DlgProgress&, const QString&, const QString& output, ConvFlags) {
            std::printf("writing %s\n", QFile::encodeName(output).constData());
            std::fflush(stdout);
            for (;;)
                ::pause();
            return false;
        };
    }
    FlexGrid grid;
    grid.setCols(4);
    grid.setRows(1);
    grid.AddItem(QStringLiteral("\t\t%1\t%2").arg(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2])));
    grid.setRowData(1, FileRowText);
    std::puts("ready");
    std::fflush(stdout);
    std::string line;
    std::getline(std::cin, line);
    const bool done = ExecutePathConv(&grid, ConvFlags{true, true, false, false}, gcolHtmlExt, true, stop);
    std::puts(done ? "done" : "failed");
    std::fflush(stdout);
    return 0;
}
