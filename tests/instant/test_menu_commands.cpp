// The window's command strings, undo, the main window's menu and toolbar state, the
// vocabulary optimisations and the main window's shortcuts.
#include "InstantTestSupport.h"
#include "common/TestMain.h"

#include "core/Err.h"
#include "core/Globals.h"
#include "instant/CommandSteps.h"
#include "platform/ModalScript.h"
#include "platform/MousePointer.h"
#include "platform/MsgBox.h"
#include <QApplication>
#include <QSignalSpy>

#include <stdexcept>

// Each test drives w(), the window under test, by passing command strings to MenuProc, then reads
// back its Traditional box (edtB5), its Simplified box (edtGB), the text kept in strUndo, and the
// state of its menu items and toolbar buttons.
class TestMenuCommands : public InstantTestBase {
    Q_OBJECT

private slots:
    // Both values of strSide run the same checks, so clearing all text and undoing it must not
    // depend on which side is set.
    void clearAllUndoUndo_data()
    {
        QTest::addColumn<QString>("side");
        QTest::newRow("Traditional side") << QStringLiteral("B5");
        QTest::newRow("Simplified side") << QStringLiteral("GB");
    }

    // Typing 软件 into the Simplified box also fills the Traditional box with 軟件. Clearing all
    // empties both boxes, and the first undo brings both texts back. The second undo empties them
    // again, so an undo of the clear can itself be undone.
    void clearAllUndoUndo()
    {
        QFETCH(QString, side);
        Type(w().edtGB, QStringLiteral("软件"));
        w().strSide = side;
        w().MenuProc(QStringLiteral("IDM_EDIT_DELETEALL"));
        QCOMPARE(w().edtB5->toPlainText(), QString());
        QCOMPARE(w().edtGB->toPlainText(), QString());
        w().MenuProc(QStringLiteral("IDM_EDIT_UNDO"));
        QCOMPARE(w().edtB5->toPlainText(), QStringLiteral("軟件"));
        QCOMPARE(w().edtGB->toPlainText(), QStringLiteral("软件"));
        w().MenuProc(QStringLiteral("IDM_EDIT_UNDO"));
        QCOMPARE(w().edtB5->toPlainText(), QString());
        QCOMPARE(w().edtGB->toPlainText(), QString());
    }

    // Select(edtGB, 1, 1) covers 发, so inserting 件 gives 头件 and the Traditional box shows 頭件. Undo
    // must then restore 头发 from the box's own undo stack, and the Traditional box follows with 頭髮.
    // strUndo stays "kept", which shows that the window's saved text was neither used nor cleared.
    void undoAfterTypingUsesTheBoxUndo()
    {
        Type(w().edtGB, QStringLiteral("头发"));
        w().strUndo = QStringLiteral("kept");
        Select(w().edtGB, 1, 1);
        w().edtGB->insertPlainText(QStringLiteral("件"));
        QCOMPARE(w().edtB5->toPlainText(), QStringLiteral("頭件"));
        w().MenuProc(QStringLiteral("IDM_EDIT_UNDO"));
        QCOMPARE(w().edtGB->toPlainText(), QStringLiteral("头发"));
        QCOMPARE(w().edtB5->toPlainText(), QStringLiteral("頭髮"));
        QCOMPARE(w().strUndo, QStringLiteral("kept"));
    }

    // Each menu item is paired with the key of its toolbar button. Replace has no button, and its
    // empty key makes the test skip the button checks.
    void textCommandsFollowTheTraditionalBox_data()
    {
        QTest::addColumn<QString>("menuItem");
        QTest::addColumn<QString>("button");
        QTest::newRow("Save as") << QStringLiteral("IDM_FILE_SAVEAS") << QStringLiteral("SAVEAS");
        QTest::newRow("Traditional optimisation") << QStringLiteral("IDM_FILE_L2R") << QStringLiteral("REVERSECONVERT");
        QTest::newRow("Simplified optimisation") << QStringLiteral("IDM_FILE_R2L") << QStringLiteral("PHRASECONVERT");
        QTest::newRow("Find") << QStringLiteral("IDM_EDIT_SEARCH") << QStringLiteral("SEARCH");
        QTest::newRow("Replace") << QStringLiteral("IDM_EDIT_REPLACE") << QString();
        QTest::newRow("Select all") << QStringLiteral("IDM_EDIT_SELECTALL") << QStringLiteral("SELECTALL");
        QTest::newRow("Clear all") << QStringLiteral("IDM_EDIT_DELETEALL") << QStringLiteral("DELETEALL");
    }

