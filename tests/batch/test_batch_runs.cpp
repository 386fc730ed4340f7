// The batch runs: the HTML, encoding-pair and Office-window row runs and the folder-tree run,
// through real files and the real conversion library, with Office at its stand-in.
#include "RunFixture.h"
#include "batch/BatchRuns.h"
#include "core/FileGrid.h"
#include "batch/FileList.h"
#include "common/SmallFileSystem.h"
#include "common/TestMain.h"
#include "core/BatchRunning.h"
#include "core/Err.h"
#include "core/dlgProgress.h"
#include "platform/App.h"
#include "platform/KeyCodes.h"
#include "platform/ModalScript.h"
#include "platform/MsgBox.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>

#include <optional>
#include <unistd.h>

namespace {

// A page with no charset meta, written in GB through Gb(); converting it with the add-tag bit
// gives kIndexBig5.
const QString kIndexGb = QStringLiteral("<html><head></head><body>软件</body></html>");
// The result expected from kIndexGb: the converted body, plus a Content-Type meta naming big5
// placed in the head.
const QString kIndexBig5 = QStringLiteral(
    "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=big5\"></head><body>軟體</body></html>");

// The text of a run's summary box: the run's name, CRLF, then the closing line that every summary
// shares, so Summary("DOC文件转换") is the box that ExecuteDocConv shows.
QString Summary(const char* first) { return QString::fromUtf8(first) + QStringLiteral("\r\n运行退出！"); }

// Every message box the script saw is the one summary, with the information icon and title.
void VerifyOneSummary(const ModalScript& modal, const char* first)
{
    // Exactly one box was shown, so a warning or a second summary would fail this check before the
    // icon and title are looked at.
    QCOMPARE(modal.messages(), QStringList{Summary(first)});
    QCOMPARE(modal.asked().first().icon, vbInformation);
    QCOMPARE(modal.asked().first().title, AppTitle());
}

}  // namespace

// Runs the batch conversions on real files in a RunFixture folder; the converters for the office
// applications are replaced only where a test sets them through Office().
class TestBatchRuns : public QObject {
    Q_OBJECT

private slots:
    // A website converted into the output folder: pages converted and tagged, pictures
    // copied, folders made, every row done.
    void htmlRunConvertsASite()
    {
        RunFixture f;
        f.makeFile(QStringLiteral("s/site/index.htm"), Gb(kIndexGb));
        f.makeFile(QStringLiteral("s/site/page.HTML"), Gb(QStringLiteral("<html><body>鼠标</body></html>")));
        // The picture's bytes go in with sizeof minus 1, which drops only the literal's closing
        // NUL; the length passed to QByteArray keeps the zero bytes inside the picture.
        static const char kGif[] = "GIF89a\x01\x00\x01\x00\x00\xff\x00,";
        const QByteArray gif(kGif, sizeof kGif - 1);
        f.makeFile(QStringLiteral("s/site/logo.gif"), gif);
        f.makeFile(QStringLiteral("s/site/sub/a.htm"), Gb(QStringLiteral("<p>头发</p>")));
        // An empty grid named for the HTML list, which the listing fills with one row per file.
        auto grid = MakeEmptyFileGrid(QStringLiteral("lstHtml"));
        RunFixture::setOutput(true, f.path(QStringLiteral("out")));
        // The listing puts its outputs under out, and the check that follows counts four files
        // plus the header (index.htm, page.HTML, logo.gif, sub/a.htm), so the upper-case .HTML
        // extension is still taken as a page.
        FileListPopulateHtml(grid.get(), f.path(QStringLiteral("s/site")), gcolHtmlExt, gcolWordExt,
                             ConvFlags{true, true, false, false}, true);
        QCOMPARE(grid->Rows(), 5);
        ModalScript modal;
        modal.answer(vbOK);
        ExecuteHtmlConv(grid.get(), ConvFlags{true, true, false, false});
        // The whole page is compared byte for byte, so both the conversion and the added meta tag
        // are checked.
        QCOMPARE(f.read(QStringLiteral("out/index.htm")), Big5(kIndexBig5));
        QCOMPARE(f.read(QStringLiteral("out/logo.gif")), gif);
        // The subfolder is created in the output even though only the file inside it was listed.
        QVERIFY(QFileInfo(f.path(QStringLiteral("out/sub"))).isDir());
        QVERIFY(f.read(QStringLiteral("out/sub/a.htm")).contains(Big5(QStringLiteral("頭髮"))));
        for (int r = 1; r < grid->Rows(); ++r) {
            QVERIFY(RowProcessed(*grid, r));
            QVERIFY(!RowFailed(*grid, r));
        }
        VerifyOneSummary(modal, "HTML文件转换");
        // The progress window is unloaded once the run ends.
        QVERIFY(!IsFormLoaded<DlgProgress>());
        // Exactly these entries: nothing extra such as an intermediate file is left beside the
        // results.
        QCOMPARE(f.tree(QStringLiteral("out")), (QStringList{"index.htm", "logo.gif", "page.HTML", "sub", "sub/a.htm"}));
    }

    // An output that is the input by another name: failed, processed, nothing written.
    void outputThatIsTheInputFails_data()
    {
        // Each row is one way of naming the input file a second time as the output.
        QTest::addColumn<QString>("how");
        QTest::newRow("dot in the path") << "dot";
        QTest::newRow("hard link") << "hardlink";
        QTest::newRow("symbolic link") << "symlink";
    }
    void outputThatIsTheInputFails()
    {
        QFETCH(QString, how);
        RunFixture f;
        const QByteArray original = Gb(kIndexGb);
        const QString input = f.makeFile(QStringLiteral("s/index.htm"), original);
        // The default case, "dot", differs from the input only by "/./", so a plain comparison of
        // the strings would not catch it.
        QString output = f.path(QStringLiteral("s/./index.htm"));
        if (how == QLatin1String("hardlink")) {
            output = f.path(QStringLiteral("s/link.htm"));
            // link() returns 0 on success; the new name and the input then share one file, so
            // writing the output would overwrite the input.
            QCOMPARE(::link(QFile::encodeName(input).constData(), QFile::encodeName(output).constData()), 0);
        } else if (how == QLatin1String("symlink")) {
            output = f.path(QStringLiteral("s/sym.htm"));
            QVERIFY(QFile::link(input, output));
        }
        auto grid = MakeEmptyFileGrid(QStringLiteral("lstHtml"));
        // The row is added by hand, with the text and add-tag bits, so the run would rewrite the
        // file if it did not spot the alias.
        AddRow(grid.get(), input, output, FileRowText | FileRowAddTag);
        ModalScript modal;
        modal.answer(vbOK);
        ExecuteHtmlConv(grid.get(), ConvFlags{true, true, false, false});
        // The row is both failed and processed: it counts as handled, and a second run would skip
        // it.
        QVERIFY(RowFailed(*grid, 1));
        QVERIFY(RowProcessed(*grid, 1));
        // The input's bytes are unchanged, so not even a partial write reached it through the
        // alias.
        QCOMPARE(f.read(QStringLiteral("s/index.htm")), original);
    }

