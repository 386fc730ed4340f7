// While a run works and turns the event loop, the main window's commands, window switches, the
// list commands and the scheduler tick do nothing.
#include "batch/BatchRuns.h"
#include "core/FileRowFlags.h"
#include "batch/frmDocConv.h"
#include "common/FileBytes.h"
#include "common/ProgramFolderFixture.h"
#include "common/TestMain.h"
#include "core/BatchRunning.h"
#include "core/WorkWindow.h"
#include "core/frmMain.h"
#include "platform/FlexGrid.h"
#include "platform/ModalScript.h"
#include "platform/MsgBox.h"

#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

class TestBatchRunCommands : public QObject {
    Q_OBJECT

private slots:
    // The four rows are text rows of real files in the document-conversion window's list, so the
    // run below has work on which to turn the event loop; with the header row the grid holds 5
    // rows, the count checked after the run.
    void commandsDuringARunChangeNothing()
    {
        ProgramFolderFixture fx;
        ModalScript script;
        FrmMain& main = fx.start();
        QTemporaryDir files;
        FlexGrid* grid = frmDocConv().lstDoc;
        for (int i = 0; i < 4; ++i) {
            const QString in = files.filePath(QStringLiteral("in%1.txt").arg(i));
            WriteFileBytes(in, "abc\r\n");
            grid->AddItem(QStringLiteral("\t\t%1\t%2").arg(in, files.filePath(QStringLiteral("out/%1.txt").arg(i))));
            grid->setRowData(grid->Rows() - 1, FileRowText);
        }
        // Row 0 is the header, so the run's rows are 1 to 4 and the loop over rows below starts at
        // 1.
        grid->setFixedRows(1);
        // The window active before the run; the window-switch command sent during the run must
        // leave it active.
        const QString current = main.ActiveForm->formName();
        int sent = 0;
        QTimer timer;
        timer.setInterval(0);
        // An interval of 0 makes the timer fire on each turn of the event loop; the handler acts
        // only while gbBatchRunning is set, so every command it sends arrives in the middle of the
        // run.
        QObject::connect(&timer, &QTimer::timeout, [&] {
            if (!gbBatchRunning)
                return;
            ++sent;
            // Open-project, switch to the Excel window, delete-all on the main window and on the
            // list, then the scheduler tick: each one would change the grid or the active window
            // if it were not ignored.
            main.MenuProc(QStringLiteral("IDM_FILE_OPENPRJ"));
            main.MenuProc(QStringLiteral("IDM_WINDOW_XLSCONVERT"));
            main.MenuProc(QStringLiteral("IDM_EDIT_DELETEALL"));
            frmDocConv().MenuProc(QStringLiteral("IDM_EDIT_DELETEALL"));
            main.Timer1_Timer();
        });
        // One OK answer, for the run's summary box; any other box would show up as unexpected.
        script.answer(vbOK);
        timer.start();
        ExecuteDocConv(grid, ConvFlags{true, true, false, false});
        timer.stop();
        // At least one tick has to have come during the run, or the checks below would pass
        // without any command having been sent.
        QVERIFY(sent > 0);
        // Still the header and the four rows: neither delete-all removed a row.
        QCOMPARE(grid->Rows(), 5);
        QCOMPARE(main.ActiveForm->formName(), current);
        QCOMPARE(script.messages(), QStringList{QStringLiteral("DOC文件转换\r\n运行退出！")});
        QCOMPARE(script.unexpected(), 0);
        // Each row carries the processed bit, so the run went on to its end in spite of the
        // commands.
        for (int r = 1; r < grid->Rows(); ++r)
            QVERIFY(grid->RowData(r) & FileRowProcessed);
        fx.stop();
    }
};

TEZ_REGISTER_TEST(TestBatchRunCommands)
#include "test_batch_run_commands.moc"
