// Characters an 8-bit output's code page has no code for (GB18030 to Big5: 喆 堃 槑) are written
// as "?" and named: every route that writes 8-bit text records the output, its input, how many
// and the first with their lines, in the run log (whatever its switch says) and in the error
// log, and an attended run's end message says that some files lost characters. HTML output
// keeps them as character references and loses none.
#include "RunFixture.h"
#include "batch/BatchRuns.h"
#include "common/TestMain.h"
#include "common/UnattendedIf.h"
#include "core/CheckedFileWrite.h"
#include "platform/ModalScript.h"
#include "platform/MsgBox.h"
#include "resources/StringTable.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace {

const QString kNames = QStringLiteral("张喆、王堃\r\n槑");

QByteArray NamesInBig5() { return Big5(QStringLiteral("張")) + "?" + Big5(QStringLiteral("、王")) + "?\r\n?"; }

// What the logs say of an output written from an input with kNames.
QString LostRecord(const QString& output, const QString& input)
{
    return output + QStringLiteral(" (converted from ") + input +
           QStringLiteral("): 3 characters have no code in the file's code page and were written as \"?\": "
                          "喆 (U+5586, line 1), 堃 (U+5803, line 1), 槑 (U+69D1, line 2)");
}

enum class Route { EncodingPair, HtmlWindow, WordWindow, FolderTree };

// Runs the route over one text row (or one folder row holding in/a.txt); the output is out/a.txt.
void RunRoute(Route route, RunFixture& f)
{
    auto grid = MakeEmptyFileGrid(route == Route::FolderTree ? QStringLiteral("lstPath") : QStringLiteral("lstDoc"));
    const ConvFlags toTraditional{true, false, false, false};
    if (route == Route::FolderTree) {
        AddRow(grid.get(), f.path(QStringLiteral("in")), f.path(QStringLiteral("out")), FileRowText);
        ExecutePathConv(grid.get(), toTraditional, gcolHtmlExt, true, false);
        return;
    }
    AddRow(grid.get(), f.path(QStringLiteral("in/a.txt")), f.path(QStringLiteral("out/a.txt")), FileRowText);
    if (route == Route::EncodingPair)
        ExecuteSpecConv(grid.get(), 3, 0);
    else if (route == Route::HtmlWindow)
        ExecuteHtmlConv(grid.get(), toTraditional);
    else
        ExecuteDocConv(grid.get(), toTraditional);
    QVERIFY(!RowFailed(*grid, 1));
}

}  // namespace

class TestLostCharacters : public QObject {
    Q_OBJECT

private slots:
    void routesNameLostCharacters_data()
    {
        QTest::addColumn<int>("route");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<bool>("unattended");
        QTest::addColumn<QByteArray>("input");
        const QByteArray gb = Gb(kNames);
        QTest::newRow("encoding pair") << int(Route::EncodingPair) << LoadResString(4039) << false << gb;
        QTest::newRow("encoding pair, unattended") << int(Route::EncodingPair) << LoadResString(4039) << true << gb;
        // The pair writes a UTF-8 input in its 8-bit target too.
        QTest::newRow("encoding pair, UTF-8 input") << int(Route::EncodingPair) << LoadResString(4039) << false << kNames.toUtf8();
        QTest::newRow("HTML window") << int(Route::HtmlWindow) << LoadResString(4031) << false << gb;
        QTest::newRow("Word window") << int(Route::WordWindow) << LoadResString(4032) << false << gb;
        QTest::newRow("folder tree") << int(Route::FolderTree) << LoadResString(4035) << false << gb;
        QTest::newRow("folder tree, unattended") << int(Route::FolderTree) << LoadResString(4035) << true << gb;
    }
    void routesNameLostCharacters()
    {
        QFETCH(int, route);
        QFETCH(QString, summary);
        QFETCH(bool, unattended);
        QFETCH(QByteArray, input);
        RunFixture f;
        const QString inputPath = f.makeFile(QStringLiteral("in/a.txt"), input);
        ModalScript modal;
        if (!unattended)
            modal.answer(vbOK);
        {
            const auto guard = UnattendedIf(unattended);
            RunRoute(Route(route), f);
        }
        QCOMPARE(f.read(QStringLiteral("out/a.txt")), NamesInBig5());
        const QString record = LostRecord(f.path(QStringLiteral("out/a.txt")), inputPath);
        QVERIFY2(FromSystemCodePage(f.errorLog()).contains(record), f.errorLog().constData());
        QVERIFY2(FromSystemCodePage(f.runLog()).contains(record), f.runLog().constData());
        QCOMPARE(modal.messages(), unattended ? QStringList()
                                              : QStringList{summary + QStringLiteral("\r\n") + LoadResString(4025) +
                                                            QStringLiteral("\r\n") + LoadResString(4101)});
        QCOMPARE(modal.unexpected(), 0);
    }