    // While the boxes are empty, the items and buttons must be disabled after a command the window
    // does not act on. Typing into the Simplified box alone, which also fills the Traditional box,
    // must enable them without another MenuProc call.
    void textCommandsFollowTheTraditionalBox()
    {
        QFETCH(QString, menuItem);
        QFETCH(QString, button);
        w().MenuProc(QStringLiteral("IDM_NOTHING"));
        QVERIFY(!MenuItem(menuItem)->isEnabled());
        if (!button.isEmpty())
            QVERIFY(!w().tbOnlineButton(button)->isEnabled());
        Type(w().edtGB, QStringLiteral("软件"));
        QVERIFY(MenuItem(menuItem)->isEnabled());
        if (!button.isEmpty())
            QVERIFY(w().tbOnlineButton(button)->isEnabled());
    }

    // With text but no selection, all four clipboard items and the Cut button must be disabled. A
    // one-character selection in the Traditional box must enable them. EnableMenu is called after
    // each change because the test reads the state straight away. Paste and the Open button are
    // checked only once the selection exists.
    void selectionEnablesClipboardCommands()
    {
        const QStringList items = {QStringLiteral("IDM_EDIT_COPY"), QStringLiteral("IDM_EDIT_COPYUNICODE"),
                                   QStringLiteral("IDM_EDIT_CUT"), QStringLiteral("IDM_EDIT_DELETE")};
        Type(w().edtGB, QStringLiteral("软件"));
        w().EnableMenu();
        for (const QString& item : items)
            QVERIFY2(!MenuItem(item)->isEnabled(), qPrintable(item));
        QVERIFY(!w().tbOnlineButton(QStringLiteral("CUT"))->isEnabled());
        Select(w().edtB5, 0, 1);
        w().EnableMenu();
        for (const QString& item : items)
            QVERIFY2(MenuItem(item)->isEnabled(), qPrintable(item));
        QVERIFY(w().tbOnlineButton(QStringLiteral("CUT"))->isEnabled());
        QVERIFY(w().tbOnlineButton(QStringLiteral("COPY"))->isEnabled());
        QVERIFY(MenuItem(QStringLiteral("IDM_EDIT_PASTE"))->isEnabled());
        QVERIFY(w().tbOnlineButton(QStringLiteral("OPEN"))->isEnabled());
    }

    // At the start nothing can be undone, so both the undo item and the undo button are disabled.
    // Clearing typed text gives something to undo and must enable both.
    void undoIsEnabledWhileSomethingCanBeUndone()
    {
        w().EnableMenu();
        QVERIFY(!MenuItem(QStringLiteral("IDM_EDIT_UNDO"))->isEnabled());
        QVERIFY(!w().tbOnlineButton(QStringLiteral("UNDO"))->isEnabled());
        Type(w().edtGB, QStringLiteral("软件"));
        w().MenuProc(QStringLiteral("IDM_EDIT_DELETEALL"));
        QVERIFY(MenuItem(QStringLiteral("IDM_EDIT_UNDO"))->isEnabled());
        QVERIFY(w().tbOnlineButton(QStringLiteral("UNDO"))->isEnabled());
    }

