// The main window: its menus and toolbar, command routing, window switching, the project
// commands, the timer, About and help.
#include "common/ProgramFolderFixture.h"
#include "common/TestMain.h"

#include "batch/frmDocConv.h"
#include "batch/frmOutputSetting.h"
#include "batch/frmXlsConv.h"
#include "core/EndProcess.h"
#include "core/Globals.h"
#include "core/Help.h"
#include "core/SchedulerTick.h"
#include "core/WorkWindow.h"
#include "core/dlgAbout.h"
#include "core/frmMain.h"
#include "database/frmDBConv.h"
#include "instant/dlgSearchText.h"
#include "instant/frmOnlineConv.h"
#include "platform/FlexGrid.h"
#include "platform/ModalScript.h"
#include "platform/MousePointer.h"
#include "platform/MsgBox.h"
#include "vocabulary/frmPhraseMgr.h"

#include <QAction>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QLineEdit>
#include <QDesktopServices>
#include <QUrl>

#include <optional>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>

namespace {
// Counts the rows below the header row: a grid whose Rows() is 3 holds 2 data rows.
int DataRows(FlexGrid* grid) { return grid->Rows() - 1; }

// Receives the files the desktop is asked to open (stands for a registered browser).
class OpenedFiles : public QObject {
    Q_OBJECT
public:
    // Makes this object the handler for file URLs, so QDesktopServices::openUrl on a local path
    // calls open() here instead of starting a program. The registration lasts until the destructor
    // removes it.
    OpenedFiles() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    // Removing the handler again means a later slot, or the row without a browser, finds no
    // handler registered.
    ~OpenedFiles() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    // Local paths handed to the handler, in the order they arrived.
    QStringList files;
public slots:
    // Qt calls this slot by the name given to setUrlHandler, so the two spellings must stay the
    // same. The URL is turned back into a local path before it is stored.
    void open(const QUrl& url) { files << url.toLocalFile(); }
};
} // namespace

