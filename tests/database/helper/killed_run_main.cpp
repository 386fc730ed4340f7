// A program that starts a database conversion into an output file it replaces and stops for
// good after the first rows are written, printing "writing": the database tests kill it there.
// It runs the program's start-up in the program folder TEZDESK_HOME names.
//   tezdesk_db_killed_run <source database file>
#include "app/Composition.h"
#include "batch/frmOutputSetting.h"
#include "core/frmMain.h"
#include "database/frmDBConv.h"
#include "platform/ModalScript.h"
#include "platform/MsgBox.h"
#include "platform/data/TableCopy.h"

#include <QApplication>
#include <QComboBox>
#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    ComposeProgram();
    LoadForm<FrmMain>();
    ModalScript script;
    gbOutputSettingOK = true;
    FrmDBConv& db = frmDBConv();
    db.cboDBType->setCurrentIndex(0);
    db.lstTables_OLEDragDrop({QString::fromLocal8Bit(argv[1])});
    data::SetCopyBatchObserver([](qint64) {
        std::puts("writing");
        std::fflush(stdout);
        for (;;)
            ::pause();
    });
    script.answer(vbYes); // "文件已存在, 是否覆写?"
    db.MenuProc(QStringLiteral("IDM_FILE_RUN"));
    return 1;
}
