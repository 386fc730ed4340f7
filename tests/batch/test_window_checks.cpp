// The six file-list windows as a user meets them: the vocabulary items that follow the
// conversion type, the output settings asked once, the row commands of an empty list, the
// list-view buttons across a window switch, the encoding-pair table, the folder window's add,
// drop and schedule command, the running-Office messages, commands and drops during a run, and
// a project's lists run unattended.
#include "ListWindows.h"

#include "batch/dlgHtmlSelect.h"
#include "batch/frmOutputSetting.h"
#include "common/FileBytes.h"
#include "common/ProgramFolderFixture.h"
#include "common/TestMain.h"
#include "core/BatchRunning.h"
#include "core/FileRowFlags.h"
#include "core/Globals.h"
#include "core/Log.h"
#include "core/OfficeAccess.h"
#include "core/ProjectFile.h"
#include "core/UnattendedRun.h"
#include "core/frmMain.h"
#include "platform/App.h"
#include "platform/CodePage.h"
#include "platform/FlexGrid.h"
#include "platform/LastFolder.h"
#include "platform/ModalScript.h"
#include "platform/MsgBox.h"
#include "platform/ProgramFolder.h"
#include "schedule/frmSchedule.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// The open-file dialog's filter as label|pattern pairs; the test compares the dialog's filter with
// it character for character, so any change to the Word window's filter must be copied here
// exactly as written.
const char kWordFilter[] = "All Files (*.*)|*.*|Text Files (*.txt)|*.txt|Doc Files (*.doc;*.docx;*.docm;*.dotx)|*.doc;*.docx;*.docm;*.dotx|Other Files "
                           "(*.rtf;*.pab;*.olk;*.scd;*.xls;*.xlw;*.wk1;*.wk3;*.wk4;*.sam;*mcw;*.wri;*.cwi)|*.rtf;*.pab;"
                           "*.olk;*.scd;*.xls;*.xlw;*.wk1;*.wk3;*.wk4;*.sam;*mcw;*.wri;*.cwi";

// Collects the item texts in index order, so one QCOMPARE checks both the items and their order;
// an empty combo gives an empty list.
QStringList ComboItems(const QComboBox* combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

// How often the output-settings dialog was asked.
int OutputSettingsAsked(const ModalScript& script)
{
    // Counts only dialog requests named frmOutputSetting; file pickers and messages in the same
    // script are not counted, so this can differ from asked().size().
    int n = 0;
    for (const modal::Request& r : script.asked())
        n += (r.kind == modal::Kind::Dialog && r.dialogName == QLatin1String("frmOutputSetting")) ? 1 : 0;
    return n;
}

// Answers the output-settings dialog by choosing the auto-named option and pressing OK. It reaches
// the form through its accessor, not through the QDialog it is handed. It is the accepting
// counterpart of the Cancel lambda in outputSettingsAskedOnceForEveryWindow.
void ConfirmOwnFolderOutput(QDialog&)
{
    frmOutputSetting().opAutoName_Click();
    frmOutputSetting().cmdOK_Click();
}

// Drives the website dialog to OK with this folder.
std::function<void(QDialog&)> ChooseFolder(const QString& folder, bool addTag = true)
{
    // The folder and flag are captured by value because the script runs the lambda later, when the
    // window opens the website dialog, after ChooseFolder has returned.
    return [folder, addTag](QDialog&) {
        dlgHtmlSelect().txtDir->setText(folder);
        dlgHtmlSelect().chkAddTag->setChecked(addTag);
        dlgHtmlSelect().cmdOK_Click();
    };
}

// The tab-separated text leaves columns 0 and 1 empty and puts the input in column 2 and the
// output in column 3; the flag word goes into RowData. Resetting to one fixed row keeps row 0 as
// the header, so a list with n files reports Rows() == n + 1, e.g. two AddListRow calls give 3.
void AddListRow(FlexGrid* grid, const QString& input, const QString& output, int32_t word)
{
    grid->AddItem(QStringLiteral("\t\t%1\t%2").arg(input, output));
    grid->setRowData(grid->Rows() - 1, word);
    grid->setFixedRows(1);
}

// Menu items that must be enabled exactly when the list holds data rows.
const char* const kRowMenuItems[] = {"IDM_EDIT_DIRSETTING", "IDM_EDIT_DELETE", "IDM_EDIT_SELECTALL",
                                     "IDM_EDIT_DELETEALL", "IDM_EDIT_TYPE", "IDM_EDIT_CLEARTYPE",
                                     "IDM_FILE_RUN", "IDM_VIEW_INFILE", "IDM_VIEW_OUTFILE"};
// Toolbar keys with the same rule; TYPECONV is the only one allowed to be missing, and only in the
// folder window.
const char* const kRowButtons[] = {"DELETE", "FILEDIR", "VIEWIN", "VIEWOUT", "LISTALL", "LISTNEW", "TYPECONV", "RUN"};

// The row-dependent menu items and buttons follow the rows; OPEN, OUTDIR (and SCHEDULE) never.
void CompareRowCommands(FileListWindow& w, bool rows)
{
    // A hidden item reports itself disabled whatever it was set to; it is checked once shown.
    FrmMain& main = frmMain();
    // With rows == false every item is checked, since a hidden item also reports disabled; with
    // rows == true a hidden item is skipped, because it would fail even though it was enabled.
    for (const char* item : kRowMenuItems)
        if (main.Menu(QString::fromLatin1(item))->isVisible() || !rows)
            QVERIFY2(main.Menu(QString::fromLatin1(item))->isEnabled() == rows, qPrintable(QStringLiteral("%1 rows %2").arg(QString::fromLatin1(item)).arg(rows)));
    for (const char* key : kRowButtons) {
        QAction* button = w.ToolbarButton(QString::fromLatin1(key));
        // A missing button passes only as TYPECONV in frmPathConv; any other missing key fails,
        // with the key as the message.
        if (!button) {
            QVERIFY2(w.formName() == QLatin1String("frmPathConv") && qstrcmp(key, "TYPECONV") == 0, key);
            continue;
        }
        if (button->isVisible() || !rows)
            QVERIFY2(button->isEnabled() == rows, qPrintable(QStringLiteral("%1 rows %2").arg(QString::fromLatin1(key)).arg(rows)));
    }
    // These two stay enabled whether the list is empty or full.
    QVERIFY(w.ToolbarButton(QStringLiteral("OPEN"))->isEnabled());
    QVERIFY(w.ToolbarButton(QStringLiteral("OUTDIR"))->isEnabled());
    // SCHEDULE is checked only in windows that have it.
    if (QAction* schedule = w.ToolbarButton(QStringLiteral("SCHEDULE")))
        QVERIFY(schedule->isEnabled());
}

} // namespace