    // Rows whose route fails are failed and recorded with the reason in words; the rows around
    // them are done and the run ends with its summary. Nothing partial is left behind.
    void failingRowsDoNotStopTheRun_data()
    {
        QTest::addColumn<QString>("failure");
        // The reason is matched as a substring of the error log, next to the input's path.
        QTest::addColumn<QString>("reason"); // what the record says besides the input's name
        QTest::newRow("input deleted after listing") << "deleted" << "cannot be read: No such file or directory";
        QTest::newRow("input is a folder") << "folder" << "cannot be read: file to open is a directory";
        QTest::newRow("output folder is a file") << "outputFolderIsFile" << "blocked cannot be made";
        QTest::newRow("output on a read-only file system")
            << "readOnly" << "is not written: no file can be made in its folder (Read-only file system)";
        QTest::newRow("output is a folder: the last write fails") << "outputIsFolder" << "a folder stands there";
    }
    void failingRowsDoNotStopTheRun()
    {
        QFETCH(QString, failure);
        QFETCH(QString, reason);
        RunFixture f;
        auto grid = MakeEmptyFileGrid();
        AddRow(grid.get(), f.makeFile(QStringLiteral("in/a.txt"), Gb(QStringLiteral("软件"))), f.path(QStringLiteral("out/a.txt")), FileRowText);
        QString bad = f.makeFile(QStringLiteral("in/b.txt"), Gb(QStringLiteral("鼠标")));
        QString badOut = f.path(QStringLiteral("out/b.txt"));
        // Built only in the readOnly case: the earlier branches cover every other failure, so
        // emplace() runs only when none of them matched.
        std::optional<SmallFileSystem> readOnly;
        if (failure == QLatin1String("deleted")) {
            QFile::remove(bad);
        } else if (failure == QLatin1String("folder")) {
            bad = f.makeFolder(QStringLiteral("in/folder.txt"));
        } else if (failure == QLatin1String("outputIsFolder")) {
            badOut = f.makeFolder(QStringLiteral("out/b.txt"));
        } else if (failure == QLatin1String("outputFolderIsFile")) {
            f.makeFile(QStringLiteral("blocked"));
            badOut = f.path(QStringLiteral("blocked/b.txt"));
        } else if (readOnly.emplace().makeReadOnly()) {
            // Root writes into any folder, not onto a read-only file system.
            badOut = readOnly->path(QStringLiteral("b.txt"));
        } else {
            // When no read-only file system can be made, the fallback is a folder that its owner
            // may read and enter but not write to; the reason expected then becomes the permission
            // error.
            f.makeFolder(QStringLiteral("ro"));
            QFile::setPermissions(f.path(QStringLiteral("ro")), QFile::ReadOwner | QFile::ExeOwner);
            badOut = f.path(QStringLiteral("ro/b.txt"));
            reason = QStringLiteral("is not written: no file can be made in its folder (Permission denied)");
        }
        AddRow(grid.get(), bad, badOut, FileRowText);
        // A row with flag word 0 is copied as it is, which shows that the run goes on past the
        // failed row.
        AddRow(grid.get(), f.makeFile(QStringLiteral("in/c.gif"), "GIF"), f.path(QStringLiteral("out/c.gif")), 0);
        ModalScript modal;
        modal.answer(vbOK);
        ExecuteDocConv(grid.get(), ConvFlags{true, true, false, false});
        QVERIFY(!RowFailed(*grid, 1));
        QVERIFY(RowFailed(*grid, 2));
        QVERIFY(!RowFailed(*grid, 3));
        for (int r = 1; r <= 3; ++r)
            QVERIFY(RowProcessed(*grid, r));
        QCOMPARE(f.read(QStringLiteral("out/a.txt")), Big5(QStringLiteral("軟體")));
        QCOMPARE(f.read(QStringLiteral("out/c.gif")), QByteArray("GIF"));
        // read() gives "<missing>" for a path that does not exist; in the outputIsFolder case the
        // path is the folder, so the check is skipped.
        if (failure != QLatin1String("outputIsFolder"))
            QCOMPARE(f.read(badOut), QByteArray("<missing>"));
        // Exactly one record under ExecuteDocConv: the failed row is logged once, and the rows
        // around it add none.
        QCOMPARE(f.errorRecords(QStringLiteral("ExecuteDocConv")), 1);
        const QByteArray log = f.errorLog();
        // The log is compared in the system code page, so the path and the reason have to be
        // converted the same way before searching.
        QVERIFY2(log.contains(ToSystemCodePage(bad)), log.constData());
        QVERIFY2(log.contains(ToSystemCodePage(reason)), log.constData());
        if (failure == QLatin1String("readOnly"))
            QVERIFY2(log.contains(ToSystemCodePage(badOut + QStringLiteral(" is not written"))), log.constData());
        VerifyOneSummary(modal, "DOC文件转换");
        QVERIFY(!IsFormLoaded<DlgProgress>());
        // Gives write permission back so that the fixture can delete the folder; in the other
        // cases ro does not exist and the call does nothing that matters.
        QFile::setPermissions(f.path(QStringLiteral("ro")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Nothing else is left in the output folder: no temporary file of the failed write.
        const QStringList left = failure == QLatin1String("outputIsFolder") ? QStringList{"a.txt", "b.txt", "c.gif"}
                                                                             : QStringList{"a.txt", "c.gif"};
        QCOMPARE(f.tree(QStringLiteral("out")), left);
    }

    // A second run touches no output and still shows its summary; a scheduled run asks nothing.
    void secondRunTouchesNothing_data()
    {
        QTest::addColumn<bool>("scheduled");
        QTest::newRow("interactive") << false;
        QTest::newRow("scheduled") << true;
    }
    // The first run writes a.txt and marks its row processed; the output is then overwritten, and
    // a second run over the same grid has to leave it alone.
    void secondRunTouchesNothing()
    {
        QFETCH(bool, scheduled);
        RunFixture f;
        auto grid = MakeEmptyFileGrid();
        AddRow(grid.get(), f.makeFile(QStringLiteral("in/a.txt"), Gb(QStringLiteral("软件"))), f.path(QStringLiteral("out/a.txt")), FileRowText);
        gbSchedRun = scheduled;
        {
            ModalScript modal;
            if (!scheduled)
                modal.answer(vbOK);
            ExecuteSpecConv(grid.get(), 3, 1);
            QCOMPARE(modal.unexpected(), 0);
        }
        // Writes different bytes into the output: if the second run rewrote the file, the check
        // for "mine" would fail.
        WriteFileBytes(f.path(QStringLiteral("out/a.txt")), "mine");
        ModalScript modal;
        if (!scheduled)
            modal.answer(vbOK);
        ExecuteSpecConv(grid.get(), 3, 1);
        QCOMPARE(f.read(QStringLiteral("out/a.txt")), QByteArray("mine"));
        QCOMPARE(modal.unexpected(), 0);
        // A scheduled run (gbSchedRun) shows no summary; an interactive one still shows it even
        // though it had nothing to do.
        QCOMPARE(modal.messages(), scheduled ? QStringList() : QStringList{Summary("文件转换")});
    }

    // The encoding-pair run passes the window's type and option to the library.
    void specRunConvertsByTypeAndOption_data()
    {
        // Type and option are the two numbers the window passes to ExecuteSpecConv; the input
        // bytes are compared with the expected output bytes for each pair.
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("option");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("(3, 0) GB to Big5") << 3 << 0 << QByteArray("\xBA\xBA\xD7\xD6") << QByteArray("\xBA\x7E\xA6\x72");
        QTest::newRow("(0, 1) Big5 to GB") << 0 << 1 << QByteArray("\xB3\x6E\xC5\xE9") << QByteArray("\xC8\xED\xBC\xFE");
        // Same input and type as the row above, but option 0 instead of 1, and the expected bytes
        // differ, so the option reaches the library.
        QTest::newRow("(0, 0) Big5 to GB code") << 0 << 0 << QByteArray("\xB3\x6E\xC5\xE9") << QByteArray("\xC8\xED\xCC\xE5");
        QTest::newRow("(10, 0) Big5 to UTF-16") << 10 << 0 << QByteArray("\xB3\x6E\xC5\xE9") << QByteArray("\xFF\xFE\xDF\x8E\xD4\x9A");
        // A UTF-8 input is written in the pair's 8-bit target, as a GB or Big5 one is.
        QTest::newRow("(3, 0) UTF-8 in a GB to Big5 list") << 3 << 0 << QStringLiteral("汉字").toUtf8() << QByteArray("\xBA\x7E\xA6\x72");
        // The input carries the mark that the row name speaks of, and the output is the same GB
        // bytes that the unmarked case gives.
        QTest::newRow("(0, 1) marked UTF-8 in a Big5 to GB list") << 0 << 1 << QByteArray("\xEF\xBB\xBF軟體")
                                                                  << QByteArray("\xC8\xED\xBC\xFE");
    }
    void specRunConvertsByTypeAndOption()
    {
        QFETCH(int, type);
        QFETCH(int, option);
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, expected);
        RunFixture f;
        auto grid = MakeEmptyFileGrid();
        // The output sits in out/deep, which does not exist yet, so the run has to create the
        // missing folders.
        AddRow(grid.get(), f.makeFile(QStringLiteral("in/a.txt"), input), f.path(QStringLiteral("out/deep/a.txt")), FileRowText);
        ModalScript modal;
        modal.answer(vbOK);
        // The window's values are 16-bit, so the columns' ints are narrowed as they are passed.
        ExecuteSpecConv(grid.get(), int16_t(type), int16_t(option));
        QCOMPARE(f.read(QStringLiteral("out/deep/a.txt")), expected);
        VerifyOneSummary(modal, "文件转换");
    }

    // A word-processor row with the add-tag bit goes through an intermediate that is gone
    // afterwards (a UTF-8 input stays UTF-8 there: its UTF-16 output keeps a character Big5
    // lacks); a row of type other is copied.
    void specWordRowAndOtherRow_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("Big5") << QByteArray("\xB3\x6E\xC5\xE9") << QByteArray("\xFF\xFE\xDF\x8E\xD4\x9A");
        // The extra character has no Big5 form; it comes out in the UTF-16 result only because the
        // intermediate stayed UTF-8.
        QTest::newRow("UTF-8 with a character Big5 lacks")
            << QStringLiteral("軟體堃").toUtf8() << QByteArray("\xFF\xFE\xDF\x8E\xD4\x9A\x03\x58");
    }
    void specWordRowAndOtherRow()
    {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, expected);
        RunFixture f;
        auto grid = MakeEmptyFileGrid();
        // The word-processor kind together with add-tag sends this row through an intermediate
        // file before the final output.
        AddRow(grid.get(), f.makeFile(QStringLiteral("in/a.txt"), input), f.path(QStringLiteral("out/a.txt")),
               FileRowWord | FileRowAddTag);
        // The length 10 is given explicitly (3 escaped bytes plus " binary"), so the leading zero
        // byte does not cut the data short.
        const QByteArray other("\x00\x01\xFF binary", 10);
        AddRow(grid.get(), f.makeFile(QStringLiteral("in/b.bin"), other), f.path(QStringLiteral("out/b.bin")), 0);
        // A file already present under the name out/a.txt plus "tmp" must come through the run
        // untouched.
        f.makeFile(QStringLiteral("out/a.txttmp"), "someone's file");
        ModalScript modal;
        modal.answer(vbOK);
        ExecuteSpecConv(grid.get(), 10, 0);
        QCOMPARE(f.read(QStringLiteral("out/a.txt")), expected);
        QCOMPARE(f.read(QStringLiteral("out/b.bin")), other);
        QCOMPARE(f.read(QStringLiteral("out/a.txttmp")), QByteArray("someone's file"));
        // Only the two outputs and the file that was there before remain: the intermediate has
        // been removed.
        QCOMPARE(f.tree(QStringLiteral("out")), (QStringList{"a.txt", "a.txttmp", "b.bin"}));
    }

    // The done row is selected and kept in view with two rows below it.
    void runKeepsTheRowInView()
    {
        RunFixture f;
        auto grid = MakeEmptyFileGrid();
        for (int i = 1; i <= 30; ++i) {
            const QString name = QStringLiteral("in/%1.txt").arg(i);
            // Every row except row 12 is already marked processed, so the run works on row 12
            // alone.
            const int word = i == 12 ? FileRowText : (FileRowText | FileRowProcessed);
            AddRow(grid.get(), f.makeFile(name, "a"), f.path(QStringLiteral("out/%1.txt").arg(i)), word);
        }
        grid->setFixedRows(1);
        grid->resize(400, 200);
        grid->show();
        // Size the grid so that rows 1 to 10 are the ones in view: grown a pixel at a time from
        // nothing, it shows row 10 before row 11 whatever the font.
        int height = 1;
        grid->resize(400, height);
        // Grows the grid one pixel at a time until row 10 is visible; the check inside makes sure
        // row 11 never becomes visible first, so the view holds exactly rows 1 to 10.
        while (!grid->RowIsVisible(10)) {
            grid->resize(400, ++height);
            // A limit so that the loop cannot run forever if row 10 never shows.
            QVERIFY(height < 2000);
            QVERIFY2(!grid->RowIsVisible(11), "row 11 shows before row 10 does");
        }
        ModalScript modal;
        modal.answer(vbOK);
        ExecuteSpecConv(grid.get(), 3, 0);
        QVERIFY(RowProcessed(*grid, 12));
        // Keeping row 12 in view with two rows below it means showing row 14; with ten rows in
        // view the top row becomes 14 - 10 + 1 = 5.
        QCOMPARE(grid->TopRow(), 5);
        QCOMPARE(grid->RowSel(), 12);
        // Column 3 holds the output path (the AddItem text puts input in column 2 and output in
        // column 3), so that is the cell left selected.
        QCOMPARE(grid->ColSel(), 3);
    }

    // A folder tree mirrored: text and HTML converted, the rest copied, the run log written.
    void pathRunMirrorsATree()
    {
        RunFixture f;
        f.makeFile(QStringLiteral("in/a.txt"), Gb(QStringLiteral("软件")));
        f.makeFile(QStringLiteral("in/sub/b.htm"), Gb(QStringLiteral("<html><head></head><body>鼠标</body></html>")));
        f.makeFile(QStringLiteral("in/x.doc"), "DOC");
        f.makeFile(QStringLiteral("in/y.xls"), "XLS");
        f.makeFile(QStringLiteral("in/logo.gif"), "GIF");
        auto grid = MakeEmptyFileGrid(QStringLiteral("lstPath"));
        const QString in = f.path(QStringLiteral("in"));
        const QString out = f.path(QStringLiteral("out"));
        // One folder row maps the whole in tree onto out, with the text and add-tag bits.
        AddRow(grid.get(), in, out, FileRowText | FileRowAddTag);
        // Turns on the run log; the project path is set so that the first log line can be checked.
        gbRunLog = true;
        gvPrjFile = QStringLiteral("/p/x.wpp");
        ModalScript modal;
        modal.answer(vbOK);
        // The last argument is false, so office files are not sent to an office application, and
        // the call returns true for a run that did its row.
        QVERIFY(ExecutePathConv(grid.get(), ConvFlags{true, true, false, false}, gcolHtmlExt, true, false));
        QCOMPARE(f.read(QStringLiteral("out/a.txt")), Big5(QStringLiteral("軟體")));
        QVERIFY(f.read(QStringLiteral("out/sub/b.htm")).contains(Big5(QStringLiteral("滑鼠"))));
        QVERIFY(f.read(QStringLiteral("out/sub/b.htm")).contains("charset=big5"));
        // The .doc, .xls and .gif files come out byte for byte as they went in.
        QCOMPARE(f.read(QStringLiteral("out/x.doc")), QByteArray("DOC"));
        QCOMPARE(f.read(QStringLiteral("out/y.xls")), QByteArray("XLS"));
        QCOMPARE(f.read(QStringLiteral("out/logo.gif")), QByteArray("GIF"));
        QVERIFY(!RowFailed(*grid, 1));
        QVERIFY(RowProcessed(*grid, 1));
        // Keeps only the text after " => " on each log line, which leaves out whatever comes
        // before that marker.
        const QList<QByteArray> lines = f.runLog().split('\n');
        QStringList texts;
        for (const QByteArray& line : lines) {
            const qsizetype at = line.indexOf(" => ");
            if (at >= 0)
                texts << QString::fromUtf8(line.mid(at + 4)).trimmed();
        }
        QCOMPARE(texts, (QStringList{QStringLiteral("PathConv Started. gvPrjFile:/p/x.wpp"),
                                     QStringLiteral("PathConv:") + in + QLatin1Char('-') + out,
                                     QStringLiteral("...Files In Path:5, Skipped:3"), QStringLiteral("PathConv Done.")}));
        VerifyOneSummary(modal, "路径转换");
    }

    // Input folder and output joined with one "/", whatever the row's slashes.
    void pathRunJoinsWithOneSlash()
    {
        RunFixture f;
        f.makeFile(QStringLiteral("in/a.txt"), Gb(QStringLiteral("软件")));
        auto grid = MakeEmptyFileGrid(QStringLiteral("lstPath"));
        // Both paths end in a slash, and the output tree must still hold just a.txt, with no
        // empty-named or doubled-slash entry.
        AddRow(grid.get(), f.path(QStringLiteral("in/")), f.path(QStringLiteral("out/")), FileRowText);
        ModalScript modal;
        modal.answer(vbOK);
        ExecutePathConv(grid.get(), ConvFlags{true, true, false, false}, gcolHtmlExt, true, false);
        QCOMPARE(f.tree(QStringLiteral("out")), QStringList{"a.txt"});
    }

    // A text file of the HTML list gets its tag only when the row asks for it.
    void pathRunTagFollowsTheRow_data()
    {
        QTest::addColumn<int>("word");
        QTest::addColumn<bool>("tagged");
        // The same HTML file is converted both times; only the row's add-tag bit decides whether
        // the big5 charset meta goes in.
        QTest::newRow("add-tag row") << int(FileRowText | FileRowAddTag) << true;
        QTest::newRow("no add-tag") << int(FileRowText) << false;
    }
    void pathRunTagFollowsTheRow()
    {
        QFETCH(int, word);
        QFETCH(bool, tagged);
        RunFixture f;
        f.makeFile(QStringLiteral("in/a.htm"), Gb(kIndexGb));
        auto grid = MakeEmptyFileGrid(QStringLiteral("lstPath"));
        AddRow(grid.get(), f.path(QStringLiteral("in")), f.path(QStringLiteral("out")), word);
        ModalScript modal;
        modal.answer(vbOK);
        ExecutePathConv(grid.get(), ConvFlags{true, true, false, false}, gcolHtmlExt, true, false);
        QCOMPARE(f.read(QStringLiteral("out/a.htm")).contains("charset=big5"), tagged);
    }

    // Folder rows that would write into their input, or whose input is no folder, fail
    // without writing anything; the other rows run.
    void pathRowsThatCannotRun()
    {
        RunFixture f;
        f.makeFile(QStringLiteral("in/a.txt"), Gb(QStringLiteral("软件")));
        f.makeFile(QStringLiteral("good/b.txt"), Gb(QStringLiteral("软件")));
        const QStringList before = f.tree(QStringLiteral("in"));
        auto grid = MakeEmptyFileGrid(QStringLiteral("lstPath"));
        const QString in = f.path(QStringLiteral("in"));
        // Output equal to the input.
        AddRow(grid.get(), in, in, FileRowText);
        // Output inside the input tree.
        AddRow(grid.get(), in, f.path(QStringLiteral("in/out")), FileRowText);
        // Resolves to in/out2 once "." and "sub/.." are removed, so this is inside the input as
        // well.
        AddRow(grid.get(), in, f.path(QStringLiteral("in/./sub/../out2")), FileRowText);
        // The input folder does not exist.
        AddRow(grid.get(), f.path(QStringLiteral("gone")), f.path(QStringLiteral("out1")), FileRowText);
        // The input is a file, not a folder.
        AddRow(grid.get(), f.path(QStringLiteral("in/a.txt")), f.path(QStringLiteral("out3")), FileRowText);
        // A correct row after the five bad ones, which shows that the run goes on.
        AddRow(grid.get(), f.path(QStringLiteral("good")), f.path(QStringLiteral("out4")), FileRowText);
        ModalScript modal;
        modal.answer(vbOK);
        ExecutePathConv(grid.get(), ConvFlags{true, true, false, false}, gcolHtmlExt, true, false);
        for (int r = 1; r <= 5; ++r)
            QVERIFY2(RowFailed(*grid, r), qPrintable(QString::number(r)));
        QVERIFY(!RowFailed(*grid, 6));
        // The input tree is unchanged: neither in/out nor in/out2 was created.
        QCOMPARE(f.tree(QStringLiteral("in")), before);
        QVERIFY(!QFileInfo::exists(f.path(QStringLiteral("out1"))));
        QVERIFY(!QFileInfo::exists(f.path(QStringLiteral("out3"))));
        QCOMPARE(f.read(QStringLiteral("out4/b.txt")), Big5(QStringLiteral("軟體")));
        // One error record for each of the five failed rows.
        QCOMPARE(f.errorRecords(QStringLiteral("ExecutePathConv")), 5);
        QVERIFY(f.errorLog().contains(ToSystemCodePage(f.path(QStringLiteral("in/out")))));
    }

    void pathRunOfAnEmptyGrid()
    {
        RunFixture f;
        gbRunLog = true;
        auto grid = MakeEmptyFileGrid(QStringLiteral("lstPath"));
        ModalScript modal;
        // With no rows the call returns false, shows no box and writes no run log, even though
        // gbRunLog is set.
        QVERIFY(!ExecutePathConv(grid.get(), ConvFlags{true, true, false, false}, gcolHtmlExt, true, false));
        QCOMPARE(modal.asked().size(), 0);
        QCOMPARE(f.runLog(), QByteArray("<missing>"));
    }

    // With Office at its stand-in the Word window says once that Word cannot be started,
    // converts text, copies others and fails the document with a record; a folder row holding
    // a document fails and leaves no trace of it.
    void officeRowsFailWithoutOffice()
    {
        RunFixture f;
        auto grid = MakeEmptyFileGrid();
        AddRow(grid.get(), f.makeFile(QStringLiteral("in/a.txt"), Gb(QStringLiteral("软件"))), f.path(QStringLiteral("out/a.txt")), FileRowText);
        AddRow(grid.get(), f.makeFile(QStringLiteral("in/b.doc"), "DOC"), f.path(QStringLiteral("out/b.doc")), FileRowWord);
        AddRow(grid.get(), f.makeFile(QStringLiteral("in/c.gif"), "GIF"), f.path(QStringLiteral("out/c.gif")), 0);
        ModalScript modal;
        // Two OK answers: one for the box saying that Word cannot be started, one for the summary.
        modal.answer(vbOK).answer(vbOK);
        ExecuteDocConv(grid.get(), ConvFlags{true, true, false, false});
        QCOMPARE(f.read(QStringLiteral("out/a.txt")), Big5(QStringLiteral("軟體")));
        QCOMPARE(f.read(QStringLiteral("out/c.gif")), QByteArray("GIF"));
        QVERIFY(RowFailed(*grid, 2));
        QVERIFY(RowProcessed(*grid, 2));
        QCOMPARE(f.errorRecords(QStringLiteral("ExecuteDocConv")), 1);
        QVERIFY(f.errorLog().contains("b.doc"));
        QCOMPARE(f.tree(QStringLiteral("out")), (QStringList{"a.txt", "c.gif"}));
        // The Word warning comes first and only once, even though the failure belongs to the
        // second row of three.
        QCOMPARE(modal.messages(), (QStringList{QStringLiteral("无法启用Word程序"), Summary("DOC文件转换")}));
        QCOMPARE(modal.asked().first().icon, vbExclamation);
        QCOMPARE(modal.unexpected(), 0);

        // A second run, now a folder tree with the office route on (last argument true): the .doc
        // fails, and the whole row is marked failed.
        f.makeFile(QStringLiteral("tree/x.doc"), "DOC");
        f.makeFile(QStringLiteral("tree/a.txt"), Gb(QStringLiteral("软件")));
        auto folders = MakeEmptyFileGrid(QStringLiteral("lstPath"));
        AddRow(folders.get(), f.path(QStringLiteral("tree")), f.path(QStringLiteral("treeout")), FileRowText);
        ModalScript second;
        second.answer(vbOK);
        ExecutePathConv(folders.get(), ConvFlags{true, true, false, false}, gcolHtmlExt, true, true);
        QVERIFY(RowFailed(*folders, 1));
        // Only the converted text file reaches the output tree; nothing of x.doc is left there.
        QCOMPARE(f.tree(QStringLiteral("treeout")), QStringList{"a.txt"});
    }

    // The folder-tree run starts each application at the first file of its kind and quits it
    // once, after the last file; a start that fails fails that file, and the next file of the
    // kind tries again.
    void folderTreeHoldsEachApplicationOnce()
    {
        RunFixture f;
        int excelStarts = 0, excelQuits = 0, pptStarts = 0, pptQuits = 0;
        QStringList steps;
        // The first Excel start fails (1 > 1 is false) and later ones succeed, so the first
        // workbook reached fails and the next one restarts Excel.
        Office().InitExcelApp = [&] { return ++excelStarts > 1; };
        Office().ExitExcelApp = [&] { steps << QStringLiteral("quit"); ++excelQuits; };
        Office().InitPowerPointApp = [&] { ++pptStarts; return true; };
        Office().ExitPowerPointApp = [&] { steps << QStringLiteral("quit"); ++pptQuits; };
        // One converter serves both applications; it records each call and writes the output so
        // that it can be counted.
        const OfficeServices::Converter convert = [&](DlgProgress&, const QString&, const QString& out, ConvFlags) {
            steps << QStringLiteral("convert");
            WriteFileBytes(out, "converted");
            return true;
        };
        Office().ConvertXLS = convert;
        Office().ConvertPPT = convert;
        // Three Excel files and three PowerPoint files in one folder.
        for (const char* name : {"a.xls", "b.xlsx", "c.xlsm", "d.ppt", "e.pptx", "f.ppsx"})
            f.makeFile(QStringLiteral("tree/") + QLatin1String(name), "X");
        auto folders = MakeEmptyFileGrid(QStringLiteral("lstPath"));
        AddRow(folders.get(), f.path(QStringLiteral("tree")), f.path(QStringLiteral("treeout")), FileRowText);
        ModalScript modal;
        modal.answer(vbOK);
        ExecutePathConv(folders.get(), ConvFlags{true, true, false, false}, gcolHtmlExt, true, true);
        // Traced: one start fails and one succeeds for Excel, one start for PowerPoint; five files
        // are converted (two Excel, three PowerPoint); then each application quits once, after all
        // the conversions.
        QCOMPARE(excelStarts, 2);
        QCOMPARE(excelQuits, 1);
        QCOMPARE(pptStarts, 1);
        QCOMPARE(pptQuits, 1);
        QCOMPARE(steps, (QStringList{"convert", "convert", "convert", "convert", "convert", "quit", "quit"}));
        // Five outputs: the workbook whose start failed has none.
        QCOMPARE(f.tree(QStringLiteral("treeout")).size(), 5);
        // The one failed file fails the whole folder row.
        QVERIFY(RowFailed(*folders, 1));
    }

    // Excel and PowerPoint runs stop at once when their application cannot be started.
    void officeApplicationThatCannotStart_data()
    {
        QTest::addColumn<bool>("excel");
        QTest::addColumn<bool>("scheduled");
        QTest::newRow("Excel") << true << false;
        QTest::newRow("PowerPoint") << false << false;
        QTest::newRow("Excel, scheduled") << true << true;
        QTest::newRow("PowerPoint, scheduled") << false << true;
    }
    void officeApplicationThatCannotStart()
    {
        QFETCH(bool, excel);
        QFETCH(bool, scheduled);
        RunFixture f;
        gbSchedRun = scheduled;
        auto grid = MakeEmptyFileGrid();
        // A plain text row: the run stops before any row, so its kind does not matter.
        AddRow(grid.get(), f.makeFile(QStringLiteral("in/a.txt"), "a"), f.path(QStringLiteral("out/a.txt")), FileRowText);
        ModalScript modal;
        modal.answer(vbOK);
        if (excel)
            ExecuteXlsConv(grid.get(), ConvFlags{true, true, false, false});
        else
            ExecutePPTConv(grid.get(), ConvFlags{true, true, false, false});
        // The row is not even marked processed, because the run stopped before reaching it.
        QVERIFY(!RowProcessed(*grid, 1));
        if (scheduled) {
            // A scheduled run shows no box and writes one error record instead, which names the
            // application.
            QCOMPARE(modal.asked().size(), 0);
            QCOMPARE(f.errorRecords(excel ? QStringLiteral("ExecuteXlsConv") : QStringLiteral("ExecutePPTConv")), 1);
            QVERIFY(f.errorLog().contains(excel ? "Excel" : "PowerPoint"));
            return;
        }
        // Interactively there is a single exclamation box and no summary.
        QCOMPARE(modal.messages(), QStringList{excel ? QStringLiteral("无法启用Excel程序") : QStringLiteral("无法启用PowerPoint程序")});
        QCOMPARE(modal.asked().first().icon, vbExclamation);
    }

    // The bar counts the run's files from 0, its text "n / m" files done; a file's own steps
    // move it within that file's share.
    void progressCountsTheFiles()
    {
        RunFixture f;
        Office().InitExcelApp = [] { return true; };
        Office().ExitExcelApp = [] {};
        QList<int> bar;
        QStringList counts;
        // Reads the bar before each file and again after a step of 50 within that file.
        Office().ConvertXLS = [&](DlgProgress& progress, const QString& in, const QString& out, ConvFlags) {
            bar << progress.ProgressBar1->value();
            counts << progress.ProgressBar1->text();
            progress.ShowStep(in, 50);
            bar << progress.ProgressBar1->value();
            WriteFileBytes(out, "converted");
            return true;
        };
        auto grid = MakeEmptyFileGrid(QStringLiteral("lstXls"));
        for (const QString& name : {QStringLiteral("a.xls"), QStringLiteral("b.xls"), QStringLiteral("c.xls")})
            AddRow(grid.get(), f.makeFile(QStringLiteral("in/") + name, "X"), f.path(QStringLiteral("out/") + name),
                   FileRowExcel);
        ModalScript modal;
        modal.answer(vbOK);
        ExecuteXlsConv(grid.get(), ConvFlags{true, true, false, false});
        // Three files give each a share of 100/3; before file k the bar is k*100/3 (0, 33, 66),
        // and halfway through it is (k+0.5)*100/3 (16, 50, 83), truncated.
        QCOMPARE(bar, (QList<int>{0, 16, 33, 50, 66, 83}));
        // The text counts the files already done out of three, read before each file starts.
        QCOMPARE(counts, (QStringList{"0 / 3", "1 / 3", "2 / 3"}));
    }

    // An input the library cannot read fails its row with the system's reason, not the
    // library's bare code; the next row still converts.
    void unreadableInputSaysWhy_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("removed before the run") << "missing" << "No such file or directory";
        QTest::newRow("a folder") << "folder" << "file to open is a directory";
        QTest::newRow("a link to itself") << "loop" << "Too many levels of symbolic links";
    }
    void unreadableInputSaysWhy()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        RunFixture f;
        const QString bad = f.path(QStringLiteral("in/bad.txt"));
        // The in folder exists in every case; in the "missing" case bad.txt itself is never
        // created.
        QDir().mkpath(f.path(QStringLiteral("in")));
        if (kind == QLatin1String("folder"))
            QDir().mkpath(bad);
        else if (kind == QLatin1String("loop"))
            QFile::link(bad, bad);
        auto grid = MakeEmptyFileGrid();
        AddRow(grid.get(), bad, f.path(QStringLiteral("out/bad.txt")), FileRowText);
        AddRow(grid.get(), f.makeFile(QStringLiteral("in/good.txt"), "\xBA\xBA\xD7\xD6"), f.path(QStringLiteral("out/good.txt")),
               FileRowText);
        ModalScript modal;
        modal.answer(vbOK);
        ExecuteSpecConv(grid.get(), 3, 0);
        QVERIFY(RowFailed(*grid, 1));
        QVERIFY(!RowFailed(*grid, 2));
        const QByteArray log = f.errorLog();
        // The record reads "<input> cannot be read: <system reason>".
        QVERIFY2(log.contains((bad + QStringLiteral(" cannot be read: ") + reason).toUtf8()), log.constData());
        // The library's own return-code wording does not appear in the log.
        QVERIFY(!log.contains("Return :"));
        QVERIFY(!QFileInfo::exists(f.path(QStringLiteral("out/bad.txt"))));
    }

    // With a started application the own rows go to its converter; a False result fails the row.
    void officeConverterResults()
    {
        RunFixture f;
        int started = 0, quit = 0;
        // The counters show that one start and one quit serve both rows.
        Office().InitExcelApp = [&] { ++started; return true; };
        Office().ExitExcelApp = [&] { ++quit; };
        QList<int> bar;
        QStringList shown;
        // The bad row's converter returns false without writing, which fails the row and leaves no
        // output.
        Office().ConvertXLS = [&](DlgProgress& progress, const QString& in, const QString& out, ConvFlags) {
            bar << progress.ProgressBar1->value();
            shown << progress.labFile->text();
            if (in.endsWith(QLatin1String("bad.xls")))
                return false;
            WriteFileBytes(out, "converted");
            return true;
        };
        auto grid = MakeEmptyFileGrid(QStringLiteral("lstXls"));
        AddRow(grid.get(), f.makeFile(QStringLiteral("in/good.xls"), "X"), f.path(QStringLiteral("out/good.xls")), FileRowExcel);
        AddRow(grid.get(), f.makeFile(QStringLiteral("in/bad.xls"), "X"), f.path(QStringLiteral("out/bad.xls")), FileRowExcel);
        ModalScript modal;
        modal.answer(vbOK);
        ExecuteXlsConv(grid.get(), ConvFlags{true, true, false, false});
        QCOMPARE(started, 1);
        QCOMPARE(quit, 1);
        // The bar shows the share of rows handled before each row; the label the row's input.
        QCOMPARE(bar, (QList<int>{0, 50}));
        QCOMPARE(shown, (QStringList{f.path(QStringLiteral("in/good.xls")), f.path(QStringLiteral("in/bad.xls"))}));
        QVERIFY(!RowFailed(*grid, 1));
        QVERIFY(RowFailed(*grid, 2));
        // Only the good row's output exists.
        QCOMPARE(f.tree(QStringLiteral("out")), QStringList{"good.xls"});
        VerifyOneSummary(modal, "XLS文件转换");
    }

    // A Word row whose conversion fails leaves no output and no file of its own beside it,
    // and a file that happens to bear an intermediate's name stays as it was.
    void failedWordRowLeavesNothing()
    {
        RunFixture f;
        QString seenOutput;
        // Word starts, so the row reaches the converter, which notes the path it was given and
        // then fails.
        Office().InitWordApp = [] { return true; };
        Office().ConvertDOC = [&](DlgProgress&, const QString&, const QString& output, ConvFlags) {
            seenOutput = output;
            return false;
        };
        // An unrelated file that bears a name the run could use for an intermediate; it has to
        // survive.
        f.makeFile(QStringLiteral("out/b.doc.wpc"), "keep");
        auto grid = MakeEmptyFileGrid();
        AddRow(grid.get(), f.makeFile(QStringLiteral("in/b.doc"), "DOC"), f.path(QStringLiteral("out/b.doc")), FileRowWord);
        ModalScript modal;
        modal.answer(vbOK);
        ExecuteDocConv(grid.get(), ConvFlags{true, true, false, false});
        // The office stores privately, under the output's name, never into the output folder.
        QCOMPARE(QFileInfo(seenOutput).fileName(), QStringLiteral("b.doc"));
        QVERIFY(!seenOutput.startsWith(f.path(QStringLiteral("out"))));
        // The private folder the office was given to store into is gone after the run.
        QVERIFY(!QFileInfo::exists(QFileInfo(seenOutput).path()));
        QVERIFY(RowFailed(*grid, 1));
        QCOMPARE(f.read(QStringLiteral("out/b.doc.wpc")), QByteArray("keep"));
        // Nothing but the file that was there beforehand is left in out.
        QCOMPARE(f.tree(QStringLiteral("out")), QStringList{"b.doc.wpc"});
    }

    // Commands, window switches, drops and the scheduler tick that arrive while a run turns the
    // event loop change nothing.
    void commandsDuringARunDoNothing()
    {
        RunFixture f;
        auto grid = MakeEmptyFileGrid();
        for (int i = 0; i < 3; ++i)
            AddRow(grid.get(), f.makeFile(QStringLiteral("in/%1.txt").arg(i), Gb(QStringLiteral("软件"))),
                   f.path(QStringLiteral("out/%1.txt").arg(i)), FileRowText);
        bool sawRunning = false;
        QTimer timer;
        timer.setInterval(0);
        // Fires on each turn of the event loop but acts only during the run: it drops a file, adds
        // a folder, selects rows 1 to 2 and presses Delete.
        QObject::connect(&timer, &QTimer::timeout, [&] {
            if (!gbBatchRunning)
                return;
            sawRunning = true;
            FileListDropFiles(grid.get(), {f.makeFile(QStringLiteral("late/x.txt"))}, gcolTextExt, gcolWordExt,
                              ConvFlags{true, true, false, false}, false);
            DirListAdd(grid.get(), f.path(QStringLiteral("late")), ConvFlags{true, true, false, false}, false);
            grid->setRow(1);
            grid->setRowSel(2);
            FileListDeleteRows(grid.get(), vbKeyDelete, 0);
        });
        timer.start();
        ModalScript modal;
        modal.answer(vbOK);
        ExecuteHtmlConv(grid.get(), ConvFlags{true, true, false, false});
        timer.stop();
        QVERIFY(sawRunning);
        // Header plus the three rows: nothing was added or deleted.
        QCOMPARE(grid->Rows(), 4);
        // The running flag is cleared once the run returns.
        QVERIFY(!gbBatchRunning);
        QCOMPARE(modal.messages(), QStringList{Summary("HTML文件转换")});
    }

    // The stand-in: detections False (a test can set them), starts and converters False, the
    // Word 97 copy raises run-time error 429.
    void officeStandIn()
    {
        RunFixture f;
        OfficeServices& office = Office();
        // By default every detection and start returns false, and so does a converter call.
        QVERIFY(!office.DetectWord() && !office.DetectExcel() && !office.DetectPowerPoint());
        QVERIFY(!office.InitWordApp() && !office.InitExcelApp() && !office.InitPowerPointApp());
        QVERIFY(!office.ConvertDOC(dlgProgress(), "/a", "/b", ConvFlags{true, true, false, false}));
        // Removes the progress window that was obtained for the converter call.
        UnloadForm<DlgProgress>();
        // An override set on the object returned by Office() holds for later calls through
        // Office().
        office.DetectWord = [] { return true; };
        QVERIFY(Office().DetectWord());
        try {
            // This call has to raise a RuntimeError with number 429 rather than return.
            office.WordSaveAsWord8(QStringLiteral("/a.rtf"), QStringLiteral("/a.doc"));
            QFAIL("no failure raised");
        } catch (const RuntimeError& e) {
            QCOMPARE(e.number(), 429);
            QCOMPARE(e.description(), QStringLiteral("Office document conversion is not available"));
        }
    }

    // A 0-byte input gives a 0-byte output.
    void emptyInputGivesEmptyOutput()
    {
        RunFixture f;
        auto grid = MakeEmptyFileGrid();
        // Both inputs are empty: one text row that is converted, and one row of flag word 0 that
        // is copied.
        AddRow(grid.get(), f.makeFile(QStringLiteral("in/a.txt"), QByteArray()), f.path(QStringLiteral("out/a.txt")), FileRowText);
        AddRow(grid.get(), f.makeFile(QStringLiteral("in/b.gif"), QByteArray()), f.path(QStringLiteral("out/b.gif")), 0);
        ModalScript modal;
        modal.answer(vbOK);
        ExecuteSpecConv(grid.get(), 3, 1);
        // An empty output exists: read() returns the marker "<missing>" only for an absent file,
        // so this comparison would catch one.
        QCOMPARE(f.read(QStringLiteral("out/a.txt")), QByteArray());
        QCOMPARE(f.read(QStringLiteral("out/b.gif")), QByteArray());
    }
};

TEZ_REGISTER_TEST(TestBatchRuns)
#include "test_batch_runs.moc"