// Each slot builds its own main window. Most slots start it through ProgramFolderFixture and queue
// answers on a ModalScript, which answers modal questions in order and records each one. Checks on
// asked(), pending() and unexpected() then show which questions came up.
class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Each row names a menu action by object name and gives the caption, shortcut, visibility and
    // check state it has as designed. An empty shortcut string gives an empty QKeySequence,
    // meaning the action has no shortcut.
    void menuItems_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("shortcut");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<bool>("checked");
        QTest::newRow("open") << "IDM_FILE_OPEN" << "添加文件(&O)..." << "Ctrl+O" << true << false;
        QTest::newRow("new project") << "IDM_FILE_NEWPRJ" << "新建专案(&F)..." << "Ctrl+F" << true << false;
        QTest::newRow("save project") << "IDM_FILE_SAVEPRJ" << "保存专案(&Z)" << "Ctrl+Z" << true << false;
        QTest::newRow("run") << "IDM_FILE_RUN" << "运行(&R)" << "Ctrl+R" << true << false;
        QTest::newRow("delete") << "IDM_EDIT_DELETE" << "删除" << "Del" << true << false;
        QTest::newRow("copy unicode") << "IDM_EDIT_COPYUNICODE" << "复制 UNICODE (&U)" << "" << true << false;
        QTest::newRow("font map") << "IDM_OPTION_FONTMAP" << "字型对映(&F)..." << "" << false << false;
        QTest::newRow("word window") << "IDM_WINDOW_DOCCONVERT" << "Word转换(&D)" << "" << true << true;
        QTest::newRow("powerpoint window") << "IDM_WINDOW_PPTCONVERT" << "PowerPointl转换" << "" << true << false;
        QTest::newRow("about") << "IDM_HELP_ABOUT" << "关于Velmora(&A)..." << "" << true << false;
        QTest::newRow("table context") << "IDM_PCT_RIGHTMOUSE_DEACTIVE" << "不使用" << "" << true << false;
    }
    void menuItems()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, shortcut);
        QFETCH(bool, visible);
        QFETCH(bool, checked);
        FrmMain main; // the window as designed, before any work window sets its menus
        // Menu() looks the action up by object name, and the comparisons below dereference the
        // result, so every row must name an action that exists.
        QAction* item = main.Menu(name);
        QCOMPARE(item->text(), caption);
        // The shortcut is compared as a QKeySequence, not as text, so "Ctrl+O" matches however the
        // action stores its key.
        QCOMPARE(item->shortcut(), QKeySequence(shortcut));
        QCOMPARE(item->isVisible(), visible);
        QCOMPARE(item->isChecked(), checked);
    }

    // Lists the File menu's object names in menu order, separators included, and compares them
    // exactly.
    void menuLayout()
    {
        FrmMain main;
        // The names are kept exactly as the menu spells them, because the comparison is exact and
        // depends on order.
        const QStringList file = {"IDM_FILE_OPEN", "IDM_FILE_NEWPCT", "IDM_FILE_SAVEAS", "IDM_FILE_SAVEPCT",
                                  "IDM_FILE_SEPERATOR_2", "IDM_FILE_ITEMINSERT", "IDM_FILE_SEPERATOR",
                                  "IDM_FILE_NEWPRJ", "IDM_FILE_OPENPRJ", "IDM_FILE_SAVEPRJ", "IDM_FILE_SAVEASPRJ",
                                  "IDM_FILE_SEPERATOR_3", "IDM_FILE_RUN", "IDM_FILE_L2R", "IDM_FILE_R2L",
                                  "IDM_FEIL_SEPERATOR2", "IDM_FILE_EXIT"};
        QStringList actual;
        for (QAction* a : main.Menu("IDM_FILE")->menu()->actions())
            actual << a->objectName();
        QCOMPARE(actual, file);
        // A named entry in the list can be a separator rather than a command.
        QVERIFY(main.Menu("IDM_FILE_SEPERATOR")->isSeparator());
        QVERIFY(main.PopupMenu("IDM_ITEM_RIGHTMOUSE"));
        // Menu lookup is case-sensitive: the lowercase form of an existing name is not found.
        QVERIFY(!main.HasMenu("idm_file_open"));
    }

    // The function toolbar holds ten checkable buttons, and at most one of them is pressed at a
    // time.
    void functionToolbar()
    {
        FrmMain main;
        const QStringList keys = {"DocConv", "XlsConv", "PptConv", "HtmlConv", "PathConv",
                                  "DBConv", "SpecConv", "OnlineConv", "PhraseMgr", "Schedule"};
        const QStringList captions = {"Word转换", "Excel转换", "Power．转换", "HTML转换", "路径转换",
                                      "数据库转换", "文件转换", "立即转换", "词汇管理", "排程设置"};
        // The toolbar's actions come back in toolbar order, and the two lists are matched to them
        // by position.
        const QList<QAction*> buttons = main.FuncToolbar->actions();
        QCOMPARE(buttons.size(), 10);
        for (int i = 0; i < 10; ++i) {
            QCOMPARE(buttons[i]->objectName(), keys[i]);
            QCOMPARE(buttons[i]->text(), captions[i]);
            QVERIFY(buttons[i]->isCheckable());
        }
        QCOMPARE(main.FuncToolbarButton("SpecConv")->toolTip(),
                 QStringLiteral(".txt文件:Big5,GB,繁体Unicode,简体Unicode之互相转换"));
        // Pressing DBConv after HtmlConv releases HtmlConv, so the buttons act as one exclusive
        // group.
        main.FuncToolbarButton("HtmlConv")->setChecked(true);
        main.FuncToolbarButton("DBConv")->setChecked(true);
        QVERIFY(!main.FuncToolbarButton("HtmlConv")->isChecked()); // one pressed at a time
    }

    // The window menu and the function toolbar both switch the current work window, and each
    // switch updates the other control, the visible window and the status panel.
    void menuAndToolbarSwitchWindows()
    {
        ProgramFolderFixture fx;
        ModalScript script;
        FrmMain& main = fx.start();
        // After start the Word window is the current one. Switching to the Excel window hides the
        // Word window and presses the matching toolbar button.
        main.Menu("IDM_WINDOW_XLSCONVERT")->trigger();
        QCOMPARE(main.ActiveForm->formName(), QStringLiteral("frmXlsConv"));
        QVERIFY(main.FuncToolbarButton("XlsConv")->isChecked());
        QVERIFY(!frmDocConv().isVisible());
        QVERIFY(frmXlsConv().isVisible());
        // The status panel shows the caption of the window that is now current.
        QCOMPARE(main.StatusPanel1->text(), QStringLiteral("Excel转换"));
        // Triggering a toolbar button switches windows just as the menu does, and moves the menu's
        // check mark from the Excel entry to the schedule entry.
        main.FuncToolbarButton("Schedule")->trigger();
        QCOMPARE(main.ActiveForm->formName(), QStringLiteral("frmSchedule"));
        QVERIFY(main.Menu("IDM_WINDOW_SCHEDULE")->isChecked());
        QVERIFY(!main.Menu("IDM_WINDOW_XLSCONVERT")->isChecked());
        // The current window fills the client area.
        main.resize(1000, 700);
        // After the main window is resized, the current window's geometry equals the client area's
        // rect.
        QCOMPARE(main.ActiveForm->geometry(), main.frmClient->rect());
        // None of these switches raises a modal question.
        QCOMPARE(script.asked().size(), 0);
    }

    // Both windows whose list toolbars have a DELETE button.
    void listToolbarDeletesSelectedRows_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("Word window") << "IDM_WINDOW_DOCCONVERT";
        QTest::newRow("database window") << "IDM_WINDOW_DBCONVERT";
    }
    void listToolbarDeletesSelectedRows()
    {
        QFETCH(QString, command);
        ProgramFolderFixture fx;
        ModalScript script;
        FrmMain& main = fx.start();
        // MenuProc takes the command's object name as a string and follows the same path as a menu
        // click.
        main.MenuProc(command);
        const bool database = command == QLatin1String("IDM_WINDOW_DBCONVERT");
        FlexGrid* grid = database ? frmDBConv().lstTables : frmDocConv().lstDoc;
        // AddItem splits the text at tabs, so columns 0 and 1 stay empty and column 2 holds the
        // first path ("/a", then "/c").
        grid->AddItem("\t\t/a\t/b");
        grid->AddItem("\t\t/c\t/d");
        // With one fixed row, row 0 is the header and the two items become rows 1 and 2.
        grid->setFixedRows(1);
        // Setting Row and RowSel both to 1 selects only the first item.
        grid->setRow(1);
        grid->setRowSel(1);
        main.ActiveForm->ShowMenu(); // the row commands follow the rows
        QAction* deleteButton = database ? frmDBConv().ToolbarButton("DELETE") : frmDocConv().ToolbarButton("DELETE");
        QVERIFY(deleteButton->isEnabled());
        // Only the selected row is deleted. The former second row moves up to row 1, which its
        // first path "/c" shows.
        deleteButton->trigger();
        QCOMPARE(DataRows(grid), 1);
        QCOMPARE(grid->TextMatrix(1, 2), QStringLiteral("/c"));
        QCOMPARE(script.asked().size(), 0);
    }

    // Choosing the window that is already current still runs the steps for leaving the old window
    // and showing the new one. Each step leaves a trace that the checks below look for.
    void switchingToTheCurrentWindowLeavesAndShowsAgain()
    {
        ProgramFolderFixture fx;
        ModalScript script;
        FrmMain& main = fx.start();
        frmPhraseMgr(); // the manager was opened once: every switch writes the table list back
        // Loading the instant window lets its exit step run during the switch.
        frmOnlineConv();
        LoadForm<dlgSearchText>(); // the instant window's find dialog is open
        // The list file is deleted so that its reappearance proves the phrase manager wrote it
        // back.
        QFile::remove(fx.path("PCTS.LST"));
        // A placeholder status text whose replacement shows that ShowMenu ran.
        main.StatusPanel1->setText(QStringLiteral("x"));
        main.MenuProc(QStringLiteral("IDM_WINDOW_DOCCONVERT"));
        QCOMPARE(main.ActiveForm->formName(), QStringLiteral("frmDocConv"));
        QCOMPARE(main.StatusPanel1->text(), QStringLiteral("Word转换")); // ShowMenu ran
        QVERIFY(QFileInfo::exists(fx.path("PCTS.LST")));                // ExitPhraseMgr ran
        QVERIFY(!IsFormLoaded<dlgSearchText>());                         // ExitOnlineConv ran
        QVERIFY(frmDocConv().isVisible());
    }

    // Commands the program does not handle: lowercase spellings of real commands (routing is
    // case-sensitive), an edit command the Word window does not take, and the empty string.
    void commandsNobodyKnowsDoNothing_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("wrong case copy") << "idm_edit_copy";
        QTest::newRow("wrong case exit") << "idm_file_exit";
        QTest::newRow("wrong case window") << "idm_window_xlsconvert";
        QTest::newRow("undo in the Word window") << "IDM_EDIT_UNDO";
        QTest::newRow("empty") << "";
    }
    void commandsNobodyKnowsDoNothing()
    {
        QFETCH(QString, command);
        ProgramFolderFixture fx;
        ModalScript script;
        FrmMain& main = fx.start();
        // One list row is added so that a command wrongly routed to delete or to a new project
        // would change the row count.
        frmDocConv().lstDoc->AddItem(QStringLiteral("\t\t/in.txt\t/out.txt"));
        main.MenuProc(command);
        // A lowercase exit command must neither unload the main window nor end the process.
        QVERIFY(IsFormLoaded<FrmMain>());
        QVERIFY(!ProcessEnded());
        QCOMPARE(main.ActiveForm->formName(), QStringLiteral("frmDocConv"));
        QCOMPARE(DataRows(frmDocConv().lstDoc), 1);
        QCOMPARE(script.asked().size(), 0);
    }

    void newProject_data()
    {
        QTest::addColumn<QString>("chosen");       // "" cancels the dialog
        QTest::addColumn<bool>("exists");
        QTest::addColumn<int>("overwriteAnswer");
        QTest::addColumn<QString>("expectedPath"); // "" keeps the old one
        // Rows: the dialog cancelled; an existing file with the overwrite question answered No,
        // then Yes; and a new name typed without an extension, which gets ".wsp" appended.
        QTest::newRow("cancelled") << "" << false << 0 << "";
        QTest::newRow("existing, refused") << "old.wsp" << true << vbNo << "";
        QTest::newRow("existing, accepted") << "old.wsp" << true << vbYes << "old.wsp";
        QTest::newRow("new name without extension") << "fresh" << false << 0 << "fresh.wsp";
    }
    // The command asks, in order, whether to save the current project, which file to use, and
    // (only for an existing file) whether to overwrite it. The queued answers follow that order.
    void newProject()
    {
        QFETCH(QString, chosen);
        QFETCH(bool, exists);
        QFETCH(int, overwriteAnswer);
        QFETCH(QString, expectedPath);
        ProgramFolderFixture fx;
        // The existing file gets known content, so the end of the slot can show that it was never
        // written.
        if (exists)
            fx.writeFile(chosen, "keep");
        ModalScript script;
        FrmMain& main = fx.start();
        // One list row, which a new project is expected to clear.
        frmDocConv().lstDoc->AddItem(QStringLiteral("\t\t/in.txt\t/out.txt"));
        const QString before = gvPrjFile;
        script.answer(vbNo); // do not save the current project
        // An empty QString answers the file dialog as if it were cancelled.
        script.answerFile(chosen.isEmpty() ? QString() : fx.path(chosen));
        if (exists)
            script.answer(overwriteAnswer);
        main.MenuProc(QStringLiteral("IDM_FILE_NEWPRJ"));
        // pending() is 0 when every queued answer was used; unexpected() is 0 when no question
        // arrived without an answer.
        QCOMPARE(script.pending(), 0);
        QCOMPARE(script.unexpected(), 0);
        // Entry 1 is the file dialog, because entry 0 is the question about saving the current
        // project.
        QCOMPARE(script.asked()[1].title, QStringLiteral("请输入新的专案档名称。"));
        QCOMPARE(script.asked()[1].kind, modal::Kind::SaveFile);
        if (exists)
            QCOMPARE(script.asked()[2].text, QStringLiteral("已存在，您确定吗？ - ") + fx.path(chosen));
        // When nothing is accepted, the project name and the Word list stay as they were.
        if (expectedPath.isEmpty()) {
            QCOMPARE(gvPrjFile, before);
            QCOMPARE(DataRows(frmDocConv().lstDoc), 1);
        } else {
            QCOMPARE(gvPrjFile, fx.path(expectedPath));
            // The window caption follows the new project path.
            QCOMPARE(main.Caption(), QStringLiteral("Velmora - ") + fx.path(expectedPath));
            // A new project empties the lists of both the Word window and the Excel window.
            QCOMPARE(DataRows(frmDocConv().lstDoc), 0);
            QCOMPARE(DataRows(frmXlsConv().lstXls), 0);
        }
        if (exists)
            QCOMPARE(fx.readFile(chosen), QByteArray("keep")); // nothing is written here
    }

    // Save As asks only for a file name, with no question about the old project. A later Save
    // writes to that name without asking anything.
    void saveAsWritesTheChosenFile()
    {
        ProgramFolderFixture fx;
        ModalScript script;
        FrmMain& main = fx.start();
        script.answerFile(fx.path("mine.wpp"));
        main.MenuProc(QStringLiteral("IDM_FILE_SAVEASPRJ"));
        QCOMPARE(script.asked().size(), 1); // no question about the old project
        QCOMPARE(gvPrjFile, fx.path("mine.wpp"));
        // A written project begins with the quoted Header record.
        QVERIFY(fx.readFile("mine.wpp").startsWith("\"Header\","));
        // Saving under the chosen name creates no default.wsp in the program folder.
        QVERIFY(!QFileInfo::exists(fx.path("default.wsp")));
        main.MenuProc(QStringLiteral("IDM_FILE_SAVEPRJ"));
        // The count stays 1, so Save under a known name raises no dialog.
        QCOMPARE(script.asked().size(), 1);
    }

    // The option saved in the project (index 3) is changed to 0 and then restored by reopening the
    // project. A placeholder status text shows that the menus were set up again.
    void openProjectReadsItAndShowsTheMenusAgain()
    {
        ProgramFolderFixture fx;
        ModalScript script;
        FrmMain& main = fx.start();
        frmDocConv().cbCodeConv->setCurrentIndex(3);
        script.answerFile(fx.path("a.wsp"));
        main.MenuProc(QStringLiteral("IDM_FILE_SAVEASPRJ"));
        frmDocConv().cbCodeConv->setCurrentIndex(0);
        main.StatusPanel1->setText(QStringLiteral("x"));
        // answer() returns the script, so calls chain: vbNo for the save question, then the file
        // to open.
        script.answer(vbNo).answerFile(fx.path("a.wsp"));
        main.MenuProc(QStringLiteral("IDM_FILE_OPENPRJ"));
        // The last question is the open dialog, identified by its title.
        QCOMPARE(script.asked().last().title, QStringLiteral("请选择转换专案档名称。"));
        QCOMPARE(frmDocConv().cbCodeConv->currentIndex(), 3);
        QCOMPARE(main.StatusPanel1->text(), QStringLiteral("Word转换"));
        QCOMPARE(main.Caption(), QStringLiteral("Velmora - ") + fx.path("a.wsp"));
    }

    // A file that is no project, opened from the menu: the user is told (or the error log
    // records an unreadable file), the project that was current stays current with its work
    // as it was, and neither file is written, then or at the next save.
    void openingABrokenProjectKeepsTheCurrentOne_data()
    {
        QTest::addColumn<QByteArray>("broken");
        QTest::addColumn<bool>("folder"); // the name is a folder, which cannot be read
        // A complete set of option records as the program writes them, with /theirs as the output
        // folder. The unknown record after them must still get the whole file rejected, so none of
        // these options may be applied.
        const QByteArray options = "\"Header\",0,0,-1,-1,-1,-1\r\n\"OutputSetting\",\"False\",\"/theirs\"\r\n"
                                   "\"DocConvOption\",1,0\r\n\"XlsConvOption\",-1,-1\r\n\"PptConvOption\",-1,-1\r\n"
                                   "\"HtmlConvOption\",-1,-1,\"xhtml\"\r\n\"SpecConvOption\",-1,-1,-1\r\n";
        QTest::newRow("an unknown line after the options") << options + "\"FOO\",\"x\"\r\n" << false;
        QTest::newRow("no project at all") << QByteArray("hello\r\n") << false;
        QTest::newRow("a folder") << QByteArray() << true;
    }
    // First saves mine.wpp with known state: output folder /mine, option 3 and one list row. It
    // then opens the broken file and checks that all of that state survives.
    void openingABrokenProjectKeepsTheCurrentOne()
    {
        QFETCH(QByteArray, broken);
        QFETCH(bool, folder);
        ProgramFolderFixture fx;
        ModalScript script;
        FrmMain& main = fx.start();
        // Both the text box and strDir are set, because both are compared after the failed open.
        frmOutputSetting().txtDir->setText(QStringLiteral("/mine"));
        frmOutputSetting().strDir = QStringLiteral("/mine");
        frmDocConv().cbCodeConv->setCurrentIndex(3);
        // The row refers to an input file that really exists.
        fx.writeFile("a.txt", "x");
        frmDocConv().lstDoc->AddItem(QStringLiteral("\t\t") + fx.path("a.txt") + QStringLiteral("\t/out/a.txt"));
        script.answerFile(fx.path("mine.wpp"));
        main.MenuProc(QStringLiteral("IDM_FILE_SAVEASPRJ"));
        // The saved bytes and the caption are kept for comparison after the failed open.
        const QByteArray mine = fx.readFile("mine.wpp");
        const QString caption = main.Caption();
        const QString brokenPath = fx.path("broken.wpp");
        // In the folder row the path exists but cannot be read as a file.
        if (folder)
            QDir().mkpath(brokenPath);
        else
            fx.writeFile("broken.wpp", broken);
        // The modification time also catches a rewrite that produces the same bytes.
        const QDateTime mineWritten = QFileInfo(fx.path("mine.wpp")).lastModified();

        // vbNo answers the save question. vbOK is queued only for a file, because the folder row
        // shows no message box.
        script.answer(vbNo).answerFile(brokenPath);
        if (!folder)
            script.answer(vbOK);
        main.MenuProc(QStringLiteral("IDM_FILE_OPENPRJ"));
        QCOMPARE(script.unexpected(), 0);
        if (!folder)
            QCOMPARE(script.messages().last(), QStringLiteral("专案档格式错误 - ") + brokenPath);
        QCOMPARE(gvPrjFile, fx.path("mine.wpp"));
        QCOMPARE(main.Caption(), caption);
        QCOMPARE(frmOutputSetting().txtDir->text(), QStringLiteral("/mine"));
        QCOMPARE(frmOutputSetting().strDir, QStringLiteral("/mine"));
        QCOMPARE(frmDocConv().cbCodeConv->currentIndex(), 3);
        // Rows() of 2 means the header plus the one row added above.
        QCOMPARE(frmDocConv().lstDoc->Rows(), 2);
        QCOMPARE(fx.readFile("mine.wpp"), mine);
        QCOMPARE(QFileInfo(fx.path("mine.wpp")).lastModified(), mineWritten);
        if (!folder)
            QCOMPARE(fx.readFile("broken.wpp"), broken);

        // The next Save goes to mine.wpp, not to broken.wpp, and writes the current /mine output
        // folder.
        main.MenuProc(QStringLiteral("IDM_FILE_SAVEPRJ"));
        if (!folder)
            QCOMPARE(fx.readFile("broken.wpp"), broken);
        QVERIFY(fx.readFile("mine.wpp").contains("\"OutputSetting\",\"True\",\"/mine\""));
    }

    // A timer tick disables the window while it checks schedules, then re-enables it, keeps the
    // timer running and restores the mouse pointer.
    void timerTickGivesEverythingBack()
    {
        ProgramFolderFixture fx;
        ModalScript script;
        FrmMain& main = fx.start();
        QVERIFY(main.Timer1->isActive());
        QList<bool> enabledDuringCheck;
        // The hook returns an assignable function, and the lambda records whether the window was
        // enabled each time the due check runs. Exactly one call, made while the window is
        // disabled, is expected.
        ScheduleDueCheckHook() = [&](const QString&, const QString&) { enabledDuringCheck << main.isEnabled(); };
        // The handler is called directly rather than by waiting for the timer.
        main.Timer1_Timer();
        QCOMPARE(enabledDuringCheck, QList<bool>{false});
        QVERIFY(main.isEnabled());
        QVERIFY(main.Timer1->isActive());
        QCOMPARE(MousePointer(), vbDefault);
    }

    void aboutShowsTheProgramTitle()
    {
        ProgramFolderFixture fx;
        ModalScript script;
        FrmMain& main = fx.start();
        QString title;
        QString caption;
        // The callback runs once the About dialog is shown. It reads the caption and the title
        // label, then clicks OK so the modal loop returns.
        script.answerDialog([&](QDialog& dialog) {
            caption = dialog.windowTitle();
            title = dialog.findChild<QLabel*>(QStringLiteral("lblTitle"))->text();
            static_cast<DlgAbout&>(dialog).cmdOK->click();
        });
        main.MenuProc(QStringLiteral("IDM_HELP_ABOUT"));
        QCOMPARE(caption, QStringLiteral("关于 Velmora"));
        QCOMPARE(title, QStringLiteral("Velmora"));
        // Closing the dialog also unloads its form.
        QVERIFY(!IsFormLoaded<DlgAbout>());
    }

    void helpPageLiesInTheProgramFolder()
    {
        ProgramFolderFixture fx;
        // The help page is looked up in the fixture's program folder, where an HTML file is
        // present.
        QCOMPARE(HelpFilePath(), fx.path("tezhelp.html"));
        QVERIFY(fx.readFile("tezhelp.html").contains("<html"));
    }

    // Help goes to the browser; without one (the offscreen platform opens nothing) a
    // message names the help file.
    void helpWithoutABrowserNamesTheFile_data()
    {
        QTest::addColumn<bool>("browser");
        QTest::addColumn<QString>("message");
        QTest::newRow("browser") << true << QString();
        // %1 is replaced with the help file's path before the comparison.
        QTest::newRow("no browser") << false << QStringLiteral("没有可以显示帮助的浏览器。帮助文件在：\n%1\n可以用任何网页浏览器打开它。");
    }
    void helpWithoutABrowserNamesTheFile()
    {
        QFETCH(bool, browser);
        QFETCH(QString, message);
        ProgramFolderFixture fx;
        ModalScript script;
        FrmMain& main = fx.start();
        const QString path = HelpFilePath();
        std::optional<OpenedFiles> opened;
        if (browser)
            opened.emplace();
        // vbOK is queued for the message box. In the browser row no message comes and the answer
        // stays unused.
        script.answer(vbOK);
        main.MenuProc(QStringLiteral("IDM_HELP_HELP"));
        if (message.isEmpty()) {
            QCOMPARE(script.messages(), QStringList());
            // The handler received the help path exactly once.
            QCOMPARE(opened->files, QStringList{path});
            return;
        }
        QCOMPARE(script.messages(), QStringList{message.arg(path)});
        // The message box is titled with the main window's caption.
        QCOMPARE(script.asked().first().title, main.Caption());
    }
};

TEZ_REGISTER_TEST(MainWindowTest)
#include "test_main_window.moc"