// Each slot builds its own ProgramFolderFixture and ModalScript, so windows, flags and queued
// answers start fresh in every test.
class TestWindowChecks : public QObject {
    Q_OBJECT

private slots:
    // The vocabulary items follow the conversion type, item 0 selected after each change.
    void phraseItemsFollowTheConversionType_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("items");
        const QStringList both{QStringLiteral("转码与转词"), QStringLiteral("只转码")};
        const QStringList usage{QStringLiteral("简体用词最佳化"), QStringLiteral("繁体用词最佳化")};
        // Codes 0 and 1 get the code-and-vocabulary items; codes 2 and 3 get the two
        // usage-optimisation items.
        QTest::newRow("S to T") << 0 << both;
        QTest::newRow("T to S") << 1 << both;
        QTest::newRow("Simplified file") << 2 << usage;
        QTest::newRow("Traditional file") << 3 << usage;
    }
    void phraseItemsFollowTheConversionType()
    {
        QFETCH(int, code);
        QFETCH(QStringList, items);
        ProgramFolderFixture fx;
        ModalScript script;
        fx.start();
        FrmDocConv& w = frmDocConv();
        // A new Word window starts at conversion index 0.
        QCOMPARE(w.cbCodeConv->currentIndex(), 0);
        // The type is first moved to another index, so that the final setCurrentIndex(code) is a
        // real change that runs the handler: code 1 goes 0→2→1, any other code goes 0→1→code.
        // Choosing vocabulary item 1 in between makes the reset to 0 visible.
        w.cbCodeConv->setCurrentIndex(code == 1 ? 2 : 1);
        w.cbPhraseConv->setCurrentIndex(1);
        w.cbCodeConv->setCurrentIndex(code);
        QCOMPARE(ComboItems(w.cbPhraseConv), items);
        QCOMPARE(w.cbPhraseConv->currentIndex(), 0);
    }

    // The first add asks the files, then the output settings; Cancel there adds nothing and the
    // next add asks again; after OK no add or run of any window asks them.
    void outputSettingsAskedOnceForEveryWindow()
    {
        ProgramFolderFixture fx;
        ModalScript script;
        fx.start();
        QTemporaryDir site;
        WriteFileBytes(site.filePath(QStringLiteral("index.htm")), "<html></html>");
        FrmDocConv& word = frmDocConv();
        const QStringList chosen{QStringLiteral("/w/a.txt"), QStringLiteral("/w/b.doc")};

        // Read before the open, so the dialog's initial folder can be compared with the folder
        // last used.
        const QString lastUsed = LastUsedFolder();
        // First round: the file picker gets two files, and the output-settings dialog is
        // cancelled.
        script.answerFiles(chosen).answerDialog([](QDialog&) { frmOutputSetting().cmdCancel_Click(); });
        word.MenuProc(QStringLiteral("IDM_FILE_OPEN"));
        // Exactly two requests: the file picker first, then the output dialog.
        QCOMPARE(script.asked().size(), 2);
        const modal::Request& open = script.asked().at(0);
        QCOMPARE(open.kind, modal::Kind::OpenFile);
        QCOMPARE(open.filter, QString::fromLatin1(kWordFilter));
        QCOMPARE(open.filterIndex, 2);
        QCOMPARE(open.flags, 0x281204);
        QCOMPARE(open.initDir, lastUsed);
        QCOMPARE(OutputSettingsAsked(script), 1);
        // After Cancel only the header row remains; the chosen files are dropped.
        QCOMPARE(word.lstDoc->Rows(), 1);

        // Second round: the dialog is asked again (count 2) and confirmed, so both files are added
        // in the order they were chosen.
        script.answerFiles(chosen).answerDialog(ConfirmOwnFolderOutput);
        word.MenuProc(QStringLiteral("IDM_FILE_OPEN"));
        QCOMPARE(OutputSettingsAsked(script), 2);
        QCOMPARE(word.lstDoc->Rows(), 3);
        QCOMPARE(word.lstDoc->TextMatrix(1, 2), QStringLiteral("/w/a.txt"));
        QCOMPARE(word.lstDoc->TextMatrix(2, 2), QStringLiteral("/w/b.doc"));
        QCOMPARE(script.unexpected(), 0);

        // After OK only file answers are queued, so an output-settings dialog from these windows
        // would show up as an unexpected request.
        for (const char* form : {"frmXlsConv", "frmPptConv", "frmSpecConv"}) {
            script.answerFiles({QStringLiteral("/w/c.txt")});
            ListWindow(QString::fromLatin1(form)).MenuProc(QStringLiteral("IDM_FILE_OPEN"));
            QVERIFY2(ListWindow(QString::fromLatin1(form)).Grid()->Rows() == 2, form);
        }
        // The website and folder windows add through the website dialog; the site folder holds
        // index.htm, so each list gains one row.
        for (const char* form : {"frmHtmlConv", "frmPathConv"}) {
            script.answerDialog(ChooseFolder(site.path()));
            ListWindow(QString::fromLatin1(form)).MenuProc(QStringLiteral("IDM_FILE_OPEN"));
            QVERIFY2(ListWindow(QString::fromLatin1(form)).Grid()->Rows() == 2, form);
        }
        QCOMPARE(script.unexpected(), 0);
        // The runs' own messages (missing files, no office) get the safe answer.
        for (const char* form : {"frmDocConv", "frmXlsConv", "frmPptConv", "frmHtmlConv", "frmPathConv", "frmSpecConv"})
            ListWindow(QString::fromLatin1(form)).MenuProc(QStringLiteral("IDM_FILE_RUN"));
        // Runs of all six windows raise the count no further than the two asks made above.
        QCOMPARE(OutputSettingsAsked(script), 2);
    }

    // After a project was read, neither an add nor a run asks the output settings.
    void projectReadConfirmsOutputSettings()
    {
        ProgramFolderFixture fx;
        ModalScript script;
        fx.start();
        QVERIFY(PrjFileSave(fx.path(QStringLiteral("p.wsp"))));
        fx.stop();
        fx.start();
        // Restarting the fixture clears the confirmation flag; checking that here shows that the
        // zero count below comes from reading the project.
        QVERIFY(!gbOutputSettingOK);
        QVERIFY(PrjFileShow(fx.path(QStringLiteral("p.wsp"))));
        // Only a file answer is queued; the add still goes through, and the run asks no output
        // dialog.
        script.answerFiles({QStringLiteral("/w/a.txt")});
        frmDocConv().MenuProc(QStringLiteral("IDM_FILE_OPEN"));
        QCOMPARE(frmDocConv().lstDoc->Rows(), 2);
        frmSpecConv().MenuProc(QStringLiteral("IDM_FILE_RUN"));
        QCOMPARE(OutputSettingsAsked(script), 0);
    }

    // With no data row the row commands are disabled and the project save items untouched;
    // with rows they are enabled; Delete all disables them again.
    void rowCommandsFollowTheRows_data() { AddListWindowRows(); }
    void rowCommandsFollowTheRows()
    {
        QFETCH(QString, form);
        QFETCH(QString, windowCommand);
        ProgramFolderFixture fx;
        ModalScript script;
        FrmMain& main = fx.start();
        // Opening the window through its main-menu command makes it the active form, which
        // EnableMenu and the menu checks depend on.
        main.Menu(windowCommand)->trigger();
        FileListWindow& w = ListWindow(form);
        QCOMPARE(main.ActiveForm, &w);
        QAction* save = main.Menu(QStringLiteral("IDM_FILE_SAVEPRJ"));
        QAction* saveAs = main.Menu(QStringLiteral("IDM_FILE_SAVEASPRJ"));
        // Both save items are set to opposite states, twice over; with an empty list EnableMenu
        // must leave each exactly as it was set.
        for (bool enabled : {false, true}) {
            save->setEnabled(enabled);
            saveAs->setEnabled(!enabled);
            w.EnableMenu();
            QCOMPARE(save->isEnabled(), enabled);
            QCOMPARE(saveAs->isEnabled(), !enabled);
        }
        CompareRowCommands(w, false);

        // Save is disabled first, so the check after adding rows shows that rows plus Select all
        // turned it back on.
        save->setEnabled(false);
        AddListRow(w.Grid(), fx.path(QStringLiteral("a.txt")), fx.path(QStringLiteral("o.txt")), FileRowText);
        AddListRow(w.Grid(), fx.path(QStringLiteral("b.txt")), fx.path(QStringLiteral("p.txt")), FileRowText);
        w.MenuProc(QStringLiteral("IDM_EDIT_SELECTALL"));
        CompareRowCommands(w, true);
        QVERIFY(save->isEnabled());
        QVERIFY(saveAs->isEnabled());
        // The folder window hides LISTNEW; elsewhere each view switch must enable the opposite
        // button.
        if (w.ToolbarButton(QStringLiteral("LISTNEW"))->isVisible()) {
            w.MenuProc(QStringLiteral("IDM_VIEW_LISTNEW"));
            QVERIFY(w.ToolbarButton(QStringLiteral("LISTALL"))->isEnabled());
            w.MenuProc(QStringLiteral("IDM_VIEW_LISTALL"));
            QVERIFY(w.ToolbarButton(QStringLiteral("LISTNEW"))->isEnabled());
        }

        // Delete all leaves only the header and disables the row commands again, but the save item
        // stays enabled.
        w.MenuProc(QStringLiteral("IDM_EDIT_DELETEALL"));
        QCOMPARE(w.Grid()->Rows(), 1);
        CompareRowCommands(w, false);
        QVERIFY(save->isEnabled());
        QCOMPARE(script.unexpected(), 0);
    }

    // The list views swap the two buttons; every switch back to a window offers LISTNEW.
    void listViewButtonsAfterAWindowSwitch()
    {
        ProgramFolderFixture fx;
        ModalScript script;
        FrmMain& main = fx.start();
        FrmDocConv& w = frmDocConv();
        // The row is marked processed, so the new-files view has something to hide.
        AddListRow(w.lstDoc, fx.path(QStringLiteral("a.txt")), fx.path(QStringLiteral("o.txt")), FileRowText | FileRowProcessed);
        QAction* all = w.ToolbarButton(QStringLiteral("LISTALL"));
        QAction* fresh = w.ToolbarButton(QStringLiteral("LISTNEW"));
        QVERIFY(!all->isVisible());
        QVERIFY(fresh->isVisible());
        // Switching to the new-files view swaps which of the two buttons is visible.
        w.MenuProc(QStringLiteral("IDM_VIEW_LISTNEW"));
        QVERIFY(all->isVisible());
        QVERIFY(!fresh->isVisible());
        // Another window opens with its own buttons in the default state.
        main.Menu(QStringLiteral("IDM_WINDOW_XLSCONVERT"))->trigger();
        QVERIFY(!frmXlsConv().ToolbarButton(QStringLiteral("LISTALL"))->isVisible());
        QVERIFY(frmXlsConv().ToolbarButton(QStringLiteral("LISTNEW"))->isVisible());
        // Coming back to the Word window resets it to the all-files view, even though it was left
        // in the new-files view.
        main.Menu(QStringLiteral("IDM_WINDOW_DOCCONVERT"))->trigger();
        QCOMPARE(main.ActiveForm, &w);
        QVERIFY(!all->isVisible());
        QVERIFY(fresh->isVisible());
        // Switching there and back ends in the same state as the start.
        w.MenuProc(QStringLiteral("IDM_VIEW_LISTNEW"));
        w.MenuProc(QStringLiteral("IDM_VIEW_LISTALL"));
        QVERIFY(!all->isVisible());
        QVERIFY(fresh->isVisible());
    }

    // Pages added through the website dialog take the check box; dropped pages always get the
    // charset-tag bit.
    void htmlDropAddsTheTagBit()
    {
        ProgramFolderFixture fx;
        ModalScript script;
        fx.start();
        // The flag is set and opSelectDir cleared so that neither the dialog add nor the drop asks
        // the output settings.
        gbOutputSettingOK = true;
        frmOutputSetting().opSelectDir = false;
        QTemporaryDir site;
        QDir().mkpath(site.filePath(QStringLiteral("sub")));
        // The site holds a GIF, a page in a subfolder and later.htm; the copied folder gets only
        // the three top-level files.
        for (const char* name : {"index.htm", "page.HTML", "logo.gif", "sub/a.htm", "later.htm"})
            WriteFileBytes(site.filePath(QString::fromLatin1(name)), "x");
        QTemporaryDir added;
        for (const char* name : {"index.htm", "page.HTML", "logo.gif"})
            QFile::copy(site.filePath(QString::fromLatin1(name)), added.filePath(QString::fromLatin1(name)));
        FrmHtmlConv& w = frmHtmlConv();
        script.answerDialog(ChooseFolder(added.path(), false));
        w.MenuProc(QStringLiteral("IDM_FILE_OPEN"));
        // All three copied files are added, the GIF included, giving 4 rows.
        QCOMPARE(w.lstHtml->Rows(), 4);
        // With the check box cleared, no dialog-added row carries the tag bit.
        for (int row = 1; row < 4; ++row)
            QCOMPARE(w.lstHtml->RowData(row) & FileRowAddTag, 0);
        QVERIFY(!dlgHtmlSelect().chkAddTag->isChecked());
        // Dropping the page and the GIF adds both; the tag bit is set on each, but FileRowText
        // only on the .htm row.
        w.lstDoc_OLEDragDrop({site.filePath(QStringLiteral("later.htm")), site.filePath(QStringLiteral("logo.gif"))});
        QCOMPARE(w.lstHtml->Rows(), 6);
        QCOMPARE(w.lstHtml->RowData(4) & (FileRowAddTag | FileRowText), FileRowAddTag | FileRowText);
        QCOMPARE(w.lstHtml->RowData(5) & (FileRowAddTag | FileRowText), FileRowAddTag);
        QCOMPARE(script.unexpected(), 0);
    }

    // Every cell of the encoding-pair table with both vocabulary items, and the items listed.
    void encodingPairCells_data()
    {
        QTest::addColumn<int>("in");
        QTest::addColumn<int>("out");
        QTest::addColumn<int>("convType");
        QTest::addColumn<int>("firstMode");
        QTest::addColumn<int>("secondMode");
        struct Cell {
            int convType, firstMode, secondMode;
        };
        // Rows follow inNames and columns follow outNames; each cell holds the expected nIOD, then
        // the nIOP for item 0 and for item 1. Big5 to GB {0,1,0}, for example, expects nIOD 0,
        // mode 1 for item 0 and mode 0 for item 1.
        const Cell cells[4][4] = {
            {{0, 1, 0}, {8, 1, 0}, {1, 2, 3}, {10, 0, 1}},
            {{14, 1, 0}, {4, 1, 0}, {12, 0, 1}, {5, 2, 3}},
            {{2, 2, 3}, {11, 1, 0}, {3, 1, 0}, {9, 1, 0}},
            {{13, 1, 0}, {7, 2, 3}, {15, 1, 0}, {6, 1, 0}},
        };
        const char* inNames[] = {"Big5", "TradUnicode", "GB", "SimpUnicode"};
        const char* outNames[] = {"GB", "SimpUnicode", "Big5", "TradUnicode"};
        for (int in = 0; in < 4; ++in)
            for (int out = 0; out < 4; ++out)
                QTest::addRow("%s to %s", inNames[in], outNames[out])
                    << in << out << cells[in][out].convType << cells[in][out].firstMode << cells[in][out].secondMode;
    }
    void encodingPairCells()
    {
        QFETCH(int, in);
        QFETCH(int, out);
        QFETCH(int, convType);
        QFETCH(int, firstMode);
        QFETCH(int, secondMode);
        ProgramFolderFixture fx;
        ModalScript script;
        fx.start();
        gbOutputSettingOK = true;
        FrmSpecConv& w = frmSpecConv();
        w.cbInput->setCurrentIndex(in);
        w.cbOutput->setCurrentIndex(out);
        // Inputs 0-1 are the Big5 side and outputs 2-3 are Big5 and TradUnicode, so this is true
        // when both ends use the same script: Big5 to TradUnicode gives true == true, and so the
        // usage items.
        const bool sameScript = (in < 2) == (out >= 2);
        const QStringList items = sameScript ? QStringList{QStringLiteral("繁体用词最佳化"), QStringLiteral("简体用词最佳化")}
                                             : QStringList{QStringLiteral("转码与转词"), QStringLiteral("只转码")};
        QCOMPARE(ComboItems(w.cbPhraseConv), items);
        // Both vocabulary items are checked for each cell, and GetConvSetting must report ok for
        // each.
        for (int item : {0, 1}) {
            w.cbPhraseConv->setCurrentIndex(item);
            bool ok = false;
            w.GetConvSetting(ok);
            QVERIFY(ok);
            const int mode = item == 0 ? firstMode : secondMode;
            QCOMPARE(int(w.nIOD), convType);
            QCOMPARE(int(w.nIOP), mode);
            // bCode is always set, bPhrase whenever the mode is not 0, bB52GB for the first two
            // inputs, and bL2R unless the mode is 2. Big5 to Big5 item 0 (mode 2), for example,
            // expects {true, true, true, false}.
            QCOMPARE((QList<bool>{w.flags.bCode, w.flags.bPhrase, w.flags.bB52GB, w.flags.bL2R}),
                     (QList<bool>{true, mode != 0, in < 2, mode != 2}));
        }
    }

    // A new encoding-pair window shows Big5 to GB with code and vocabulary; each encoding
    // change selects the first vocabulary item again, also when the items stay the same.
    void encodingPairWindowStartsAndResets()
    {
        ProgramFolderFixture fx;
        ModalScript script;
        fx.start();
        gbOutputSettingOK = true;
        FrmSpecConv& w = frmSpecConv();
        QCOMPARE(w.cbInput->currentText(), QStringLiteral("繁体Big5"));
        QCOMPARE(w.cbOutput->currentText(), QStringLiteral("简体GB"));
        QCOMPARE(w.cbPhraseConv->currentText(), QStringLiteral("转码与转词"));
        bool ok = false;
        w.GetConvSetting(ok);
        QVERIFY(ok);
        // The defaults match item 0 of the Big5-to-GB cell, {0,1,0}.
        QCOMPARE(int(w.nIOD), 0);
        QCOMPARE(int(w.nIOP), 1);
        QCOMPARE((QList<bool>{w.flags.bCode, w.flags.bPhrase, w.flags.bB52GB, w.flags.bL2R}),
                 (QList<bool>{true, true, true, true}));
        w.cbPhraseConv->setCurrentIndex(1);
        // The output changes to SimpUnicode and the items stay the same, yet the selection must
        // still go back to item 0.
        w.cbOutput->setCurrentIndex(1); // still different scripts
        QCOMPARE(w.cbPhraseConv->currentIndex(), 0);
        w.cbPhraseConv->setCurrentIndex(1);
        // Changing the input to TradUnicode with output SimpUnicode keeps the scripts different,
        // and again resets the selection.
        w.cbInput->setCurrentIndex(1);
        QCOMPARE(w.cbPhraseConv->currentIndex(), 0);
    }

    // The folder window: an own-folder add gives the folder with "1"; a drop lists the
    // folders in drop order and passes over the files; its menus and status.
    void folderWindowAddAndDrop()
    {
        ProgramFolderFixture fx;
        ModalScript script;
        FrmMain& main = fx.start();
        gbOutputSettingOK = true;
        // The output settings count as confirmed, with opSelectDir cleared, so the add asks only
        // the folder dialog.
        frmOutputSetting().opSelectDir = false;
        QTemporaryDir dir;
        const QString docs = dir.filePath(QStringLiteral("docs"));
        QDir().mkpath(docs);
        main.Menu(QStringLiteral("IDM_WINDOW_PATHCONVERT"))->trigger();
        FrmPathConv& w = frmPathConv();
        script.answerDialog(ChooseFolder(docs, false));
        w.MenuProc(QStringLiteral("IDM_FILE_OPEN"));
        QCOMPARE(w.lstPath->Rows(), 2);
        QCOMPARE(w.lstPath->TextMatrix(1, 2), docs);
        // With own-folder output, the output column is the input folder with "1" appended.
        QCOMPARE(w.lstPath->TextMatrix(1, 3), docs + QStringLiteral("1"));
        // The folder row gets both bits even though ChooseFolder cleared the check box.
        QCOMPARE(w.lstPath->RowData(1) & (FileRowAddTag | FileRowText), FileRowAddTag | FileRowText);

        QStringList dropped;
        // Names with a dot become files, the others folders, so the drop order is c, f1.txt, a,
        // f2.doc, b.
        for (const char* name : {"c", "f1.txt", "a", "f2.doc", "b"}) {
            const QString path = dir.filePath(QString::fromLatin1(name));
            if (path.contains(QLatin1Char('.')))
                WriteFileBytes(path, "x");
            else
                QDir().mkpath(path);
            dropped << path;
        }
        w.lstDoc_OLEDragDrop(dropped);
        // Only the three folders are added, in drop order c, a, b and not sorted, which makes 5
        // rows with the first add.
        QCOMPARE(w.lstPath->Rows(), 5);
        QCOMPARE(w.lstPath->TextMatrix(2, 2), dropped.at(0));
        QCOMPARE(w.lstPath->TextMatrix(3, 2), dropped.at(2));
        QCOMPARE(w.lstPath->TextMatrix(4, 2), dropped.at(4));

        // The status panel shows the folder window's title, and its menu item alone is checked.
        QCOMPARE(frmMain().StatusPanel1->text(), QStringLiteral("路径转换"));
        QVERIFY(main.Menu(QStringLiteral("IDM_WINDOW_PATHCONVERT"))->isChecked());
        QVERIFY(!main.Menu(QStringLiteral("IDM_WINDOW_DOCCONVERT"))->isChecked());
        // Type and font-map items and both list-view buttons are hidden in the folder window,
        // while View output stays enabled.
        QVERIFY(!main.Menu(QStringLiteral("IDM_EDIT_TYPE"))->isVisible());
        QVERIFY(!main.Menu(QStringLiteral("IDM_OPTION_FONTMAP"))->isVisible());
        QVERIFY(!w.ToolbarButton(QStringLiteral("LISTALL"))->isVisible());
        QVERIFY(!w.ToolbarButton(QStringLiteral("LISTNEW"))->isVisible());
        QVERIFY(main.Menu(QStringLiteral("IDM_VIEW_OUTFILE"))->isEnabled());
        QCOMPARE(script.unexpected(), 0);
    }

    // The schedule button on an empty folder list: the schedule window is shown over the main
    // window without waiting, the scheduler's timer running on; "取消" closes it.
    void folderScheduleOnAnEmptyList()
    {
        ProgramFolderFixture fx;
        ModalScript script;
        FrmMain& main = fx.start();
        main.Menu(QStringLiteral("IDM_WINDOW_PATHCONVERT"))->trigger();
        FrmPathConv& w = frmPathConv();
        // Only the header row: the schedule button must work with no folders listed.
        QCOMPARE(w.lstPath->Rows(), 1);
        QAction* schedule = w.ToolbarButton(QStringLiteral("SCHEDULE"));
        QVERIFY(schedule->isEnabled());
        QVERIFY(main.Timer1->isActive());
        schedule->trigger();
        // The schedule form sits inside a QDialog that is shown without being modal, so the
        // trigger returns at once.
        auto* dialog = qobject_cast<QDialog*>(frmSchedule().parentWidget());
        QVERIFY(dialog && dialog->isVisible() && !dialog->isModal());
        // The main timer keeps running while the schedule window is open and after it closes.
        QVERIFY(main.Timer1->isActive());
        frmSchedule().cmdCancel->click();
        // Cancel unloads the schedule form, not just hides it.
        QVERIFY(!IsFormLoaded<FrmSchedule>());
        QVERIFY(main.Timer1->isActive());
        // No queued answer is left, and the list is unchanged.
        QCOMPARE(script.pending(), 0);
        QCOMPARE(w.lstPath->Rows(), 1);
    }

    // A running Excel or PowerPoint when its window loads: the critical message with the
    // program title, and the window works.
    void runningOfficeReportedAtLoad_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("text");
        QTest::newRow("Excel") << QStringLiteral("frmXlsConv") << QStringLiteral("Excel程序正在运行，请先关闭再进行转档。");
        QTest::newRow("PowerPoint") << QStringLiteral("frmPptConv")
                                    << QStringLiteral("PowerPoint程序正在运行，请先关闭再进行转档。");
    }
    void runningOfficeReportedAtLoad()
    {
        QFETCH(QString, form);
        QFETCH(QString, text);
        ProgramFolderFixture fx;
        ModalScript script;
        fx.start();
        // Both detectors report a running program before the window is first created, so its load
        // sees one. They are reset right after, so later steps find no program running.
        Office().DetectExcel = Office().DetectPowerPoint = [] { return true; };
        // The single OK answers the critical message shown during the load.
        script.answer(vbOK);
        FileListWindow& w = ListWindow(form);
        Office().DetectExcel = Office().DetectPowerPoint = [] { return false; };
        // Exactly one message, with the critical icon and the program title.
        QCOMPARE(script.messages(), QStringList{text});
        QCOMPARE(script.asked().at(0).icon, vbCritical);
        QCOMPARE(script.asked().at(0).title, AppTitle());
        // After the message the window still takes a drop: one row is added.
        gbOutputSettingOK = true;
        QTemporaryDir dir;
        WriteFileBytes(dir.filePath(QStringLiteral("d.txt")), "x");
        w.lstDoc_OLEDragDrop({dir.filePath(QStringLiteral("d.txt"))});
        QCOMPARE(w.Grid()->Rows(), 2);
    }

    // While a run works, no command, key or drop of any list window changes a list or asks.
    void listWindowsIdleDuringARun_data() { AddListWindowRows(); }
    void listWindowsIdleDuringARun()
    {
        QFETCH(QString, form);
        ProgramFolderFixture fx;
        ModalScript script;
        fx.start();
        // The flag is cleared so that any add outside a run would ask the output settings; inside
        // the run nothing may ask.
        gbOutputSettingOK = false;
        FileListWindow& w = ListWindow(form);
        QTemporaryDir dir;
        const bool folders = form == QLatin1String("frmPathConv");
        // The folder window is given a folder; the others get a file.
        const QString item = folders ? dir.path() : dir.filePath(QStringLiteral("d.txt"));
        WriteFileBytes(dir.filePath(QStringLiteral("d.txt")), "x");
        AddListRow(w.Grid(), fx.path(QStringLiteral("a.txt")), fx.path(QStringLiteral("o.txt")), FileRowText);
        {
            // The run is marked only while this scope lasts; every command, the double click, the
            // key and the drop inside it must do nothing.
            BatchRunningScope running;
            for (const char* cmd : {"IDM_FILE_OPEN", "IDM_FILE_RUN", "IDM_EDIT_DIRSETTING", "IDM_EDIT_TYPE",
                                    "IDM_EDIT_SELECTALL", "IDM_EDIT_DELETE", "IDM_EDIT_DELETEALL", "IDM_EDIT_CLEARTYPE",
                                    "IDM_OPTION_SETTING", "IDM_OPTION_FONTMAP", "IDM_VIEW_LISTNEW", "IDM_SCHEDULE"})
                w.MenuProc(QString::fromLatin1(cmd));
            w.lstDoc_DblClick();
            w.Grid()->setRow(1);
            w.Grid()->setRowSel(1);
            int key = 46;
            w.lstDoc_KeyDown(key, 0);
            w.lstDoc_OLEDragDrop({item});
        }
        // Nothing was asked, the row was not deleted, and its flags were not changed by the type
        // or select commands.
        QCOMPARE(script.asked().size(), 0);
        QCOMPARE(w.Grid()->Rows(), 2);
        QCOMPARE(w.Grid()->RowData(1), FileRowText);
        // With the run over and the flag set, the same drop adds a row, so the earlier refusal
        // came from the run and not from the item.
        gbOutputSettingOK = true;
        w.lstDoc_OLEDragDrop({item});
        QCOMPARE(w.Grid()->Rows(), 3);
    }

    // A project's HTML list, read and run unattended: nothing is asked and the page converted.
    void projectListRunsUnattended()
    {
        ProgramFolderFixture fx;
        ModalScript script;
        fx.start();
        QDir().mkpath(fx.path(QStringLiteral("site")));
        const QString page = fx.path(QStringLiteral("site/page.htm"));
        // The page is written in GB, so the check at the end shows a real conversion took place.
        WriteFileBytes(page, ToGB(QStringLiteral("<html><body>软件</body></html>\r\n")));
        FrmOutputSetting& settings = frmOutputSetting();
        // Output goes to a fixed "out" folder, both on the form and in its stored fields, so the
        // saved project carries that folder.
        settings.opDir->setChecked(true);
        settings.txtDir->setText(fx.path(QStringLiteral("out")));
        settings.opSelectDir = true;
        settings.strDir = fx.path(QStringLiteral("out"));
        gbOutputSettingOK = true;
        frmHtmlConv().lstDoc_OLEDragDrop({page});
        QCOMPARE(frmHtmlConv().lstHtml->Rows(), 2);
        // The project is saved and the fixture stopped; the restart reads it back into a fresh
        // program.
        QVERIFY(PrjFileSave(fx.path(QStringLiteral("p.wsp"))));
        fx.stop();

        fx.start();
        QVERIFY(PrjFileShow(fx.path(QStringLiteral("p.wsp"))));
        FlexGrid* grid = frmHtmlConv().lstHtml;
        QCOMPARE(grid->Rows(), 2);
        const QString output = grid->TextMatrix(1, 3);
        // The reloaded row keeps an output path under the chosen folder.
        QVERIFY(output.startsWith(fx.path(QStringLiteral("out/"))));
        {
            // The run is unattended only inside this scope.
            UnattendedRun run;
            frmHtmlConv().MenuProc(QStringLiteral("IDM_FILE_RUN"));
        }
        QCOMPARE(script.asked().size(), 0);
        // Nothing was asked, and the log holds no unattended-run record.
        QVERIFY(!ReadFileBytes(gsLogFile).contains("Unattended run"));
        QVERIFY(grid->RowData(1) & FileRowProcessed);
        // The row is marked processed and its column 0 is empty.
        QCOMPARE(grid->TextMatrix(1, 0), QString());
        // Read as Big5, the output holds the traditional 軟 made from the GB 软.
        QVERIFY(FromBig5(ReadFileBytes(output)).contains(QStringLiteral("軟")));
    }
};

// Registers the class with the shared test main; the moc include supplies the Q_OBJECT code for
// this file.
TEZ_REGISTER_TEST(TestWindowChecks)
#include "test_window_checks.moc"
