// The Word window's run and the Word document converter on the program's office, with real
// .doc files made through the office: every place of a document converted (body, header,
// footer, text frame, table), its title, the output font; vocabulary only; proper nouns kept
// whole; a library that fails; an output that is its own input; a corrupt document among
// good ones; an office that cannot start.
#include "common/GeneratedTables.h"
#include "common/ConverterTestSetUp.h"
#include "common/OfficeTestSupport.h"
#include "common/ProgramTableList.h"
#include "common/TestMain.h"

#include "app/Composition.h"
#include "batch/BatchRuns.h"
#include "core/ConvFlags.h"
#include "core/FileRowFlags.h"
#include "core/Globals.h"
#include "core/LoadedTableList.h"
#include "core/dlgProgress.h"
#include "core/frmMain.h"
#include "core/mTezC.h"
#include "office/OfficeServices.h"
#include "office/OfficeSession.h"
#include "platform/CodePage.h"
#include "platform/FlexGrid.h"
#include "platform/ModalScript.h"
#include "platform/MsgBox.h"
#include "platform/office/OfficeSuite.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using office::DocumentKind;
using office_session::ProgramOffice;
using office_tests::DocumentTexts;

namespace {

// One term pair for a conversion table: the Traditional form and the Simplified form, passed in
// that order to _TezPCTInsertItem.
struct Item {
    QString trad;
    QString simp;
};

// A table to build for one test: its items in insertion order, and the status set on it both in
// the library and in the program's list; the rows of properNounsKeptWhole use 3 for a proper-noun
// table in use and 2 for one not in use.
struct Table {
    QList<Item> items;
    int32_t status = 1;
};

// Puts the same text in all six places of the document (body, header, footer, frame, table,
// shape), so after conversion every word found in any story can be held to one expected string.
DocumentTexts EveryPlace(const QString& text, const QString& title)
{
    DocumentTexts t;
    t.body = t.header = t.footer = t.frame = t.table = t.shape = text;
    t.title = title;
    return t;
}

// The words of every story of the document (a table's text may come with the body's too).
QStringList Words(const office::OfficeDocument& document)
{
    // Splitting on runs of whitespace with empty parts skipped means line breaks and padding
    // between stories never add words, so the count depends only on the places that carried text.
    static const QRegularExpression space(QStringLiteral("\\s+"));
    QStringList words;
    for (const QString& text : document.StoryTexts())
        words += text.split(space, Qt::SkipEmptyParts);
    return words;
}

// SHA-256 of the file's whole contents, used to show a source document left byte for byte as it
// was; a file that cannot be opened gives an empty array.
QByteArray Hash(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256) : QByteArray();
}

// Appends one row and fills it: column 2 is the input path, column 3 the output path, and the row
// data holds the kind flag. On a grid from EmptyGrid the first call makes row 1, the second row 2,
// and so on, which is why the tests check rows from 1.
void AddRow(FlexGrid& grid, const QString& input, const QString& output, int32_t rowWord)
{
    grid.setRows(grid.Rows() + 1);
    const int row = grid.Rows() - 1;
    grid.setTextMatrix(row, 2, input);
    grid.setTextMatrix(row, 3, output);
    grid.setRowData(row, rowWord);
}

// Four columns and one non-fixed row, so row 0 is a blank row that no test looks at.
std::unique_ptr<FlexGrid> EmptyGrid()
{
    auto grid = std::make_unique<FlexGrid>();
    grid->setCols(4);
    grid->setRows(1);
    grid->setFixedRows(0);
    return grid;
}

// A row counts as done when the processed flag is set and column 0 is left empty; a failed row is
// processed too but carries "." in column 0.
bool RowDone(FlexGrid& grid, int row) { return (grid.RowData(row) & FileRowProcessed) && grid.TextMatrix(row, 0).isEmpty(); }
bool RowFailed(FlexGrid& grid, int row) { return (grid.RowData(row) & FileRowProcessed) && grid.TextMatrix(row, 0) == QStringLiteral("."); }

