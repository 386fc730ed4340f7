// The presentation converter and the PowerPoint window's run on the program's office, with
// real .ppt files made through the office from flat presentations: a title placeholder, a
// table, groups (one inside another), a lone "*", a notes page and a master page, each with
// its own text; a deck of many slides; a corrupt presentation among good ones.
#include "common/ConverterTestSetUp.h"
#include "common/OfficeTestSupport.h"
#include "common/TestMain.h"

#include "app/Composition.h"
#include "batch/BatchRuns.h"
#include "core/FileRowFlags.h"
#include "core/FileTypes.h"
#include "core/Globals.h"
#include "core/dlgProgress.h"
#include "core/frmMain.h"
#include "core/mTezC.h"
#include "office/OfficeServices.h"
#include "office/OfficeSession.h"
#include "platform/FlexGrid.h"
#include "platform/ModalScript.h"
#include "platform/office/OfficeSuite.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>

using office::DocumentKind;
using office::OfficeDocument;
using office_session::ProgramOffice;
using PageKind = OfficeDocument::PageKind;

namespace {

// Returns the text with &, <, > and quotes turned into entities, so a text such as "*" or a footer
// marker lands in the flat XML as character data and not as markup.
QString Escaped(const QString& text) { return text.toHtmlEscaped(); }

// The XML declaration and the opening office:document element, declaring every namespace the flat
// deck uses; it is left open, and FlatDeck closes it after the body.
const char kFlatHead[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
    "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
    "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
    "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
    "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
    "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
    "xmlns:presentation=\"urn:oasis:names:tc:opendocument:xmlns:presentation:1.0\" "
    "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" "
    "office:version=\"1.2\" office:mimetype=\"application/vnd.oasis.opendocument.presentation\">\n";

// A 6 cm by 1 cm rectangle at x 2 cm and the given y in cm, holding one paragraph; only the text
// is escaped, the name goes into draw:name as given.
QString Box(const QString& name, int y, const QString& text)
{
    return QStringLiteral("<draw:rect draw:name=\"%1\" svg:x=\"2cm\" svg:y=\"%2cm\" svg:width=\"6cm\" svg:height=\"1cm\">"
                          "<text:p>%3</text:p></draw:rect>")
        .arg(name)
        .arg(y)
        .arg(Escaped(text));
}

// A notes page whose one notes frame holds the text; FlatDeck writes it inside the first slide's
// draw:page, so it belongs to that slide.
QString Notes(const QString& text)
{
    return QStringLiteral("<presentation:notes><draw:frame presentation:class=\"notes\" svg:x=\"2cm\" svg:y=\"14cm\" "
                          "svg:width=\"17cm\" svg:height=\"10cm\"><draw:text-box><text:p>%1</text:p></draw:text-box>"
                          "</draw:frame></presentation:notes>")
        .arg(Escaped(text));
}

// The texts of the full slide, each in its own place.
struct DeckTexts {
    // Each text sits in exactly one place of the deck, so a text missing after conversion points
    // at its place; this one is expected back as 母版軟件.
    QString master = QStringLiteral("母版软件");
    QString title = QStringLiteral("标题软件");
    // The three filled cells; the fourth cell of the table is written empty, so the table yields
    // three texts, not four.
    QStringList cells{QStringLiteral("表格软件"), QStringLiteral("鼠标"), QStringLiteral("网络")};
    QString grouped = QStringLiteral("组合软件");
    QString nested = QStringLiteral("内层鼠标");
    QString notes = QStringLiteral("备注鼠标");
};

// A flat presentation: a master page; a first slide with a title
// placeholder, a 2 x 2 table (one cell empty), a group holding a box and a group, a box
// holding "*", and a notes page; then further slides with one box each.
QByteArray FlatDeck(const DeckTexts& t, int slides, int boxesOnLast = 1)
{
    QString xml = QString::fromUtf8(kFlatHead);
    // A TitleOnly layout with a title placeholder, a 28 by 21 cm page and a master page Main whose
    // single footer frame holds the literal "<footer>", escaped here as &lt;footer&gt;, the marker
    // writePpt looks for.
    xml += QStringLiteral(
               "<office:styles><style:presentation-page-layout style:name=\"TitleOnly\">"
               "<presentation:placeholder presentation:object=\"title\" svg:x=\"2cm\" svg:y=\"1cm\" svg:width=\"20cm\" "
               "svg:height=\"2cm\"/></style:presentation-page-layout></office:styles>\n"
               "<office:automatic-styles><style:page-layout style:name=\"PM1\"><style:page-layout-properties "
               "fo:page-width=\"28cm\" fo:page-height=\"21cm\"/></style:page-layout><style:style style:name=\"pr1\" style:family=\"presentation\"/></office:automatic-styles>\n"
               "<office:master-styles><style:master-page style:name=\"Main\" style:page-layout-name=\"PM1\">"
               "<draw:frame presentation:class=\"footer\" svg:x=\"1cm\" svg:y=\"19cm\" svg:width=\"10cm\" "
               "svg:height=\"1cm\"><draw:text-box><text:p>&lt;footer&gt;</text:p></draw:text-box></draw:frame>"
               "</style:master-page></office:master-styles>\n<office:body><office:presentation>\n");
    // First slide: the title frame on the layout layer, then a two-column table whose %2, %3 and
    // %4 fill row 1 and the second cell of row 2, leaving row 2's first cell empty.
    xml += QStringLiteral(
               "<draw:page draw:name=\"p1\" draw:master-page-name=\"Main\" "
               "presentation:presentation-page-layout-name=\"TitleOnly\">"
               "<draw:frame draw:layer=\"layout\" presentation:style-name=\"pr1\" presentation:class=\"title\" svg:x=\"2cm\" svg:y=\"1cm\" svg:width=\"20cm\" svg:height=\"2cm\">"
               "<draw:text-box><text:p>%1</text:p></draw:text-box></draw:frame>"
               "<draw:frame draw:name=\"Table\" svg:x=\"2cm\" svg:y=\"4cm\" svg:width=\"12cm\" svg:height=\"3cm\">"
               "<table:table><table:table-column table:number-columns-repeated=\"2\"/>"
               "<table:table-row><table:table-cell><text:p>%2</text:p></table:table-cell>"
               "<table:table-cell><text:p>%3</text:p></table:table-cell></table:table-row>"
               "<table:table-row><table:table-cell/><table:table-cell><text:p>%4</text:p></table:table-cell>"
               "</table:table-row></table:table></draw:frame>")
               .arg(Escaped(t.title), Escaped(t.cells.at(0)), Escaped(t.cells.at(1)), Escaped(t.cells.at(2)));
    // Slide 1's shapes in order are title 0, table 1, outer group 2 and Star 3; the outer group
    // holds G1 at 0 and the inner group at 1, which holds G2 and G3, giving the paths the first
    // test checks.
    xml += QStringLiteral("<draw:g>") + Box(QStringLiteral("G1"), 8, t.grouped) + QStringLiteral("<draw:g>") +
           Box(QStringLiteral("G2"), 10, t.nested) + Box(QStringLiteral("G3"), 11, QStringLiteral("x")) +
           QStringLiteral("</draw:g></draw:g>") + Box(QStringLiteral("Star"), 13, QStringLiteral("*")) + Notes(t.notes) +
           QStringLiteral("</draw:page>\n");
    // Slides 2 to slides each get one box reading 第N页软件; with slides 1 the loop never runs and
    // boxesOnLast has no effect.
    for (int s = 2; s <= slides; ++s) {
        xml += QStringLiteral("<draw:page draw:name=\"p%1\" draw:master-page-name=\"Main\">").arg(s) +
               Box(QStringLiteral("B"), 2, QStringLiteral("第%1页软件").arg(s));
        // Only on the last slide, boxesOnLast - 1 further boxes follow B, so 450 gives 450 boxes;
        // y = 3 + b % 15 stays between 3 and 17 cm: b 1 gives 4, b 14 gives 17, b 15 gives 3.
        for (int b = 1; s == slides && b < boxesOnLast; ++b)
            xml += Box(QStringLiteral("B%1").arg(b), 3 + b % 15, QStringLiteral("鼠标%1").arg(b));
        xml += QStringLiteral("</draw:page>\n");
    }
    xml += QStringLiteral("</office:presentation></office:body></office:document>\n");
    return xml.toUtf8();
}

// SHA-256 of the file's bytes, compared before and after a run to show a file was left byte for
// byte as it was.
QByteArray Hash(const QString& path)
{
    return QCryptographicHash::hash(office_tests::ReadBytes(path), QCryptographicHash::Sha256);
}

// Keeps PageTexts' order and trims each text, so comparisons ignore whitespace the office adds
// around a paragraph.
QStringList Texts(const QList<OfficeDocument::PageText>& texts)
{
    QStringList result;
    for (const OfficeDocument::PageText& text : texts)
        result.append(text.text.trimmed());
    return result;
}

// The master pages' texts that the deck put there (the office adds prompts of its own).
QStringList MasterTexts(OfficeDocument& deck)
{
    // Keeps only texts containing 母版, which the source and the converted master text share, so
    // prompts the office puts on any master are dropped.
    QStringList texts;
    for (int m = 0; m < deck.MasterCount(); ++m)
        texts += Texts(deck.PageTexts({PageKind::Master, m})).filter(QStringLiteral("母版"));
    return texts;
}

}  // namespace

class TestPresentationConversion : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    // Made in init and dropped in cleanup, so procedures() holds only the records of the running
    // test function.
    std::unique_ptr<office_tests::ErrorLogFile> m_log;
    int m_files = 0;

