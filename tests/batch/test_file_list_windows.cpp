// The file-list windows: the add-files dialog's result, the conversion flags from the combos
// and the encoding-pair table.
#include "batch/SelectFiles.h"
#include "batch/frmDocConv.h"
#include "batch/frmHtmlConv.h"
#include "batch/dlgHtmlSelect.h"
#include "platform/LastFolder.h"
#include <QCheckBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QDir>
#include <QFile>
#include "batch/frmXlsConv.h"
#include "core/FileRowFlags.h"
#include "batch/frmSpecConv.h"
#include "common/ProgramFolderFixture.h"
#include "common/TestMain.h"
#include "core/Globals.h"
#include "platform/ModalScript.h"
#include "platform/FlexGrid.h"
#include "batch/frmOutputSetting.h"
#include "core/OutputSettingGate.h"
#include "core/frmMain.h"
#include "core/OfficeAccess.h"
#include "platform/MsgBox.h"
#include "platform/App.h"
#include "platform/ProgramFolder.h"

#include <QAction>
#include <QDialog>

#include <QComboBox>
#include <QTest>

class TestFileListWindows : public QObject {
    Q_OBJECT

private slots:
    void selectedFiles_data()
    {
        QTest::addColumn<QString>("result");
        QTest::addColumn<QStringList>("paths");
        // The add-files dialog returns either one full path, or a folder followed by NUL-separated
        // file names; an empty result means Cancel and must give an empty list.
        const QChar nul(u'\0');
        QTest::newRow("cancelled") << QString() << QStringList();
        QTest::newRow("one file") << QStringLiteral("/w/a.txt") << QStringList{QStringLiteral("/w/a.txt")};
        QTest::newRow("several") << (QStringLiteral("/w") + nul + QStringLiteral("a.txt") + nul + QStringLiteral("b.doc"))
                                 << QStringList{QStringLiteral("/w/a.txt"), QStringLiteral("/w/b.doc")};
        // With a root folder the names join without a doubled slash: "/" plus "a.txt" gives
        // "/a.txt", not "//a.txt".
        QTest::newRow("root folder") << (QStringLiteral("/") + nul + QStringLiteral("a.txt") + nul + QStringLiteral("b.doc"))
                                     << QStringList{QStringLiteral("/a.txt"), QStringLiteral("/b.doc")};
    }
    void selectedFiles()
    {
        QFETCH(QString, result);
        QFETCH(QStringList, paths);
        QCOMPARE(ParseSelectedFiles(result), paths);
    }