    // After ShowMenu, the rows marked true must be visible and the rows marked false hidden.
    void showMenuSetsTheMainWindow_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("visible");
        for (const char* name : {"IDM_FILE_OPEN", "IDM_FILE_SAVEAS", "IDM_FILE_L2R", "IDM_FILE_R2L", "IDM_FILE_SAVEPRJ",
                                 "IDM_EDIT_UNDO", "IDM_EDIT_COPYUNICODE", "IDM_EDIT_PASTE", "IDM_EDIT_SEARCH",
                                 "IDM_EDIT_REPLACE"})
            QTest::newRow(name) << QString::fromLatin1(name) << true;
        for (const char* name : {"IDM_FILE_NEWPCT", "IDM_FILE_RUN", "IDM_EDIT_DIRSETTING", "IDM_EDIT_MOVEUP",
                                 "IDM_EDIT_ADDITEM", "IDM_EDIT_MERGE", "IDM_VIEW", "IDM_OPTION"})
            QTest::newRow(name) << QString::fromLatin1(name) << false;
    }

    // Besides setting visibility, ShowMenu must set the Open item's text, check the
    // online-conversion entry rather than the document-conversion one, and set the main window's
    // status panel.
    void showMenuSetsTheMainWindow()
    {
        QFETCH(QString, item);
        QFETCH(bool, visible);
        w().ShowMenu();
        QCOMPARE(MenuItem(item)->isVisible(), visible);
        QCOMPARE(MenuItem(QStringLiteral("IDM_FILE_OPEN"))->text(), QStringLiteral("添加文件(&O)..."));
        QVERIFY(MenuItem(QStringLiteral("IDM_WINDOW_ONLINECONVERT"))->isChecked());
        QVERIFY(!MenuItem(QStringLiteral("IDM_WINDOW_DOCCONVERT"))->isChecked());
        QCOMPARE(frmMain().StatusPanel1->text(), QStringLiteral("立即转换"));
    }

    // The ModalScript answers the dialog that the search command opens, and the callback records
    // the pointer while that dialog is up. The pointer must be the hourglass during the dialog and
    // back to the default once MenuProc returns.
    void commandsShowTheHourglass()
    {
        Type(w().edtGB, QStringLiteral("abc"));
        SetMousePointer(vbDefault);
        int during = -1;
        ModalScript script;
        script.answerDialog([&](QDialog&) { during = MousePointer(); });
        w().MenuProc(QStringLiteral("IDM_EDIT_SEARCH"));
        QCOMPARE(during, vbHourglass);
        QCOMPARE(MousePointer(), vbDefault);
    }

    // Command names are matched exactly, so each row must leave the typed text as it was and
    // strUndo empty. The wrong case, a trailing blank, or a name this window does not handle must
    // not act as a clear-all.
    void commandNamesAreComparedExactly_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("lower case") << QStringLiteral("idm_edit_deleteall");
        QTest::newRow("trailing blank") << QStringLiteral("IDM_EDIT_DELETEALL ");
        QTest::newRow("unknown") << QStringLiteral("IDM_FILE_RUN");
    }

    void commandNamesAreComparedExactly()
    {
        QFETCH(QString, command);
        Type(w().edtGB, QStringLiteral("软件"));
        w().MenuProc(command);
        QCOMPARE(w().edtB5->toPlainText(), QStringLiteral("軟件"));
        QVERIFY(w().strUndo.isEmpty());
    }

    // The result does not depend on the side: L2R turns 軟件 into 軟體 from either box, and R2L does
    // the reverse. The simplified column is what the Simplified box must hold once the command has
    // run.
    void vocabularyOptimisation_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("side");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("simplified");
        QTest::newRow("繁体用词最佳化") << QStringLiteral("IDM_FILE_L2R") << QStringLiteral("B5") << QStringLiteral("軟件")
                                 << QStringLiteral("軟體") << QStringLiteral("软体");
        QTest::newRow("繁体用词最佳化 from the Simplified box")
            << QStringLiteral("IDM_FILE_L2R") << QStringLiteral("GB") << QStringLiteral("軟件") << QStringLiteral("軟體")
            << QStringLiteral("软体");
        QTest::newRow("简体用词最佳化") << QStringLiteral("IDM_FILE_R2L") << QStringLiteral("B5") << QStringLiteral("軟體")
                                 << QStringLiteral("軟件") << QStringLiteral("软件");
    }

    // Clearing the undo stacks leaves strUndo as the only way back. The command must store the
    // text it replaced in strUndo, and undo must restore that text. The texts after the command
    // are read before the undo so that all three can be compared.
    void vocabularyOptimisation()
    {
        QFETCH(QString, command);
        QFETCH(QString, side);
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QString, simplified);
        Type(w().edtB5, before);
        w().edtB5->document()->clearUndoRedoStacks(); // as if the text had been opened
        w().strSide = side;
        w().MenuProc(command);
        const QString traditionalAfter = w().edtB5->toPlainText();
        const QString simplifiedAfter = w().edtGB->toPlainText();
        QCOMPARE(w().strUndo, before);
        w().MenuProc(QStringLiteral("IDM_EDIT_UNDO"));
        QCOMPARE(w().edtB5->toPlainText(), before);
        QCOMPARE(traditionalAfter, after);
        QCOMPARE(simplifiedAfter, simplified);
    }

    // Each optimisation button runs the command its tooltip names.
    void optimisationButtons_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("tooltip");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("REVERSECONVERT") << QStringLiteral("REVERSECONVERT") << QStringLiteral("繁体用词最佳化")
                                        << QStringLiteral("軟件") << QStringLiteral("軟體");
        QTest::newRow("PHRASECONVERT") << QStringLiteral("PHRASECONVERT") << QStringLiteral("简体用词最佳化")
                                       << QStringLiteral("軟體") << QStringLiteral("軟件");
    }

    // trigger() runs the button's action directly, with no click, and the conversion must land in
    // the Traditional box.
    void optimisationButtons()
    {
        QFETCH(QString, key);
        QFETCH(QString, tooltip);
        QFETCH(QString, before);
        QFETCH(QString, after);
        Type(w().edtB5, before);
        QCOMPARE(w().tbOnlineButton(key)->toolTip(), tooltip);
        w().tbOnlineButton(key)->trigger();
        QCOMPARE(w().edtB5->toPlainText(), after);
    }

    // Ctrl+Z is the main window's project save, not the box's own undo.
    // A step that fails is skipped and the command goes on; the debug log says which step and
    // what it failed with.
    void failedStepIsLogged_data()
    {
        // kind chooses what the step throws: 0 is a RuntimeError carrying errFileNotFound, 1 is a
        // std::runtime_error, and 2 is an int with no text. Each kind gives its own logged line.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("logged");
        QTest::newRow("run-time error") << 0 << "skipped the step IDM_FILE_OPEN after: a.txt not found (error 53)";
        QTest::newRow("other exception") << 1 << "skipped the step IDM_FILE_OPEN after: disk gone";
        QTest::newRow("anything thrown") << 2 << "skipped the step IDM_FILE_OPEN after: a failure that carries no text";
    }
    // ignoreMessage makes the test fail unless that exact warning is emitted. It also keeps the
    // warning out of the test output.
    void failedStepIsLogged()
    {
        QFETCH(int, kind);
        QFETCH(QString, logged);
        QTest::ignoreMessage(QtWarningMsg, qPrintable(logged));
        bool wentOn = false;
        Step(QStringLiteral("IDM_FILE_OPEN"), [&] {
            if (kind == 0) throw RuntimeError(errFileNotFound, QStringLiteral("a.txt not found"));
            if (kind == 1) throw std::runtime_error("disk gone");
            throw 7;
        });
        // This second Step runs only if the first one returned normally after swallowing the
        // throw, and wentOn proves that it ran.
        Step(QStringLiteral("EnableMenu after IDM_FILE_OPEN"), [&] { wentOn = true; });
        QVERIFY(wentOn);
    }

    // The main window must be shown and active for its shortcut to take the key. gvPrjFile points
    // into the test folder, so the project save writes a file the test can look for. Ctrl+Z sent
    // to the focused Simplified box must trigger the save exactly once and leave "abc" untouched.
    void menuShortcutsWinOverTheBoxes()
    {
        gvPrjFile = m_dir->filePath(QStringLiteral("project.wpp"));
        ModalScript script;
        FrmMain& main = frmMain();
        main.show();
        QApplication::setActiveWindow(&main);
        QVERIFY(QTest::qWaitForWindowActive(&main));
        Type(w().edtGB, QStringLiteral("abc"));
        w().edtGB->setFocus();
        QSignalSpy saves(MenuItem(QStringLiteral("IDM_FILE_SAVEPRJ")), &QAction::triggered);
        QTest::keyClick(w().edtGB, Qt::Key_Z, Qt::ControlModifier);
        main.hide();
        QCOMPARE(saves.count(), 1);
        QVERIFY(QFile::exists(gvPrjFile));
        QCOMPARE(w().edtGB->toPlainText(), QStringLiteral("abc"));
    }
};

TEZ_REGISTER_TEST(TestMenuCommands)
#include "test_menu_commands.moc"