// While alive, gbSchedRun has the value.
struct ScheduledRun {
    // The old value is put back in the destructor, so the flag is restored even when a QCOMPARE
    // inside the scope returns from the test early.
    explicit ScheduledRun(bool on) : old(gbSchedRun) { gbSchedRun = on; }
    ~ScheduledRun() { gbSchedRun = old; }
    bool old;
};

}  // namespace

// Lets QTest::addColumn and QFETCH carry these types in data-driven rows.
Q_DECLARE_METATYPE(ConvFlags)
Q_DECLARE_METATYPE(QList<Table>)

class TestConvertDoc : public QObject {
    Q_OBJECT
private:
    // Holds every document and table file the tests make; its path is also handed to
    // StartConverterTests.
    QTemporaryDir m_dir;
    std::unique_ptr<office_tests::ErrorLogFile> m_log;
    // The program's table list, kept in the same order and with the same statuses as the library
    // tables each test builds.
    test_tables::ProgramTableList m_tables;
    // Counter behind newName: successive calls give f1, f2, f3 and so on with the given suffix, so
    // no two files made during the run share a name.
    int m_files = 0;

    QString newName(const QString& suffix) { return m_dir.filePath(QStringLiteral("f%1%2").arg(++m_files).arg(suffix)); }

    // A Word 97 document with the texts, made through the office.
    QString writeDoc(const DocumentTexts& texts)
    {
        // The RTF is only a carrier: the office loads it and stores it with the Word 97 filter,
        // then it is deleted so only the .doc remains in the folder.
        const QString rtf = newName(QStringLiteral(".rtf"));
        office_tests::WriteBytes(rtf, office_tests::RtfDocument(texts));
        const QString doc = newName(QStringLiteral(".doc"));
        ProgramOffice().Load(rtf, DocumentKind::Text).StoreAs(doc, QString::fromLatin1(office::kFilterWord97));
        QFile::remove(rtf);
        return doc;
    }

    // The tables as the program's list and the library's, in order, with their statuses.
    void useTables(const QList<Table>& tables)
    {
        // Dropped first so tables from an earlier row or test never stay in the list. Each table
        // gets a fresh .pct file, its items go in at indexes 0, 1, and onward, and the same status
        // goes to the library handle and to m_tables, so the list's order is the order given.
        m_tables.Drop();
        for (const Table& table : tables) {
            int32_t h = 0;
            QCOMPARE(_TezNewPCT(ghStmt, ToSystemCodePage(newName(QStringLiteral(".pct"))).constData(), &h), 0);
            for (int i = 0; i < table.items.size(); ++i)
                _TezPCTInsertItem(h, i, ToSystemCodePage(table.items[i].trad).constData(),
                                  ToSystemCodePage(table.items[i].simp).constData(), 1);
            _TezSetPCTStatus(h, table.status);
            m_tables.Add(h, table.status);
        }
    }
    void useRegionalTable()
    {
        // One table loaded from Regional.pct in the generated data folder, set to status 1 in the
        // library and in the list.
        m_tables.Drop();
        int32_t h = 0;
        QCOMPARE(_TezLoadPCT(ghStmt, ToSystemCodePage(QDir(generated_tables::dataDir()).filePath(QStringLiteral("Regional.pct"))).constData(), &h), 0);
        _TezSetPCTStatus(h, 1);
        m_tables.Add(h, 1);
    }

private slots:
    void initTestCase()
    {
        // The folder must exist before StartConverterTests uses it; the list is emptied once so
        // the first test starts with no tables.
        QVERIFY(m_dir.isValid());
        office_tests::StartConverterTests(m_dir);
        ComposeProgram();
        m_tables.Drop();
    }
    // A fresh error-log reader for each test, so procedures() reports only the records written
    // during that test.
    void init() { m_log = std::make_unique<office_tests::ErrorLogFile>(); }
    void cleanup()
    {
        m_log.reset();
        m_tables.Drop();
    }
    void cleanupTestCase()
    {
        // Stops the shared office and checks that it no longer runs.
        office_session::StopProgramOffice();
        QVERIFY(!ProgramOffice().IsRunning());
    }