    // A row whose input the user is asked about converts on the interface thread in its turn
    // (a Big5 text in a GB list, converted as GB after "是"): its lost characters are named too.
    void rowAskedAboutNamesThemToo()
    {
        RunFixture f;
        const QByteArray big5Text = ReadFileBytes(QStringLiteral(TEZDESK_TESTS_DIR "/common/encodings/big5-wikipedia.txt"));
        const QString input = f.makeFile(QStringLiteral("in/a.txt"), big5Text);
        auto grid = MakeEmptyFileGrid();
        AddRow(grid.get(), input, f.path(QStringLiteral("out/a.txt")), FileRowText);
        ModalScript modal;
        modal.answer(vbYes).answer(vbOK);
        ExecuteSpecConv(grid.get(), 3, 0);
        QVERIFY(!RowFailed(*grid, 1));
        QCOMPARE(modal.asked().size(), 2);
        QCOMPARE(modal.asked().last().text, LoadResString(4039) + QStringLiteral("\r\n") + LoadResString(4025) +
                                                QStringLiteral("\r\n") + LoadResString(4101));
        QVERIFY2(FromSystemCodePage(f.errorLog()).contains(f.path(QStringLiteral("out/a.txt")) + QStringLiteral(" (converted from ") +
                                                           input + QStringLiteral("): ")),
                 f.errorLog().constData());
    }

    // An HTML page keeps the characters as references: nothing is lost, nothing recorded, and
    // the end message is the plain one.
    void htmlKeepsThemAsReferences()
    {
        RunFixture f;
        const QString input = f.makeFile(QStringLiteral("in/a.htm"), Gb(QStringLiteral("<html><body>") + kNames + QStringLiteral("</body></html>")));
        auto grid = MakeEmptyFileGrid(QStringLiteral("lstHtml"));
        AddRow(grid.get(), input, f.path(QStringLiteral("out/a.htm")), FileRowText);
        ModalScript modal;
        modal.answer(vbOK);
        ExecuteHtmlConv(grid.get(), ConvFlags{true, false, false, false});
        QVERIFY(f.read(QStringLiteral("out/a.htm")).contains("&#21894;"));
        QVERIFY(!f.errorLog().contains("written as"));
        QCOMPARE(modal.messages(), QStringList{LoadResString(4031) + QStringLiteral("\r\n") + LoadResString(4025)});
    }

    // A tree file whose name the file-name encoding cannot show converts under another name:
    // the records name it by its own.
    void treeFileWithANameTheEncodingCannotShow()
    {
        RunFixture f;
        const QByteArray in = QFile::encodeName(f.makeFolder(QStringLiteral("in")));
        const QByteArray file = in + "/\xb0\xa1.txt";
        const int fd = ::open(file.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        QVERIFY(fd >= 0);
        const QByteArray bytes = Gb(kNames);
        QCOMPARE(::write(fd, bytes.constData(), bytes.size()), ssize_t(bytes.size()));
        ::close(fd);
        auto grid = MakeEmptyFileGrid(QStringLiteral("lstPath"));
        AddRow(grid.get(), QFile::decodeName(in), f.path(QStringLiteral("out")), FileRowText);
        ModalScript modal;
        modal.answer(vbOK);
        ExecutePathConv(grid.get(), ConvFlags{true, false, false, false}, gcolHtmlExt, true, false);
        QVERIFY(!RowFailed(*grid, 1));
        const QByteArray out = QFile::encodeName(f.path(QStringLiteral("out"))) + "/\xb0\xa1.txt";
        QVERIFY2(FromSystemCodePage(f.errorLog()).contains(LostRecord(ShownPath(out), ShownPath(file))), f.errorLog().constData());
        // Names Qt cannot show are removed by their bytes.
        std::filesystem::remove_all(in.toStdString());
        std::filesystem::remove_all(out.toStdString());
    }
};

TEZ_REGISTER_TEST(TestLostCharacters)
#include "test_lost_characters.moc"
