// The presentation converter on presentations made by a real presentation program (kept in
// data/, see the README there): groups, nested groups, a table, masters with date, footer and
// slide-number fields, notes masters with empty placeholders, slides' and notes pages' own
// footers, headers and fixed dates. Each output is compared, page by page, with a plain round
// trip of the same file through the same office: every text converted in its place,
// everything else as the round trip has it.
#include "common/ConverterTestSetUp.h"
#include "common/OfficeTestSupport.h"
#include "common/PresentationPages.h"
#include "common/TestMain.h"
#include "common/ZipPackage.h"

#include "core/ConvertOptions.h"
#include "core/dlgProgress.h"
#include "office/OfficeServices.h"
#include "office/OfficeSession.h"
#include "platform/office/OfficeFormats.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using office::DocumentKind;
using office::OfficeDocument;
using office_session::ProgramOffice;
using PageId = OfficeDocument::PageId;
using office_tests::PagesOf;

namespace {

// What the comparison reads of one page: each text with its place (its shape's path through
// the groups, a table cell's row and column, the shape's type, whether it is an empty
// placeholder's prompt), and the bold and italic marks of its runs.
struct PageReading {
    QStringList places;
    QStringList texts;
    QStringList runMarks;
};

PageReading Read(OfficeDocument& deck, PageId page)
{
    PageReading r;
    for (const OfficeDocument::PageText& text : deck.PageTexts(page)) {
        QStringList path;
        for (int index : text.path)
            path << QString::number(index);
        r.places << QStringLiteral("%1 [%2,%3] type %4%5%6")
                        .arg(path.join(QLatin1Char('/')))
                        .arg(text.row)
                        .arg(text.column)
                        .arg(text.typeCode)
                        .arg(text.prompt ? " prompt" : "", text.property);
        r.texts << text.text;
    }
    static const QRegularExpression marks(QStringLiteral("(\\|b)?(\\|i)?$"));
    for (const QString& run : deck.PageRunStyles(page))
        r.runMarks << run.mid(run.indexOf(marks));
    return r;
}

QString Converted(const QString& text) { return ConvertUString(text, giConvType, giConvOption); }

// Each paragraph's text of the package's slides, masters, layouts and notes, as the office wrote them.
QStringList PackageParagraphs(const QString& path)
{
    static const QRegularExpression part(QStringLiteral("^ppt/(slides|slideMasters|slideLayouts|notesMasters|notesSlides|handoutMasters)/[^/]*\\.xml$"));
    static const QRegularExpression paragraph(QStringLiteral("<a:p>.*?</a:p>|<a:p/>"), QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression run(QStringLiteral("<a:t>([^<]*)</a:t>"));
    QStringList names = ZipPartNames(path).filter(part);
    names.sort();
    QStringList paragraphs;
    for (const QString& name : names) {
        const QString xml = QString::fromUtf8(ZipPart(path, name));
        for (auto p = paragraph.globalMatch(xml); p.hasNext();) {
            QString text;
            for (auto r = run.globalMatch(p.next().captured(0)); r.hasNext();)
                text += r.next().captured(1);
            paragraphs << name + QStringLiteral(": ") + text.replace(QLatin1String("&lt;"), QLatin1String("<")).replace(QLatin1String("&gt;"), QLatin1String(">"));
        }
    }
    return paragraphs;
}

}  // namespace

class TestPresentationRealFiles : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    std::unique_ptr<office_tests::ErrorLogFile> m_log;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        office_tests::StartConverterTests(m_dir);
        QVERIFY(InitPowerPointApp());
    }
    void init() { m_log = std::make_unique<office_tests::ErrorLogFile>(); }
    void cleanup() { m_log.reset(); }
    void cleanupTestCase() { office_session::StopProgramOffice(); }

    void convertedLikeAPlainRoundTrip_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("convertedTexts");  // texts the conversion must change
        QTest::newRow("groups (.ppt)") << "grouped_boxes.ppt" << QStringList{};
        QTest::newRow("master fields (.ppt)") << "master_fields.ppt" << QStringList{QStringLiteral("平拋運動的分解演示")};
        QTest::newRow("headers and footers (.ppt)") << "headers_footers.ppt" << QStringList{};
        QTest::newRow("group and table (.pptx)") << "group_and_table.pptx"
                                                 << QStringList{QStringLiteral("組合裡的軟件"), QStringLiteral("鼠標一"),
                                                                QStringLiteral("網絡表格")};
    }
    // Page by page, the output holds the round trip's texts converted, each in the same place:
    // groups (nested ones too) stay groups with their members in order, table cells stay
    // cells, the masters' and notes pages' fields and empty placeholders stay as the office
    // keeps them, every run keeps its bold and italic. For Office XML the paragraphs the office
    // writes are compared too (a field written as " " shows there).
    void convertedLikeAPlainRoundTrip()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, convertedTexts);
        const QString input = QFINDTESTDATA(QStringLiteral("data/") + file);
        QVERIFY(!input.isEmpty());
        const QString plain = m_dir.filePath(QStringLiteral("plain-") + file);
        {
            OfficeDocument deck = ProgramOffice().Load(input, DocumentKind::Presentation);
            deck.StoreAs(plain, office::StoreFilterFor(plain, deck.FilterName()));
        }
        const QString output = m_dir.filePath(QStringLiteral("out-") + file);
        QVERIFY(ConvertPPT(dlgProgress(), input, output, ConvFlags{true, false, false, false}));
        QCOMPARE(m_log->procedures(), QStringList{});

        OfficeDocument before = ProgramOffice().Load(plain, DocumentKind::Presentation);
        OfficeDocument after = ProgramOffice().Load(output, DocumentKind::Presentation);
        const QList<PageId> pages = PagesOf(before);
        QCOMPARE(PagesOf(after).size(), pages.size());
        QStringList allTexts;
        for (const PageId& page : pages) {
            const PageReading expected = Read(before, page);
            const PageReading got = Read(after, page);
            const QString name = OfficeDocument::PageName(page);
            QVERIFY2(got.places == expected.places, qPrintable(name + QStringLiteral(": ") + got.places.join(QStringLiteral("; ")) +
                                                               QStringLiteral(" | round trip: ") + expected.places.join(QStringLiteral("; "))));
            for (qsizetype k = 0; k < expected.texts.size(); ++k) {
                const bool prompt = expected.places.at(k).endsWith(QLatin1String(" prompt"));
                QCOMPARE(got.texts.at(k), prompt ? expected.texts.at(k) : Converted(expected.texts.at(k)));
            }
            QVERIFY2(got.runMarks == expected.runMarks, qPrintable(name));
            allTexts += got.texts;
        }
        for (const QString& text : convertedTexts)
            QVERIFY2(allTexts.contains(text), qPrintable(text));
        if (file.endsWith(QLatin1String(".pptx"))) {
            QStringList expected = PackageParagraphs(plain);
            for (QString& paragraph : expected)
                paragraph = Converted(paragraph);
            QCOMPARE(PackageParagraphs(output), expected);
        }
    }

    // The run log names each slide with its name, number, index and ID; the progress dialog
    // shows the slide under conversion, and nothing once the slides are done.
    void slidesLoggedAndShown()
    {
        office_tests::RunLogFile runLog;
        dlgProgress().lblWSheet->clear();
        office_tests::SheetLabelSteps shown(dlgProgress());
        const QString input = QFINDTESTDATA("data/group_and_table.pptx");
        const QString output = m_dir.filePath(QStringLiteral("logged.pptx"));
        QVERIFY(ConvertPPT(dlgProgress(), input, output, ConvFlags{true, false, false, false}));
        QCOMPARE(shown.texts(), (QStringList{QStringLiteral("Slide(1)"), QString()}));
        const QStringList lines = runLog.lines();
        QCOMPARE(lines.filter(QStringLiteral("Presentation Opened:")).value(0), QStringLiteral("Presentation Opened:") + input + QStringLiteral(", SaveAs:") + output);
        QCOMPARE(lines.filter(QStringLiteral(".Do Slide:")), QStringList{QStringLiteral(".Do Slide:page1(1/1), SlideID:256")});
        QCOMPARE(lines.filter(QStringLiteral("--- Presentation Closed:")),
                 QStringList{QStringLiteral("--- Presentation Closed:") + output});
        QVERIFY(lines.last().startsWith(QStringLiteral("--- Process Time(in seconds):")));
    }
};

TEZ_REGISTER_TEST(TestPresentationRealFiles)
#include "test_presentation_real_files.moc"