    // The Word window's run: the five places and the title in the output script and usage,
    // the output font on every run, the row done and its document logged closed, no intermediate
    // left, no box when scheduled.
    void wordRunConvertsEveryPlace_data()
    {
        // Each row gives the flags, the source text, the word every place must become, the
        // expected title, and the font every story run must carry afterward.
        QTest::addColumn<ConvFlags>("flags");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("converted");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("font");
        QTest::newRow("code and vocabulary toward Traditional")
            << ConvFlags{true, true, false, false} << QStringLiteral("软件和鼠标") << QStringLiteral("軟體和滑鼠")
            << QStringLiteral("軟體") << QStringLiteral("細明體");
        QTest::newRow("code only toward Traditional")
            << ConvFlags{true, false, false, false} << QStringLiteral("软件和鼠标") << QStringLiteral("軟件和鼠標")
            << QStringLiteral("軟件") << QStringLiteral("細明體");
        QTest::newRow("code and vocabulary toward Simplified")
            << ConvFlags{true, true, true, true} << QStringLiteral("軟體和滑鼠") << QStringLiteral("软件和鼠标")
            << QStringLiteral("软件") << QStringLiteral("宋体");
        QTest::newRow("vocabulary only, Simplified text toward Traditional usage")
            << ConvFlags{false, true, false, false} << QStringLiteral("软件和鼠标") << QStringLiteral("软体和滑鼠")
            << QStringLiteral("软体") << QStringLiteral("宋体");
        QTest::newRow("vocabulary only, Simplified text toward Simplified usage")
            << ConvFlags{false, true, false, true} << QStringLiteral("软体和滑鼠") << QStringLiteral("软件和鼠标")
            << QStringLiteral("软件") << QStringLiteral("宋体");
    }
    void wordRunConvertsEveryPlace()
    {
        QFETCH(ConvFlags, flags);
        QFETCH(QString, text);
        QFETCH(QString, converted);
        QFETCH(QString, title);
        QFETCH(QString, font);
        useRegionalTable();
        // The title is the first two characters of the text: "软件和鼠标" gives "软件", which the first
        // row expects back as "軟體".
        const QString doc = writeDoc(EveryPlace(text, text.left(2)));
        const QByteArray sourceHash = Hash(doc);
        qsizetype sourceWords = 0;
        {
            office::OfficeDocument source = ProgramOffice().Load(doc, DocumentKind::Text);
            // The source's word count is what the output is held to; the font check makes sure the
            // source does not already carry the target fonts, or the later font comparison would
            // prove nothing.
            sourceWords = Words(source).size();
            QVERIFY(sourceWords >= 5);
            QVERIFY(source.StoryRunFonts() != QStringList{font + QLatin1Char('|') + font});
        }
        QTemporaryDir out;
        // The folder sub does not exist yet; the row's output still has to end up there as a.doc.
        const QString output = out.filePath(QStringLiteral("sub/a.doc"));
        auto grid = EmptyGrid();
        AddRow(*grid, doc, output, FileRowWord);
        office_tests::RunLogFile runLog;
        {
            // Scheduled, so no box may be asked for at all; ModalScript records each one that is.
            ScheduledRun scheduled(true);
            ModalScript modal;
            ExecuteDocConv(grid.get(), flags);
            QCOMPARE(modal.asked().size(), 0);
        }
        QVERIFY(RowDone(*grid, 1));
        // No error record, and exactly one "Document Closed:" line in the run log, naming the
        // output.
        QCOMPARE(m_log->procedures(), QStringList{});
        QCOMPARE(runLog.lines().filter(QStringLiteral("Document Closed:")), QStringList{QStringLiteral("--- Document Closed:") + output});
        // The source's bytes must be as they were, and sub must hold only a.doc, so no
        // intermediate or hidden file is left beside it.
        QCOMPARE(Hash(doc), sourceHash);
        QCOMPARE(QDir(out.filePath(QStringLiteral("sub"))).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("a.doc")});

