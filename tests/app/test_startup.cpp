// Start-up and shut-down of the whole program in a temporary program folder.
#include "common/ProgramFolderFixture.h"
#include "common/TestMain.h"

#include "batch/frmDocConv.h"
#include "batch/frmOutputSetting.h"
#include "core/EndProcess.h"
#include "core/Globals.h"
#include "core/Log.h"
#include "app/StartUp.h"
#include "core/frmMain.h"
#include "core/mTezC.h"
#include "instant/frmOnlineConv.h"
#include "platform/CodePage.h"
#include "platform/ModalScript.h"
#include "platform/MsgBox.h"
#include "platform/SingleInstance.h"
#include "core/LoadedTableList.h"
#include "core/TableListFile.h"
#include "vocabulary/frmPhraseMgr.h"
#include "platform/FlexGrid.h"

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QFileInfo>
#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

namespace {

// Writes the installed list with more tables than the library takes; returns its bytes.
QByteArray WriteListOverTableLimit(ProgramFolderFixture& fx)
{
    // Everything after the list's first line counts as its entries, so each pass of the loop
    // appends a copy of all of them.
    QByteArray list = fx.readFile("PCTS.LST");
    const QByteArray entry = list.mid(list.indexOf('\n') + 1);
    // With n entries installed, the written list holds 71 times n entries after the same first
    // line.
    for (int i = 0; i < 70; ++i)
        list += entry;
    // The returned bytes let a test check later that nothing rewrote the file.
    fx.writeFile("PCTS.LST", list);
    return list;
}

}  // namespace

// Each test builds its own ProgramFolderFixture, so every start-up runs in a fresh temporary
// program folder with its own files.
class StartUpTest : public QObject {
    Q_OBJECT
private slots:
    void secondCopyShowsMessageAndEnds()
    {
        ProgramFolderFixture fx;
        // Holding the single-instance lock on the same folder before fx.start() makes the start
        // see another copy already running.
        SingleInstance first(fx.folder());
        QVERIFY(first.acquire());
        ModalScript script;
        // The one message box of a refused start is answered with OK; ModalScript records every
        // request it answers.
        script.answer(vbOK);
        FrmMain& main = fx.start();
        // A second copy ends with exit code 1 and shows only the critical message, before any
        // project is read or work window loaded.
        QVERIFY(ProcessEnded());
        QCOMPARE(ProcessExitCode(), 1);
        QCOMPARE(script.messages(), QStringList{QStringLiteral("Velmora已运行")});
        QCOMPARE(script.asked().first().title, QStringLiteral("Velmora"));
        QCOMPARE(script.asked().first().icon, vbCritical);
        QVERIFY(!main.isVisible());
        QVERIFY(gvPrjFile.isEmpty());
        QVERIFY(!IsFormLoaded<FrmDocConv>());
        // The first copy keeps its lock, and nothing of the second was written.
        QVERIFY(first.acquire());
        QVERIFY(!QFileInfo::exists(fx.path("tezdesk.ERR")));
    }