    // Order bCode, bPhrase, bB52GB, bL2R.
    void wordFlags_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("phrase");
        QTest::addColumn<QList<bool>>("flags");
        // The code and phrase indexes map to the four flags: code 0 with phrase 0 gives bCode and
        // bPhrase. Phrase 1 turns bPhrase off there. Code 1 with phrase 0 sets all four.
        QTest::newRow("0,0") << 0 << 0 << QList<bool>{true, true, false, false};
        QTest::newRow("0,1") << 0 << 1 << QList<bool>{true, false, false, false};
        QTest::newRow("1,0") << 1 << 0 << QList<bool>{true, true, true, true};
        QTest::newRow("2,0") << 2 << 0 << QList<bool>{false, true, false, true};
        QTest::newRow("2,1") << 2 << 1 << QList<bool>{false, true, false, false};
        QTest::newRow("3,1") << 3 << 1 << QList<bool>{false, true, true, false};
    }
    void wordFlags()
    {
        QFETCH(int, code);
        QFETCH(int, phrase);
        QFETCH(QList<bool>, flags);
        ProgramFolderFixture fx;
        ModalScript script;
        fx.start();
        // Marks the output settings as already confirmed, so the gate tested in
        // addFilesAsksOutputSettingsOnce has nothing to ask.
        gbOutputSettingOK = true;
        FrmDocConv& w = frmDocConv();
        w.cbCodeConv->setCurrentIndex(code);
        // Choosing the code index must leave the phrase combo on its first item; only then is the
        // row's phrase index set.
        QCOMPARE(w.cbPhraseConv->currentIndex(), 0);
        w.cbPhraseConv->setCurrentIndex(phrase);
        // ok starts false, so a GetConvSetting that never sets it fails the QVERIFY.
        bool ok = false;
        w.GetConvSetting(ok);
        QVERIFY(ok);
        // The extra parentheses keep the braced list's commas from splitting the QCOMPARE macro
        // arguments.
        QCOMPARE((QList<bool>{w.flags.bCode, w.flags.bPhrase, w.flags.bB52GB, w.flags.bL2R}), flags);
        fx.stop();
    }

    // (input, output, vocabulary item) gives (FileConvType, PhraseMode).
    void encodingPairs_data()
    {
        QTest::addColumn<int>("in");
        QTest::addColumn<int>("out");
        QTest::addColumn<int>("phrase");
        QTest::addColumn<int>("nIOD");
        QTest::addColumn<int>("nIOP");
        // Each row gives the input, output and phrase combo indexes, then the expected nIOD and
        // nIOP. For example, inputs 0, 2, 0 give 1, 2, and moving the phrase to 1 gives 1, 3.
        QTest::newRow("fresh") << 0 << 0 << 0 << 0 << 1;
        QTest::newRow("big5 big5 first") << 0 << 2 << 0 << 1 << 2;
        QTest::newRow("big5 big5 second") << 0 << 2 << 1 << 1 << 3;
        QTest::newRow("big5 trad unicode") << 0 << 3 << 0 << 10 << 0;
        QTest::newRow("big5 trad unicode second") << 0 << 3 << 1 << 10 << 1;
        QTest::newRow("gb simp unicode") << 2 << 1 << 0 << 11 << 1;
        QTest::newRow("gb simp unicode second") << 2 << 1 << 1 << 11 << 0;
        QTest::newRow("simp unicode big5 code only") << 3 << 2 << 1 << 15 << 0;
    }
    void encodingPairs()
    {
        QFETCH(int, in);
        QFETCH(int, out);
        QFETCH(int, phrase);
        QFETCH(int, nIOD);
        QFETCH(int, nIOP);
        ProgramFolderFixture fx;
        ModalScript script;
        fx.start();
        gbOutputSettingOK = true;
        FrmSpecConv& w = frmSpecConv();
        w.cbInput->setCurrentIndex(in);
        w.cbOutput->setCurrentIndex(out);
        QCOMPARE(w.cbPhraseConv->currentIndex(), 0);
        w.cbPhraseConv->setCurrentIndex(phrase);
        bool ok = false;
        w.GetConvSetting(ok);
        QVERIFY(ok);
        // Cast so that QCOMPARE compares two ints, whatever the type of the members.
        QCOMPARE(int(w.nIOD), nIOD);
        QCOMPARE(int(w.nIOP), nIOP);
        QVERIFY(w.flags.bCode);
        // The flags follow from the table. bB52GB is set for input indexes 0 and 1, bPhrase
        // whenever nIOP is non-zero, and bL2R unless nIOP is 2. So "big5 big5 first" (in 0, nIOP
        // 2) expects bB52GB and bPhrase, but not bL2R.
        QCOMPARE(w.flags.bB52GB, in < 2);
        QCOMPARE(w.flags.bPhrase, nIOP != 0);
        QCOMPARE(w.flags.bL2R, nIOP != 2);
        fx.stop();
    }

    // The add-file dialog opens in the folder of the files chosen last.
    void addFilesOpensInTheFolderUsedLast()
    {
        ProgramFolderFixture fx;
        ModalScript script;
        fx.start();
        gbOutputSettingOK = true;
        frmOutputSetting().opSelectDir = false;
        QDir().mkpath(fx.path(QStringLiteral("docs")));
        FrmDocConv& w = frmDocConv();
        // The first open answers with a file in docs. The second open is cancelled, yet it is
        // still recorded as asked, with the folder it offered.
        script.answerFiles({fx.path(QStringLiteral("docs/a.txt"))});
        w.MenuProc(QStringLiteral("IDM_FILE_OPEN"));
        script.cancelFile();
        w.MenuProc(QStringLiteral("IDM_FILE_OPEN"));
        QCOMPARE(script.asked().size(), 2);
        QCOMPARE(script.asked().last().initDir, fx.path(QStringLiteral("docs")));
        // unexpected() counts modal requests that no scripted answer covered.
        QCOMPARE(script.unexpected(), 0);
    }

    // The file dialog comes first; Cancel in the output settings adds nothing and the next add
    // asks them again; after OK no later add asks.
    void addFilesAsksOutputSettingsOnce()
    {
        ProgramFolderFixture fx;
        ModalScript script;
        fx.start();
        // Registers the real output-settings dialog for the gate to show; with gbOutputSettingOK
        // false, the next add must ask.
        RegisterOutputSettingDialog([] { return frmOutputSetting().ShowDlg(); });
        gbOutputSettingOK = false;
        FrmDocConv& w = frmDocConv();
        const QStringList chosen{QStringLiteral("/w/a.txt"), QStringLiteral("/w/b.doc")};
        // No folder used yet (the one remembered is gone): the dialog opens in the home folder.
        RememberUsedFolder(fx.path(QStringLiteral("gone")));

        // A cancelled file dialog ends the add: exactly one request is recorded. It must be an
        // open-file dialog on filter index 2 with these flags, starting in the home folder.
        script.cancelFile();
        w.MenuProc(QStringLiteral("IDM_FILE_OPEN"));
        QCOMPARE(script.asked().size(), 1);
        QCOMPARE(script.asked().at(0).kind, modal::Kind::OpenFile);
        QCOMPARE(script.asked().at(0).filterIndex, 2);
        QCOMPARE(script.asked().at(0).flags, 0x281204);
        QCOMPARE(script.asked().at(0).initDir, QDir::homePath());

        // The answers are used in order: the file dialog gets the two paths, then the
        // output-settings dialog that follows is cancelled.
        script.answerFiles(chosen).answerDialog([](QDialog&) { frmOutputSetting().cmdCancel_Click(); });
        w.MenuProc(QStringLiteral("IDM_FILE_OPEN"));
        // Rows() counts the header row, so 1 means no file was added.
        QCOMPARE(w.lstDoc->Rows(), 1);
        QVERIFY(!gbOutputSettingOK);

        frmOutputSetting().opSelectDir = false;
        // This time auto naming and OK confirm the settings, so both files are added, in order,
        // with their paths in column 2.
        script.answerFiles(chosen).answerDialog([](QDialog&) {
            frmOutputSetting().opAutoName_Click();
            frmOutputSetting().cmdOK_Click();
        });
        w.MenuProc(QStringLiteral("IDM_FILE_OPEN"));
        QVERIFY(gbOutputSettingOK);
        QCOMPARE(w.lstDoc->Rows(), 3);
        QCOMPARE(w.lstDoc->TextMatrix(1, 2), QStringLiteral("/w/a.txt"));
        QCOMPARE(w.lstDoc->TextMatrix(2, 2), QStringLiteral("/w/b.doc"));

        // With the settings confirmed, a third add asks only for the file. pending() of 0 shows
        // that every scripted answer was used.
        script.answerFiles({QStringLiteral("/w/c.txt")});
        w.MenuProc(QStringLiteral("IDM_FILE_OPEN"));
        QCOMPARE(w.lstDoc->Rows(), 4);
        QCOMPARE(script.unexpected(), 0);
        QCOMPARE(script.pending(), 0);

        // Row commands follow the rows; the list views swap the two buttons.
        QVERIFY(w.ToolbarButton(QStringLiteral("RUN"))->isEnabled());
        // The two list views swap the LISTALL and LISTNEW buttons: each view hides its own button
        // and shows the other.
        w.MenuProc(QStringLiteral("IDM_VIEW_LISTNEW"));
        QVERIFY(w.ToolbarButton(QStringLiteral("LISTALL"))->isVisible());
        QVERIFY(!w.ToolbarButton(QStringLiteral("LISTNEW"))->isVisible());
        w.MenuProc(QStringLiteral("IDM_VIEW_LISTALL"));
        QVERIFY(!w.ToolbarButton(QStringLiteral("LISTALL"))->isVisible());
        QVERIFY(w.ToolbarButton(QStringLiteral("LISTNEW"))->isVisible());
        w.MenuProc(QStringLiteral("IDM_EDIT_DELETEALL"));
        QCOMPARE(w.lstDoc->Rows(), 1);
        // QVERIFY2 reports the key of the button that failed.
        for (const char* key : {"DELETE", "FILEDIR", "VIEWIN", "VIEWOUT", "LISTALL", "LISTNEW", "TYPECONV", "RUN"})
            QVERIFY2(!w.ToolbarButton(QString::fromLatin1(key))->isEnabled(), key);
        // With no rows left, only the commands that need no row (OPEN, OUTDIR) stay enabled.
        QVERIFY(w.ToolbarButton(QStringLiteral("OPEN"))->isEnabled());
        QVERIFY(w.ToolbarButton(QStringLiteral("OUTDIR"))->isEnabled());
        fx.stop();
    }

    // A running Word at load is reported, and the window works afterwards.
    void runningWordReportedAtLoad()
    {
        ProgramFolderFixture fx;
        ModalScript script;
        // The Office services are saved and DetectWord is stubbed to report a running Word. The
        // load-time check runs in the frmDocConv() call below, so the stub must be in place before
        // it and is restored right after.
        const OfficeServices saved = Office();
        Office().DetectWord = [] { return true; };
        fx.start();
        frmDocConv();
        Office() = saved;
        const QString text = QStringLiteral("Word程序正在运行，请先关闭再进行转档。");
        QVERIFY(script.messages().contains(text));
        // Only requests carrying the Word message are checked; they must use the critical icon and
        // the application title.
        for (const modal::Request& r : script.asked()) {
            if (r.text == text) {
                QCOMPARE(r.icon, vbCritical);
                QCOMPARE(r.title, AppTitle());
            }
        }
        QVERIFY(frmDocConv().ToolbarButton(QStringLiteral("OPEN"))->isEnabled());
        fx.stop();
    }

    // A run the output-settings gate dropped reports failure to the scheduler.
    void droppedRunReportsFailure()
    {
        ProgramFolderFixture fx;
        ModalScript script;
        fx.start();
        RegisterOutputSettingDialog([] { return frmOutputSetting().ShowDlg(); });
        gbOutputSettingOK = false;
        script.answerDialog([](QDialog&) { frmOutputSetting().cmdCancel_Click(); });
        // Before any run the outcome is NotRun. The run below is dropped because the gate's dialog
        // is cancelled, and the outcome must become Failed.
        QCOMPARE(frmDocConv().LastRunOutcome(), RunOutcome::NotRun);
        frmDocConv().MenuProc(QStringLiteral("IDM_FILE_RUN"));
        QCOMPARE(frmDocConv().LastRunOutcome(), RunOutcome::Failed);
        QCOMPARE(script.unexpected(), 0);
        fx.stop();
    }

    // The Excel run disables the main window while it works and enables it after, also when
    // Excel cannot be started.
    void excelRunDisablesMainWindow()
    {
        ProgramFolderFixture fx;
        ModalScript script;
        FrmMain& main = fx.start();
        gbOutputSettingOK = true;
        FrmXlsConv& w = frmXlsConv();
        // Columns are tab-separated: two empty ones, then the input and the output path. Row 1 is
        // then marked as an Excel row.
        w.lstXls->AddItem(QStringLiteral("\t\t/w/a.xls\t/w/out/a.xls"));
        w.lstXls->setRowData(1, FileRowExcel);
        const OfficeServices saved = Office();
        int started = 0;
        bool enabledWhileRunning = true;
        // The stub counts its calls and samples the main window's state at that moment. It returns
        // false, so Excel counts as not started.
        Office().InitExcelApp = [&] {
            ++started;
            enabledWhileRunning = main.isEnabled();
            return false;
        };
        // Scripts an OK for a message box the failed run may raise.
        script.answer(vbOK);
        w.MenuProc(QStringLiteral("IDM_FILE_RUN"));
        // Restored before the checks, so a failing QCOMPARE cannot leave the stub behind for later
        // tests.
        Office() = saved;
        QCOMPARE(started, 1);
        QVERIFY(!enabledWhileRunning);
        QVERIFY(main.isEnabled());
        QCOMPARE(w.LastRunOutcome(), RunOutcome::Failed);
        fx.stop();
    }

    // The HTML window adds a website's tree; Cancel in the website dialog asks nothing more.
    void htmlWebsiteAdd()
    {
        ProgramFolderFixture fx;
        ModalScript script;
        fx.start();
        RegisterOutputSettingDialog([] { return frmOutputSetting().ShowDlg(); });
        gbOutputSettingOK = false;
        QTemporaryDir site;
        QDir().mkpath(site.filePath(QStringLiteral("sub")));
        // The site holds three pages and a GIF. "page.HTML" counts as a page, as the check of
        // three text rows shows.
        for (const char* name : {"index.htm", "page.HTML", "logo.gif", "sub/a.htm"}) {
            QFile f(site.filePath(QString::fromLatin1(name)));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("x");
        }
        FrmHtmlConv& w = frmHtmlConv();
        // Cancelling the website dialog must end the add: one request, and still only the header
        // row.
        script.answerDialog([](QDialog&) { dlgHtmlSelect().cmdCancel_Click(); });
        w.MenuProc(QStringLiteral("IDM_FILE_OPEN"));
        QCOMPARE(script.asked().size(), 1);
        QCOMPARE(w.lstHtml->Rows(), 1);

        frmOutputSetting().opSelectDir = false;
        // Two dialogs follow in order: the website dialog takes the site folder with the add-tag
        // box cleared, then the output settings are confirmed.
        script.answerDialog([&](QDialog&) {
                  dlgHtmlSelect().txtDir->setText(site.path());
                  dlgHtmlSelect().chkAddTag->setChecked(false);
                  dlgHtmlSelect().cmdOK_Click();
              })
            .answerDialog([](QDialog&) {
                frmOutputSetting().opAutoName_Click();
                frmOutputSetting().cmdOK_Click();
            });
        w.MenuProc(QStringLiteral("IDM_FILE_OPEN"));
        // Five rows are the header plus all four files. Only the three pages carry FileRowText,
        // and no row carries FileRowAddTag, since the box was cleared.
        QCOMPARE(w.lstHtml->Rows(), 5);
        int pages = 0;
        for (int row = 1; row < w.lstHtml->Rows(); ++row) {
            pages += (w.lstHtml->RowData(row) & FileRowText) ? 1 : 0;
            QCOMPARE(w.lstHtml->RowData(row) & FileRowAddTag, 0);
        }
        QCOMPARE(pages, 3);
        QCOMPARE(script.unexpected(), 0);
        // The folder chosen is offered again, also to the file dialogs.
        UnloadForm<DlgHtmlSelect>();
        QCOMPARE(dlgHtmlSelect().txtDir->text(), site.path());
        script.cancelFile();
        frmDocConv().MenuProc(QStringLiteral("IDM_FILE_OPEN"));
        QCOMPARE(script.asked().last().initDir, site.path());
        fx.stop();
    }
};

// Registers the test class with the shared test main.
TEZ_REGISTER_TEST(TestFileListWindows)
#include "test_file_list_windows.moc"