    // The counter grows on each call, giving f1.fodp, f2.ppt and so on, so no two files of the
    // test case share a name.
    QString newName(const QString& suffix) { return m_dir.filePath(QStringLiteral("f%1%2").arg(++m_files).arg(suffix)); }

    // A PowerPoint 97 presentation made through the office from the flat presentation; the
    // master's footer (the master text that the format carries) gets masterText.
    QString writePpt(const QByteArray& flat, const QString& masterText = QString())
    {
        // The flat deck is written to disk first, because the office loads from a path.
        const QString fodp = newName(QStringLiteral(".fodp"));
        office_tests::WriteBytes(fodp, flat);
        const QString ppt = newName(QStringLiteral(".ppt"));
        OfficeDocument deck = ProgramOffice().Load(fodp, DocumentKind::Presentation);
        if (!masterText.isEmpty()) {
            int footers = 0;
            // On master 0 the footer marker gets masterText and every other text is emptied,
            // leaving the one master text that MasterTexts finds.
            deck.RewritePageTexts({PageKind::Master, 0}, [&](QList<OfficeDocument::PageText>& texts) {
                for (OfficeDocument::PageText& text : texts) {
                    const bool footer = text.text == QLatin1String("<footer>");
                    footers += footer;
                    text.text = footer ? masterText : QString();
                }
            }, QString());
            // Without exactly one footer marker the path comes back empty; the first test checks
            // for it before using the file.
            if (footers != 1)
                return QString();
        }
        deck.StoreAs(ppt, QString::fromLatin1(office::kFilterPowerPoint97));
        return ppt;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        office_tests::StartConverterTests(m_dir);
        QVERIFY(InitPowerPointApp());
    }
    void init() { m_log = std::make_unique<office_tests::ErrorLogFile>(); }
    void cleanup() { m_log.reset(); }
    // Ends the program's office once, after every test function has run.
    void cleanupTestCase() { office_session::StopProgramOffice(); }