    void refusedConversionTable_data()
    {
        // index is the table slot the hook refuses, code the value it returns, ends whether
        // start-up stops on it, and pathShown whether the message begins with the file's path.
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("ends");
        QTest::addColumn<bool>("pathShown");
        // Refusals in slots 0, 1 and 9 end the start; those in slots 2 and 8 are passed over in
        // silence.
        QTest::newRow("big5-gb") << 0 << "big5-gb.cct" << -5 << true << true;
        QTest::newRow("gb-big5") << 1 << "gb-big5.cct" << -7 << true << true;
        QTest::newRow("TD-TU") << 2 << "TD-TU.CCT" << -5 << false << false;
        QTest::newRow("TU-TD") << 8 << "TU-TD.CCT" << -3 << false << false;
        QTest::newRow("SU-SD") << 9 << "SU-SD.CCT" << -5 << true << false;
    }
    void refusedConversionTable()
    {
        QFETCH(int, index);
        QFETCH(QString, fileName);
        QFETCH(int, code);
        QFETCH(bool, ends);
        QFETCH(bool, pathShown);
        ProgramFolderFixture fx;
        QList<int> attempted;
        // The hook records each slot tried and returns code for the chosen one; every other slot
        // goes to the real _TezLoadCCT, so it must be set before fx.start().
        StartUpLibrary().LoadCCT = [&](int32_t env, int32_t i, const char* path, int32_t a, int32_t b) {
            attempted << i;
            return i == index ? code : _TezLoadCCT(env, i, path, a, b);
        };
        ModalScript answers;
        // OK is queued only when a message is expected; the other branch checks that nothing was
        // asked at all.
        if (ends)
            answers.answer(vbOK);
        fx.start();
        QCOMPARE(ProcessEnded(), ends);
        if (ends) {
            // For the "gb-big5" row the expected text is the table's full path, a space, the fixed
            // text, then "Return : -7".
            const QString text = (pathShown ? fx.path(fileName) + QStringLiteral(" ") : QString())
                + QStringLiteral("不是合法的文件\nReturn : ") + QString::number(code);
            QCOMPARE(answers.messages(), QStringList{text});
            QCOMPARE(answers.asked().first().icon, vbCritical);
            QCOMPARE(answers.asked().first().title, QStringLiteral("Velmora"));
            // The refused slot being the last one tried shows loading stopped there.
            QCOMPARE(attempted.last(), index); // no later table is tried
            QVERIFY(!IsFormLoaded<FrmDocConv>());
        } else {
            QCOMPARE(answers.asked().size(), 0);
            // When the refusal does not end the start, all 10 slots are still tried.
            QCOMPARE(attempted.size(), 10);
            QVERIFY(IsFormLoaded<FrmDocConv>());
        }
    }

    void tableListOverLimitLeavesEmptyWindow()
    {
        ProgramFolderFixture fx;
        const QByteArray list = WriteListOverTableLimit(fx);
        ModalScript script;
        script.answer(vbOK);
        // Start-up shows one critical message for the over-limit list, then leaves the main window
        // visible with no active work window and no project.
        FrmMain& main = fx.start();
        QVERIFY(!ProcessEnded());
        QCOMPARE(script.messages(), QStringList{QStringLiteral("超过客户自定 PCT 文件数目限制。")});
        QCOMPARE(script.asked().first().icon, vbCritical);
        QVERIFY(main.isVisible());
        QVERIFY(main.ActiveForm == nullptr);
        QVERIFY(gvPrjFile.isEmpty());
        QVERIFY(!IsFormLoaded<FrmDocConv>());
        // A command for the missing work window does nothing.
        main.MenuProc(QStringLiteral("IDM_FILE_OPEN"));
        // The count staying at 1 shows the menu command asked nothing without a work window.
        QCOMPARE(script.asked().size(), 1);
        // Closing asks nothing, ends, and leaves the list as it was.
        main.close();
        QCOMPARE(script.asked().size(), 1);
        QVERIFY(ProcessEnded());
        QVERIFY(!IsFormLoaded<FrmMain>());
        // The file's bytes being unchanged shows shutting down did not write back a shortened
        // list.
        QCOMPARE(fx.readFile("PCTS.LST"), list);
    }

    // Over the limit, visiting the vocabulary manager writes the list back whole.
    void tableListOverLimitSurvivesTheManager()
    {
        ProgramFolderFixture fx;
        const QByteArray list = WriteListOverTableLimit(fx);
        ModalScript script;
        script.answer(vbOK);
        FrmMain& main = fx.start();
        // Going to the vocabulary manager and back to the document window must neither load a
        // table nor drop any entry from the file.
        main.MenuProc(QStringLiteral("IDM_WINDOW_PHRASEMGR"));
        main.MenuProc(QStringLiteral("IDM_WINDOW_DOCCONVERT"));
        QCOMPARE(glPCTCount, 0);
        QCOMPARE(fx.readFile("PCTS.LST"), list);
    }