        office::OfficeDocument result = ProgramOffice().Load(output, DocumentKind::Text);
        // The output is stored in the same Word 97 format as the source.
        QCOMPARE(result.FilterName(), QString::fromLatin1(office::kFilterWord97));
        // Every place of the source is there, converted.
        const QStringList words = Words(result);
        // Equal counts show no place was lost or split; each word must then be exactly the
        // converted text.
        QCOMPARE(words.size(), sourceWords);
        for (const QString& word : words)
            QCOMPARE(word, converted);
        QCOMPARE(result.TextProperties().value(0), title);
        // Every run of every story must carry the target font, given as the two names joined by
        // "|".
        QCOMPARE(result.StoryRunFonts(), QStringList{font + QLatin1Char('|') + font});
    }

    // A page style that keeps its first-page and left-page headers and footers apart from the
    // right ones: every one of them is converted.
    void headersKeptApartConverted()
    {
        useRegionalTable();
        // facingp and titlepg make the page style keep first, left and right headers and footers
        // apart; each of the six gets its own text, "软件" followed by the RTF group's name, plus
        // one body paragraph.
        QByteArray rtf = "{\\rtf1\\ansi\\facingp{\\fonttbl{\\f0\\fnil\\fcharset134 SimSun;}}\\titlepg";
        const QStringList places{QStringLiteral("headerf"), QStringLiteral("headerl"), QStringLiteral("headerr"),
                                 QStringLiteral("footerf"), QStringLiteral("footerl"), QStringLiteral("footerr")};
        for (const QString& place : places)
            rtf += "{\\" + place.toLatin1() + "\\pard " + office_tests::RtfText(QStringLiteral("软件") + place) + "\\par}";
        rtf += "\\pard " + office_tests::RtfText(QStringLiteral("软件")) + "\\par}";
        const QString source = newName(QStringLiteral(".rtf"));
        office_tests::WriteBytes(source, rtf);
        const QString doc = newName(QStringLiteral(".doc"));
        ProgramOffice().Load(source, DocumentKind::Text).StoreAs(doc, QString::fromLatin1(office::kFilterWord97));
        {
            // The six texts are checked in the stored .doc before conversion, so one missing
            // afterward can only come from the converter.
            const QStringList texts = ProgramOffice().Load(doc, DocumentKind::Text).StoryTexts();
            for (const QString& place : places)
                QVERIFY2(texts.join(QLatin1Char('|')).contains(QStringLiteral("软件") + place), qPrintable(place));
        }
        QTemporaryDir out;
        const QString output = out.filePath(QStringLiteral("a.doc"));
        QVERIFY(ConvertDOC(dlgProgress(), doc, output, ConvFlags{true, true, false, false}));
        const QString texts = ProgramOffice().Load(output, DocumentKind::Text).StoryTexts().join(QLatin1Char('|'));
        // No Simplified "软件" may remain in any story, and each place's text must appear converted
        // with its Latin suffix intact.
        QVERIFY2(!texts.contains(QStringLiteral("软件")), qPrintable(texts));
        for (const QString& place : places)
            QVERIFY2(texts.contains(QStringLiteral("軟體") + place), qPrintable(place));
    }

    // Terms of an in-use proper-noun table earlier in the list stay whole while the other
    // tables' terms are replaced; a table of proper nouns not in use protects nothing.
    void properNounsKeptWhole_data()
    {
        QTest::addColumn<QList<Table>>("tables");
        QTest::addColumn<QString>("converted");
        // The ordinary table maps 軟體/软件 and 園區/园. With the proper-noun table in use, 軟件園 stays
        // whole and only the later 軟件 and 園 change, giving "軟件園的軟體和園區"; without it, or with it not
        // in use, every 軟件 and 園 changes, giving "軟體園區的軟體和園區".
        const Table ordinary{{{QStringLiteral("軟體"), QStringLiteral("软件")}, {QStringLiteral("園區"), QStringLiteral("园")}}, 1};
        QTest::newRow("proper nouns in use")
            << QList<Table>{{{{QStringLiteral("軟件園"), QStringLiteral("軟件園")}}, 3}, ordinary} << QStringLiteral("軟件園的軟體和園區");
        QTest::newRow("proper nouns not in use")
            << QList<Table>{{{{QStringLiteral("軟件園"), QStringLiteral("軟件園")}}, 2}, ordinary} << QStringLiteral("軟體園區的軟體和園區");
        QTest::newRow("no proper nouns") << QList<Table>{ordinary} << QStringLiteral("軟體園區的軟體和園區");
    }
    void properNounsKeptWhole()
    {
        QFETCH(QList<Table>, tables);
        QFETCH(QString, converted);
        useTables(tables);
        // An empty title, since this test checks only the stories.
        const QString doc = writeDoc(EveryPlace(QStringLiteral("軟件園的軟件和園"), QString()));
        const qsizetype places = Words(ProgramOffice().Load(doc, DocumentKind::Text)).size();
        QVERIFY(places >= 6);
        const QString output = newName(QStringLiteral(".doc"));
        QVERIFY(ConvertDOC(dlgProgress(), doc, output, ConvFlags{true, true, false, false}));
        QCOMPARE(m_log->procedures(), QStringList{});
        office::OfficeDocument result = ProgramOffice().Load(output, DocumentKind::Text);
        // QStringList(places, converted) is that many copies of one string, so every place must
        // show the same result.
        QCOMPARE(Words(result), QStringList(places, converted));
    }

    // A conversion that cannot be done soundly stores nothing, leaves the source as it was
    // and writes one record naming the document; the run log calls no document closed, and
    // one it opened not saved.
    void refusedConversionsStoreNothing_data()
    {
        // kind picks how the conversion is made impossible; opened says whether the document is
        // opened before the refusal, which decides whether the run log calls it "Not Saved".
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("opened");
        QTest::newRow("library fails") << QStringLiteral("library") << true;
        QTest::newRow("output folder gone") << QStringLiteral("gone") << true;
        QTest::newRow("output is the input by ./") << QStringLiteral("dot") << false;
        QTest::newRow("output is the input by a link") << QStringLiteral("link") << false;
    }
    void refusedConversionsStoreNothing()
    {
        QFETCH(QString, kind);
        QFETCH(bool, opened);
        office_tests::RunLogFile runLog;
        // A one-item table is enough to give the text something to convert, so the refusal is the
        // only reason no output appears.
        useTables({{{{QStringLiteral("軟體"), QStringLiteral("软件")}}, 1}});
        DocumentTexts t;
        t.body = QStringLiteral("软件");
        t.title = QStringLiteral("软件");
        const QString doc = writeDoc(t);
        const QByteArray sourceHash = Hash(doc);
        QString output = newName(QStringLiteral(".doc"));
        // "dir/./name" names the source through another spelling; the link case makes the output a
        // symbolic link to the source; the gone case points into a folder that is never created.
        if (kind == QStringLiteral("dot"))
            output = QFileInfo(doc).absolutePath() + QStringLiteral("/./") + QFileInfo(doc).fileName();
        if (kind == QStringLiteral("link"))
            QVERIFY(QFile::link(doc, output));
        if (kind == QStringLiteral("gone"))
            output = m_dir.filePath(QStringLiteral("gone/out.doc"));
        const int32_t stmt = ghStmt;
        if (kind == QStringLiteral("library"))
            ghStmt = 0;
        ModalScript modal;
        // The record's prompt is answered Yes; unexpected() must stay 0, so no other box may
        // appear.
        modal.answer(vbYes);
        const bool converted = ConvertDOC(dlgProgress(), doc, output, ConvFlags{true, true, false, false});
        ghStmt = stmt;
        QVERIFY(!converted);
        QCOMPARE(modal.unexpected(), 0);
        QVERIFY(modal.messages().value(0).endsWith(QStringLiteral("  是否要继续运行作业?")));
        QCOMPARE(Hash(doc), sourceHash);
        // Only these two kinds are checked for a missing output, since for dot and link the output
        // path names the source itself.
        if (kind == QStringLiteral("library") || kind == QStringLiteral("gone"))
            QVERIFY(!QFile::exists(output));
        const QStringList lines = runLog.lines();
        QCOMPARE(lines.filter(QStringLiteral("Closed:")), QStringList{});
        QCOMPARE(lines.filter(QStringLiteral("Not Saved:")),
                 opened ? QStringList{QStringLiteral(" ..ERROR, Document Not Saved:") + output} : QStringList{});
        // Exactly one record, from ConvertDOC, and the error file must name the source document.
        QCOMPARE(m_log->procedures(), QStringList{QStringLiteral("ConvertDOC")});
        QFile log(gsErrFile);
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(FromSystemCodePage(log.readAll()).contains(doc));
        // A refused conversion must leave no .tmp file in the work folder.
        QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("*.tmp")}, QDir::Files | QDir::Hidden), QStringList{});
    }

    // A corrupt document and a row that is its own input among good ones (one of them holding
    // private-use characters, which are text like any other): those rows fail, the good ones
    // are done, and the summary is the only box, shown only when not scheduled.
    void corruptDocumentFailsOnlyItsRow_data()
    {
        // The same five rows run once attended and once under the scheduler.
        QTest::addColumn<bool>("scheduled");
        QTest::newRow("interactive") << false;
        QTest::newRow("scheduled") << true;
    }
    void corruptDocumentFailsOnlyItsRow()
    {
        QFETCH(bool, scheduled);
        useRegionalTable();
        const QString good1 = writeDoc(EveryPlace(QStringLiteral("软件"), QString()));
        const QString corrupt = newName(QStringLiteral(".doc"));
        // Written as-is into a .doc file that the office cannot load as a document.
        static const char kNotADocument[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1 not a document at all";
        office_tests::WriteBytes(corrupt, QByteArray(kNotADocument, sizeof kNotADocument - 1));
        const QString good2 = writeDoc(EveryPlace(QStringLiteral("鼠标"), QString()));
        const QString self = writeDoc(EveryPlace(QStringLiteral("软件"), QString()));
        const QByteArray selfHash = Hash(self);
        // The appended private-use character must pass through like any other and not fail its
        // row.
        const QString marked = writeDoc(EveryPlace(QStringLiteral("软件") + QChar(0xF8F9), QString()));
        QTemporaryDir out;
        auto grid = EmptyGrid();
        AddRow(*grid, good1, out.filePath(QStringLiteral("1.doc")), FileRowWord);
        AddRow(*grid, corrupt, out.filePath(QStringLiteral("2.doc")), FileRowWord);
        AddRow(*grid, good2, out.filePath(QStringLiteral("3.doc")), FileRowWord);
        // Row 4 writes onto its own input through "/./", so it must be refused and its file left
        // untouched.
        AddRow(*grid, self, QFileInfo(self).absolutePath() + QStringLiteral("/./") + QFileInfo(self).fileName(), FileRowWord);
        AddRow(*grid, marked, out.filePath(QStringLiteral("5.doc")), FileRowWord);
        {
            ScheduledRun run(scheduled);
            ModalScript modal;
            // Attended, the corrupt document's record asks whether to go on; "No" changes
            // nothing, the run goes on. Then the summary.
            if (!scheduled)
                modal.answer(vbNo).answer(vbOK);
            // Under the scheduler nothing is scripted, so any box would show up as unexpected and
            // the message list must stay empty.
            ExecuteDocConv(grid.get(), ConvFlags{true, true, false, false});
            const QStringList messages = modal.messages();
            if (scheduled) {
                QCOMPARE(messages, QStringList{});
            } else {
                QCOMPARE(messages.size(), 2);
                QVERIFY(messages.at(0).contains(corrupt));
                QVERIFY(messages.at(0).endsWith(QStringLiteral("  是否要继续运行作业?")));
                QCOMPARE(messages.at(1), QStringLiteral("DOC文件转换\r\n运行退出！"));
            }
            QCOMPARE(modal.unexpected(), 0);
        }
        // Rows 2 (corrupt) and 4 (its own input) fail while 1, 3 and 5 are done, so one failing
        // row never stops the rows after it.
        QVERIFY(RowDone(*grid, 1));
        QVERIFY(RowFailed(*grid, 2));
        QVERIFY(RowDone(*grid, 3));
        QVERIFY(RowFailed(*grid, 4));
        QVERIFY(RowDone(*grid, 5));
        QCOMPARE(Hash(self), selfHash);
        // One record, the converter's, naming the corrupt document (the row that is its own input
        // is refused before any conversion).
        QCOMPARE(m_log->procedures(), QStringList{QStringLiteral("ConvertDOC")});
        QFile log(gsErrFile);
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(FromSystemCodePage(log.readAll()).contains(corrupt));
        // Only the three good rows leave a file in the output folder.
        QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{QStringLiteral("1.doc"), QStringLiteral("3.doc"), QStringLiteral("5.doc")}));
        office::OfficeDocument result = ProgramOffice().Load(out.filePath(QStringLiteral("3.doc")), DocumentKind::Text);
        // The regional table turns "鼠标" into "滑鼠", so the first word of 3.doc shows good2 was
        // converted and not just copied.
        QCOMPARE(Words(result).value(0), QStringLiteral("滑鼠"));
    }

    // An office that cannot start: under the scheduler no box, the reason in the error log,
    // the Word row failed and marked, the text row still converted.
    void officeThatCannotStartIsLogged()
    {
        // The program folder does not exist, so the office cannot start; a separate profile folder
        // keeps this attempt apart from the working one.
        office::OfficeSettings broken = office::DefaultOfficeSettings();
        broken.programDir = m_dir.filePath(QStringLiteral("no-office-here"));
        broken.profileDir = m_dir.filePath(QStringLiteral("profile2"));
        office_session::SetProgramOfficeSettings(broken);
        QTemporaryDir out;
        const QString text = out.filePath(QStringLiteral("a.txt"));
        QVERIFY(office_tests::WriteBytes(text, ToSystemCodePage(QStringLiteral("软件"))));
        auto grid = EmptyGrid();
        // in.doc is never created; the Word row is expected to fail on the office, and the text
        // row after it must still run.
        AddRow(*grid, out.filePath(QStringLiteral("in.doc")), out.filePath(QStringLiteral("out.doc")), FileRowWord);
        AddRow(*grid, text, out.filePath(QStringLiteral("b.txt")), FileRowText);
        {
            ScheduledRun scheduled(true);
            ModalScript modal;
            ExecuteDocConv(grid.get(), ConvFlags{true, false, false, false});
            QCOMPARE(modal.asked().size(), 0);
        }
        // The working settings go back before any check, so a failing check cannot leave the
        // broken office for the tests that follow.
        office::OfficeSettings settings = office::DefaultOfficeSettings();
        settings.profileDir = m_dir.filePath(QStringLiteral("profile"));
        office_session::SetProgramOfficeSettings(settings);
        QVERIFY(RowFailed(*grid, 1));
        QVERIFY(RowDone(*grid, 2));
        QVERIFY(!QFile::exists(out.filePath(QStringLiteral("out.doc"))));
        QVERIFY(QFile::exists(out.filePath(QStringLiteral("b.txt"))));
        // Three records in order: one from InitWordApp for the failed start, then two from
        // ExecuteDocConv.
        QCOMPARE(m_log->procedures(), (QStringList{QStringLiteral("InitWordApp"), QStringLiteral("ExecuteDocConv"),
                                                   QStringLiteral("ExecuteDocConv")}));
    }
};

// Registers the class with the test runner; the moc include follows because the Q_OBJECT class is
// declared in this source file.
TEZ_REGISTER_TEST(TestConvertDoc)
#include "test_convert_doc.moc"