    // Every place of the deck is converted and carries the output font; the groups on the
    // slide stay groups, their members converted in place; "*" stays; the bar moves 10, 20, then one step a
    // slide; the source is untouched.
    void everyPlaceOfTheDeckConverted()
    {
        const DeckTexts source;
        // Three slides, so the progress bar shows three per-slide steps.
        const QString ppt = writePpt(FlatDeck(source, 3), source.master);
        QVERIFY(!ppt.isEmpty());
        {
            // The block lets this deck go out of scope before the same file is hashed and
            // converted.
            OfficeDocument deck = ProgramOffice().Load(ppt, DocumentKind::Presentation);
            QCOMPARE(MasterTexts(deck), QStringList{source.master});
            const QList<OfficeDocument::PageText> texts = deck.PageTexts({PageKind::Slide, 0});
            QCOMPARE(Texts(texts), (QStringList{source.title, source.cells.at(0), source.cells.at(1), source.cells.at(2),
                                                source.grouped, source.nested, QStringLiteral("x"), QStringLiteral("*")}));
            QCOMPARE(texts.at(0).typeCode, OfficeDocument::kShapePlaceholder);
            QCOMPARE(texts.at(1).typeCode, OfficeDocument::kShapeTable);
            // Index 5 is G2, whose path has three steps: outer group, inner group, box.
            QCOMPARE(texts.at(5).path.size(), 3);
        }
        // Taken before the run, to show the converter never writes into its source.
        const QByteArray sourceHash = Hash(ppt);
        QList<int> bar;
        QProgressBar* progressBar = dlgProgress().ProgressBar1;
        // Reset to 0 so the converter's first value emits valueChanged even if the bar already
        // held it from an earlier run.
        progressBar->setValue(0);
        const QMetaObject::Connection watch =
            connect(progressBar, &QProgressBar::valueChanged, this, [&](int value) { bar.append(value); });
        const QString output = newName(QStringLiteral(".ppt"));
        const bool converted = ConvertPPT(dlgProgress(), ppt, output, ConvFlags{true, false, false, false});
        // Disconnected before QVERIFY can return early, so the lambda never stays bound to the
        // local bar on the shared progress bar.
        disconnect(watch);
        QVERIFY(converted);
        QCOMPARE(m_log->procedures(), QStringList{});
        QCOMPARE(Hash(ppt), sourceHash);
        // After 10 and 20, each of the three slides adds 26 (46, 72, 98), then the run ends at
        // 100.
        QCOMPARE(bar, (QList<int>{10, 20, 46, 72, 98, 100}));

        OfficeDocument deck = ProgramOffice().Load(output, DocumentKind::Presentation);
        QCOMPARE(deck.FilterName(), QString::fromLatin1(office::kFilterPowerPoint97));
        // The master keeps its one deck text, converted.
        QCOMPARE(MasterTexts(deck), QStringList{QStringLiteral("母版軟件")});
        const QList<OfficeDocument::PageText> texts = deck.PageTexts({PageKind::Slide, 0});
        QCOMPARE(Texts(texts), (QStringList{QStringLiteral("標題軟件"), QStringLiteral("表格軟件"), QStringLiteral("鼠標"),
                                            QStringLiteral("網絡"), QStringLiteral("組合軟件"), QStringLiteral("內層鼠標"),
                                            QStringLiteral("x"), QStringLiteral("*")}));
        // Both groups are still there, the inner one inside the outer one.
        QCOMPARE(texts.at(4).path, (QList<int>{2, 0}));
        QCOMPARE(texts.at(5).path, (QList<int>{2, 1, 0}));
        // Filtered by the converted prefix 備註, dropping any other text the office puts on the
        // notes page.
        QCOMPARE(Texts(deck.PageTexts({PageKind::SlideNotes, 0})).filter(QStringLiteral("備註")),
                 QStringList{QStringLiteral("備註鼠標")});
        // Slide index 2 is the third slide, whose one box read 第3页软件.
        QCOMPARE(Texts(deck.PageTexts({PageKind::Slide, 2})), QStringList{QStringLiteral("第3頁軟件")});

        // Every converted text carries the output font; the "*" left alone keeps its own.
        QStringList fonts = deck.PageTextFonts({PageKind::Slide, 0}, texts);
        // takeLast removes the font of the last text, "*", and it must differ from the output
        // font; the rest must all be the output font.
        QCOMPARE(fonts.takeLast() == QStringLiteral("細明體"), false);
        QCOMPARE(fonts, QStringList(texts.size() - 1, QStringLiteral("細明體")));
        const QList<OfficeDocument::PageText> notes = deck.PageTexts({PageKind::SlideNotes, 0});
        // value gives an empty string when notes is empty, so that case fails the comparison
        // instead of reading out of range.
        QCOMPARE(deck.PageTextFonts({PageKind::SlideNotes, 0}, notes).value(notes.size() - 1), QStringLiteral("細明體"));
    }