    // A list naming a missing table, or holding a line that names none: the tables that do
    // load are listed and edited as always, and the list keeps the other line as it was.
    void failedTableListLoadKeepsEveryEntry_data()
    {
        // otherLine is written as the second entry after a good table; message holds %1 for the
        // program folder.
        QTest::addColumn<QByteArray>("otherLine");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing table") << QByteArray("1\tGone.pct")
                                       << QStringLiteral("有些 PCT 文件 不是合法的文件或不存在\n%1/Gone.pct  Return : -3");
        QTest::newRow("broken line") << QByteArray("not a table line")
                                     << QStringLiteral("词汇表清单 %1/PCTS.LST 中有 1 行无法读取，这些行已原样保留。");
    }
    void failedTableListLoadKeepsEveryEntry()
    {
        QFETCH(QByteArray, otherLine);
        QFETCH(QString, message);
        ProgramFolderFixture fx;
        // A.pct is a copy of Regional.pct, so exactly one table loads.
        QVERIFY(QFile::copy(fx.path("Regional.pct"), fx.path("A.pct")));
        fx.writeFile("PCTS.LST", "TEZLST 1\n1\tA.pct\n" + otherLine + "\n");
        ModalScript script;
        script.answer(vbOK);
        FrmMain& main = fx.start();
        QCOMPARE(script.messages(), QStringList{message.arg(fx.folder())});
        int32_t libraryCount = 0;
        // The library's own table count is compared with glPCTCount, so the two views of the list
        // must agree.
        _TezGetPCTNum(ghStmt, &libraryCount);
        QCOMPARE(glPCTCount, 1);
        QCOMPARE(libraryCount, glPCTCount);

        main.MenuProc(QStringLiteral("IDM_WINDOW_PHRASEMGR"));
        QCOMPARE(frmPhraseMgr().lstPCT->Rows(), 2);
        // The dialog answer is queued before the command that opens the dialog; it names the new
        // table N and confirms it.
        script.answerDialog([](QDialog& dialog) {
            dialog.findChild<QLineEdit*>(QStringLiteral("txtPCTName"))->setText(QStringLiteral("N"));
            dialog.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        });
        main.MenuProc(QStringLiteral("IDM_FILE_NEWPCT"));
        // The second dialog answer is used by the add-item command and adds one item to the new
        // table.
        script.answerDialog([](QDialog& dialog) {
            dialog.findChild<QLineEdit*>(QStringLiteral("txtFrom"))->setText(QStringLiteral("鼠标"));
            dialog.findChild<QLineEdit*>(QStringLiteral("txtTo"))->setText(QStringLiteral("滑鼠"));
            dialog.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        });
        main.MenuProc(QStringLiteral("IDM_EDIT_ADDITEM"));
        main.MenuProc(QStringLiteral("IDM_WINDOW_DOCCONVERT"));
        // Yes answers the question about saving the project at close.
        script.answer(vbYes);
        main.close();
        QVERIFY(ProcessEnded());
        QCOMPARE(script.unexpected(), 0);
        // The new table holds the item as the "to" text, a tab, then the "from" text, in UTF-8.
        QVERIFY(fx.readFile("N.pct").contains(QStringLiteral("滑鼠\t鼠标").toUtf8()));
        // The bad or missing line keeps its place, and the new table's line is appended after it.
        QCOMPARE(fx.readFile("PCTS.LST"), "TEZLST 1\n1\tA.pct\n" + otherLine + "\n1\tN.pct\n");
    }

    // A list the library cannot read at all is not taken for a bad table, and stays as it was.
    void unreadableTableListIsKeptWhole()
    {
        ProgramFolderFixture fx;
        // The text has no list header, so both its lines count as unreadable, and the message says
        // 2.
        const QByteArray list = "a list of another kind\nwith lines\n";
        fx.writeFile("PCTS.LST", list);
        ModalScript script;
        script.answer(vbOK);
        FrmMain& main = fx.start();
        QCOMPARE(script.messages(),
                 QStringList{QStringLiteral("词汇表清单 %1/PCTS.LST 中有 2 行无法读取，这些行已原样保留。").arg(fx.folder())});
        QCOMPARE(glPCTCount, 0);
        main.MenuProc(QStringLiteral("IDM_WINDOW_PHRASEMGR"));
        main.MenuProc(QStringLiteral("IDM_WINDOW_DOCCONVERT"));
        // No declines saving the project when closing.
        script.answer(vbNo);
        main.close();
        // The list gains the header line in front while both original lines are kept byte for
        // byte.
        QCOMPARE(fx.readFile("PCTS.LST"), "TEZLST 1\n" + list);
    }