    // A deck of many slides converts in one run of the converter; its last slide, holding
    // more shapes than one office call takes, too.
    void manySlidesConverted()
    {
        const int slides = 200;
        const int boxes = 450;
        // 200 slides, the last with 450 boxes.
        const QString ppt = writePpt(FlatDeck(DeckTexts(), slides, boxes));
        const QString output = newName(QStringLiteral(".ppt"));
        QVERIFY(ConvertPPT(dlgProgress(), ppt, output, ConvFlags{true, false, false, false}));
        QCOMPARE(m_log->procedures(), QStringList{});
        OfficeDocument deck = ProgramOffice().Load(output, DocumentKind::Presentation);
        QCOMPARE(deck.SlideCount(), slides);
        // The last slide's expected texts: box B, then 鼠標1 to 鼠標449 in the order FlatDeck wrote
        // them.
        QStringList expected{QStringLiteral("第200頁軟件")};
        for (int b = 1; b < boxes; ++b)
            expected.append(QStringLiteral("鼠標%1").arg(b));
        QCOMPARE(Texts(deck.PageTexts({PageKind::Slide, slides - 1})), expected);
    }

    // The PowerPoint window's run, scheduled: a corrupt presentation and outputs that are their
    // own input (through "./" and through a link) fail their rows with records and no box;
    // the good rows are converted; every row handled gets the processed bit. Runs last: the
    // run's quit ends the office.
    void powerPointRunFailsOnlyTheBadRows()
    {
        ComposeProgram();
        InitFileTypes();
        const QString good1 = writePpt(FlatDeck(DeckTexts(), 1));
        const QString corrupt = newName(QStringLiteral(".ppt"));
        // A file named .ppt whose content is no presentation, so its row has to fail.
        office_tests::WriteBytes(corrupt, QByteArray("\xD0\xCF\x11\xE0 not a presentation", 24));
        const QString good2 = writePpt(FlatDeck(DeckTexts(), 2));
        // Rows 4 and 5 name good2 as their output; this hash shows neither of them wrote into it.
        const QByteArray good2Hash = Hash(good2);
        // Names good2 itself through "/./", a path string that differs from the input's.
        const QString self = QFileInfo(good2).absolutePath() + QStringLiteral("/./") + QFileInfo(good2).fileName();
        const QString link = newName(QStringLiteral(".ppt"));
        QVERIFY(QFile::link(good2, link));
        // good2 is converted three times: to a new file, to itself through self, and to itself
        // through the link.
        const QStringList inputs{good1, corrupt, good2, good2, good2};
        const QStringList outputs{newName(QStringLiteral(".ppt")), newName(QStringLiteral(".ppt")),
                                  newName(QStringLiteral(".ppt")), self, link};
        // Column 2 holds the input and column 3 the output from row 1 on; the row data marks each
        // row as a PowerPoint file.
        FlexGrid grid;
        grid.setCols(4);
        grid.setRows(inputs.size() + 1);
        grid.setFixedRows(0);
        for (int i = 0; i < inputs.size(); ++i) {
            grid.setTextMatrix(i + 1, 2, inputs.at(i));
            grid.setTextMatrix(i + 1, 3, outputs.at(i));
            grid.setRowData(i + 1, FileRowPowerPoint);
        }
        // Restored right after the run, before any comparison can return early, so later tests see
        // the flag as it was.
        const bool scheduled = gbSchedRun;
        gbSchedRun = true;
        // Records every box the run asks; none may be asked.
        ModalScript modal;
        ExecutePPTConv(&grid, ConvFlags{true, false, false, false});
        gbSchedRun = scheduled;
        QCOMPARE(modal.asked().size(), 0);
        // Rows 2, 4 and 5 fail: the corrupt file, the self output and the link output.
        const QList<bool> failed{false, true, false, true, true};
        for (int row = 1; row <= inputs.size(); ++row) {
            QVERIFY(grid.RowData(row) & FileRowProcessed);
            // A failed row shows "." in column 0; CellPicture reads the current cell, so row and
            // column are set first.
            QCOMPARE(grid.TextMatrix(row, 0) == QLatin1String("."), failed.at(row - 1));
            grid.setRow(row);
            grid.setCol(0);
            if (failed.at(row - 1))
                QCOMPARE(grid.CellPicture().toImage(), gPicFailed.pixmap().toImage());
        }
        // Without this, two null pictures would compare equal and the picture check would prove
        // nothing.
        QVERIFY(!gPicFailed.isNull());
        // The corrupt row leaves no output behind.
        QVERIFY(!QFile::exists(outputs.at(1)));
        QCOMPARE(Hash(good2), good2Hash);
        QVERIFY(m_log->procedures().contains(QStringLiteral("ConvertPPT")));
        // Row 3 converted good2; its second slide's box comes back as 第2頁軟件.
        OfficeDocument deck = ProgramOffice().Load(outputs.at(2), DocumentKind::Presentation);
        QCOMPARE(Texts(deck.PageTexts({PageKind::Slide, 1})), QStringList{QStringLiteral("第2頁軟件")});
    }
};

TEZ_REGISTER_TEST(TestPresentationConversion)
#include "test_presentation_conversion.moc"