    void normalStart()
    {
        ProgramFolderFixture fx;
        ModalScript script;
        // Without queued answers, any message box at a normal start would show up in asked().
        FrmMain& main = fx.start();
        QVERIFY(!ProcessEnded());
        QCOMPARE(script.asked().size(), 0);
        QCOMPARE(main.Caption(), QStringLiteral("Velmora - ") + fx.path("default.wsp"));
        QCOMPARE(gvPrjFile, fx.path("default.wsp"));
        QVERIFY(main.ActiveForm == &frmDocConv());
        QVERIFY(frmDocConv().isVisible());
        QVERIFY(main.FuncToolbarButton(QStringLiteral("DocConv"))->isChecked());
        QCOMPARE(main.StatusPanel1->text(), QStringLiteral("Word转换"));
        QVERIFY(glPCTCount > 0);
        int32_t libraryCount = 0;
        _TezGetPCTNum(ghStmt, &libraryCount);
        QCOMPARE(glPCTCount, libraryCount);
        // A normal start keeps no unreadable list lines and leaves every loaded table's status at
        // 0.
        QCOMPARE(KeptListLineCount(), 0);
        for (int i = 0; i < glPCTCount; ++i)
            QCOMPARE(glPCTStatus[i], 0);
        QCOMPARE(gsLogFile, fx.path("tezdesk.LOG"));
        QCOMPARE(gsErrFile, fx.path("tezdesk.ERR"));
        // The main window's timer runs from start-up with an interval of at most 30 000 ms.
        QVERIFY(main.Timer1->isActive());
        QVERIFY(main.Timer1->interval() <= 30000);
        // The output settings window is loaded at start but stays hidden.
        QVERIFY(IsFormLoaded<FrmOutputSetting>());
        QVERIFY(!frmOutputSetting().isVisible());
    }

    // A listed table with a line that is no item: start-up says so (the library counts the
    // line) and goes on; the table loads with its other items.
    void tableWithUnreadableLineIsToldAtStart()
    {
        ProgramFolderFixture fx;
        // Own.pct has one line between its two items that is no item; the library counts it and
        // loads the two items.
        fx.writeFile("Own.pct", QStringLiteral("TEZPCT 1\n1\t滑鼠\t鼠标\nthis line is no item\n1\t軟體\t软件\n").toUtf8());
        fx.writeFile("PCTS.LST", "TEZLST 1\n1\tRegional.pct\n1\tOwn.pct\n");
        ModalScript script;
        script.answer(vbOK);
        fx.start();
        QVERIFY(!ProcessEnded());
        QCOMPARE(script.unexpected(), 0);
        QCOMPARE(script.messages(),
                 QStringList{QStringLiteral("词汇表 %1 中有 1 行无法读取，这些行将原样保留。").arg(fx.path("Own.pct"))});
        // This message is an exclamation, not a critical one, and start-up goes on with both
        // listed tables loaded.
        QCOMPARE(script.asked().first().icon, vbExclamation);
        QCOMPARE(script.asked().first().title, QStringLiteral("Velmora"));
        QCOMPARE(glPCTCount, 2);
        QVERIFY(frmDocConv().isVisible());
    }

    void oversizedLogsAreTrimmed_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("kept");
        // The run log's limit is 200 KB and the error log's 100 KB; a file of exactly the limit is
        // kept, one byte over no longer exists after start-up.
        QTest::newRow("run log over 200 KB") << "tezdesk.LOG" << 200 * 1024 + 1 << false;
        QTest::newRow("run log at 200 KB") << "tezdesk.LOG" << 200 * 1024 << true;
        QTest::newRow("error log over 100 KB") << "tezdesk.ERR" << 100 * 1024 + 1 << false;
        QTest::newRow("error log at 100 KB") << "tezdesk.ERR" << 100 * 1024 << true;
    }
    void oversizedLogsAreTrimmed()
    {
        QFETCH(QString, name);
        QFETCH(int, size);
        QFETCH(bool, kept);
        ProgramFolderFixture fx;
        // The log is filled with 'x' bytes up to the row's size before the start.
        fx.writeFile(name, QByteArray(size, 'x'));
        ModalScript script;
        fx.start();
        QCOMPARE(QFileInfo::exists(fx.path(name)), kept);
    }

    void defaultProjectIsRead()
    {
        ProgramFolderFixture fx;
        // The project is written in the system code page; its output-setting record gives "False"
        // and the folder "/elsewhere", and the test expects auto-naming checked and that folder
        // taken.
        const QString project = QStringLiteral(
            "\"Header\",0,-1,-1,-1,-1,-1\r\n\"OutputSetting\",\"False\",\"/elsewhere\"\r\n"
            "\"DocConvOption\",-1,-1\r\n\"XlsConvOption\",-1,-1\r\n\"PptConvOption\",-1,-1\r\n"
            "\"HtmlConvOption\",-1,-1,\"htm;html\"\r\n\"SpecConvOption\",-1,-1,-1\r\n\"-\",9\r\n0,\"-\",\"-\",99\r\n");
        fx.writeFile("default.wsp", ToSystemCodePage(project));
        ModalScript script;
        fx.start();
        QCOMPARE(script.asked().size(), 0);
        // A project read without questions leaves the output settings marked as set.
        QVERIFY(gbOutputSettingOK);
        QVERIFY(frmOutputSetting().opAutoName->isChecked());
        QCOMPARE(frmOutputSetting().strDir, QStringLiteral("/elsewhere"));
    }

    void shutDownQuestions_data()
    {
        // changedText marks the instant conversion's text as changed before closing; answers are
        // given to the questions in order; ends and projectWritten are what the close must bring
        // about.
        QTest::addColumn<bool>("changedText");
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<bool>("ends");
        QTest::addColumn<bool>("projectWritten");
        QTest::newRow("no changes, save") << false << QList<int>{vbYes} << true << true;
        // The fixture starts without default.wsp on disk, so it exists afterwards only when Yes
        // saved it.
        QTest::newRow("no changes, do not save") << false << QList<int>{vbNo} << true << false;
        // Cancel on the changed-text question stops the close: the program runs on and the text
        // stays marked as changed.
        QTest::newRow("changed text, cancel") << true << QList<int>{vbCancel} << false << false;
        // No to the changed-text question still leads to the project question, answered Yes.
        QTest::newRow("changed text, no, then save") << true << QList<int>{vbNo, vbYes} << true << true;
    }
    void shutDownQuestions()
    {
        QFETCH(bool, changedText);
        QFETCH(QList<int>, answers);
        QFETCH(bool, ends);
        QFETCH(bool, projectWritten);
        ProgramFolderFixture fx;
        ModalScript script;
        FrmMain& main = fx.start();
        if (changedText)
            frmOnlineConv().bFileChanged = true;
        for (int a : answers)
            script.answer(a);
        main.close();
        QCOMPARE(ProcessEnded(), ends);
        QCOMPARE(IsFormLoaded<FrmMain>(), !ends);
        QCOMPARE(QFileInfo::exists(fx.path("default.wsp")), projectWritten);
        // Exactly one question is asked per queued answer, and none goes unanswered.
        QCOMPARE(script.asked().size(), answers.size());
        QCOMPARE(script.unexpected(), 0);
        // When the close ends, the last question is always the yes/no question about saving the
        // project to default.wsp.
        const modal::Request& last = script.asked().last();
        if (ends) {
            QCOMPARE(last.text, QStringLiteral("是否要将当前转换内容存入专案档 - ") + fx.path("default.wsp") + "?");
            QCOMPARE(last.buttons, vbYesNo);
            QCOMPARE(last.icon, vbQuestion);
            QCOMPARE(last.title, QStringLiteral("Velmora"));
        }
        if (changedText) {
            const modal::Request& first = script.asked().first();
            QCOMPARE(first.text, QStringLiteral("立即转换内容已被更改，您要保存吗？"));
            QCOMPARE(first.title, QStringLiteral("立即转换"));
            QCOMPARE(first.buttons, vbYesNoCancel);
            if (!ends)
                QVERIFY(frmOnlineConv().bFileChanged);
        }
    }
};

// The test class is registered with the shared test main, and the moc output for its Q_OBJECT is
// included below.
TEZ_REGISTER_TEST(StartUpTest)
#include "test_startup.moc"
