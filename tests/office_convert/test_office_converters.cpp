// The workbook and presentation converters on the program's office: a real .xls made through
// the office from a flat spreadsheet holding text and number cells, a formula, a cell with a
// tab, a renamed sheet, a long text box and a title; a real .ppt with a slide's shape and its
// notes; cells and a document property holding NULs; an output that is its own input; a
// corrupt workbook.
#include "common/ConverterTestSetUp.h"
#include "common/OfficeTestSupport.h"
#include "common/TestMain.h"
#include "common/ZipPackage.h"

#include "app/Composition.h"
#include "batch/BatchRuns.h"
#include "core/FileRowFlags.h"
#include "core/Globals.h"
#include "core/dlgProgress.h"
#include "core/frmMain.h"
#include "core/mTezC.h"
#include "office/OfficeServices.h"
#include "office/OfficeSession.h"
#include "office/ShapeTypeName.h"
#include "platform/FlexGrid.h"
#include "platform/ModalScript.h"
#include "platform/MsgBox.h"
#include "platform/office/OfficeFormats.h"
#include "platform/office/OfficeSuite.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using office::DocumentKind;
using office_session::ProgramOffice;

namespace {

// Escapes &, <, > and " so that any text can go into the XML built below, both as element text and
// inside double-quoted attributes. Apostrophes are left as they are, which the quoted sheet
// references in chart ranges rely on.
QString Escaped(const QString& text) { return text.toHtmlEscaped(); }

// The chart, form controls and formula texts a test workbook carries besides its cells.
struct WorkbookExtras {
    // These defaults apply when a caller passes {}. FlatSpreadsheet puts chartTitle and axisTitle
    // into the chart, button and checkBox into the captions of the two form controls, and literal
    // into the quoted string of A4's formula.
    QString chartTitle = QStringLiteral("图表");
    QString axisTitle = QStringLiteral("数量");
    QString button = QStringLiteral("按钮");
    QString checkBox = QStringLiteral("选项");
    QString literal = QStringLiteral("字");
};

// An embedded chart of the cells named (in the flat format's range notation), with a title
// and a y axis title.
QString FlatChart(const QString& valuesRange, const QString& labelCell, const QString& title, const QString& axisTitle)
{
    // Placeholders: %1 is the value range, %2 the cell the series takes its name from, %3 the
    // chart title and %4 the y axis title. All four are escaped here, so callers pass raw text and
    // raw range notation.
    return QStringLiteral(
        "<draw:frame draw:name=\"Chart\" svg:x=\"1cm\" svg:y=\"8cm\" svg:width=\"8cm\" svg:height=\"6cm\"><draw:object>"
        "<office:document office:version=\"1.2\" office:mimetype=\"application/vnd.oasis.opendocument.chart\">"
        "<office:body><office:chart><chart:chart chart:class=\"chart:bar\" svg:width=\"8cm\" svg:height=\"6cm\">"
        "<chart:title><text:p>%3</text:p></chart:title>"
        "<chart:plot-area chart:data-source-has-labels=\"none\">"
        "<chart:axis chart:dimension=\"x\" chart:name=\"primary-x\"/>"
        "<chart:axis chart:dimension=\"y\" chart:name=\"primary-y\"><chart:title><text:p>%4</text:p></chart:title></chart:axis>"
        "<chart:series chart:class=\"chart:bar\" chart:values-cell-range-address=\"%1\" chart:label-cell-address=\"%2\"/>"
        "</chart:plot-area></chart:chart></office:chart></office:body></office:document></draw:object></draw:frame>\n")
        .arg(valuesRange.toHtmlEscaped(), labelCell.toHtmlEscaped(), title.toHtmlEscaped(), axisTitle.toHtmlEscaped());
}

// A flat spreadsheet: sheet name, A1 text, A2 number, A3 formula =A1, A4 a formula joining
// A1 and a literal, B1 text with a tab, one rectangle with text, a chart of A2 named by A1,
// a button and a check box, the document title.
QByteArray FlatSpreadsheet(const QString& sheetName, const QString& a1, const QString& b1, const QString& shapeText,
                           const QString& title, const WorkbookExtras& extras = {})
{
    // Placeholders: %1 sheet name, %2 A1 text (also A3's cached result), %3 B1's shown text, %4
    // rectangle text, %5 title, %6 B1's string value, %7 chart markup, %8 and %9 control captions,
    // %10 the literal in A4's formula. A4 caches "x" as its result.
    QString xml = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
        "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
        "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" "
        "xmlns:chart=\"urn:oasis:names:tc:opendocument:xmlns:chart:1.0\" "
        "xmlns:form=\"urn:oasis:names:tc:opendocument:xmlns:form:1.0\" "
        "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
        "xmlns:of=\"urn:oasis:names:tc:opendocument:xmlns:of:1.2\" "
        "office:version=\"1.2\" office:mimetype=\"application/vnd.oasis.opendocument.spreadsheet\">\n"
        "<office:meta><dc:title>%5</dc:title></office:meta>\n"
        "<office:body><office:spreadsheet><table:table table:name=\"%1\">\n"
        "<office:forms><form:form form:name=\"Standard\">"
        "<form:button form:name=\"Button\" xml:id=\"c1\" form:id=\"c1\" form:label=\"%8\"/>"
        "<form:checkbox form:name=\"CheckBox\" xml:id=\"c2\" form:id=\"c2\" form:label=\"%9\"/>"
        "</form:form></office:forms>\n"
        "<table:shapes><draw:rect draw:name=\"Box\" svg:x=\"5cm\" svg:y=\"1cm\" svg:width=\"8cm\" svg:height=\"6cm\">"
        "<text:p>%4</text:p></draw:rect>\n%7"
        "<draw:control draw:control=\"c1\" svg:x=\"10cm\" svg:y=\"8cm\" svg:width=\"3cm\" svg:height=\"1cm\"/>"
        "<draw:control draw:control=\"c2\" svg:x=\"10cm\" svg:y=\"9.5cm\" svg:width=\"3cm\" svg:height=\"1cm\"/>"
        "</table:shapes>\n"
        "<table:table-column table:number-columns-repeated=\"2\"/>\n"
        "<table:table-row><table:table-cell office:value-type=\"string\"><text:p>%2</text:p></table:table-cell>"
        "<table:table-cell office:value-type=\"string\" office:string-value=\"%6\"><text:p>%3</text:p>"
        "</table:table-cell></table:table-row>\n"
        "<table:table-row><table:table-cell office:value-type=\"float\" office:value=\"42\"><text:p>42</text:p>"
        "</table:table-cell></table:table-row>\n"
        "<table:table-row><table:table-cell table:formula=\"of:=[.A1]\" office:value-type=\"string\" "
        "office:string-value=\"%2\"><text:p>%2</text:p></table:table-cell></table:table-row>\n"
        "<table:table-row><table:table-cell table:formula=\"of:=[.A1]&amp;&quot;%10&quot;\" office:value-type=\"string\">"
        "<text:p>x</text:p></table:table-cell></table:table-row>\n"
        "</table:table></office:spreadsheet></office:body></office:document>\n");
    // A tab in a cell is written as the text element for it.
    QString cellB1 = Escaped(b1);
    // The shown paragraph needs the tab element. A tab typed directly into element text would be
    // kept only as ordinary whitespace.
    cellB1.replace(QLatin1Char('\t'), QStringLiteral("<text:tab/>"));
    QString valueB1 = Escaped(b1);
    // Inside the office:string-value attribute, a literal tab would become a space under XML
    // attribute-value normalisation. The character reference keeps it a tab.
    valueB1.replace(QLatin1Char('\t'), QStringLiteral("&#9;"));
    // The sheet name is quoted, so names with non-ASCII characters or spaces still form a range.
    // For sheetName 表 the values range is '表'.A2:'表'.A2 and the label cell is '表'.A1. FlatChart
    // escapes these later.
    const QString sheetRef = QStringLiteral("'%1'").arg(sheetName);
    // The chart plots only the number in A2, and its series is named by A1's text. The chart's own
    // title and axis title come from extras.
    const QString chart = FlatChart(sheetRef + QStringLiteral(".A2:") + sheetRef + QStringLiteral(".A2"),
                                    sheetRef + QStringLiteral(".A1"), extras.chartTitle, extras.axisTitle);
    // The first multi-argument arg() fills %1 to %7. Those are the lowest placeholders present, so
    // the second call's three arguments go to the remaining %8, %9 and %10 in that order. The
    // chart markup is already escaped, so it is inserted raw.
    return xml.arg(Escaped(sheetName), Escaped(a1), cellB1, Escaped(shapeText), Escaped(title), valueB1, chart)
        .arg(Escaped(extras.button), Escaped(extras.checkBox), Escaped(extras.literal))
        .toUtf8();
}

// An embedded chart that holds its own data table: a title, a y axis title, two categories
// and one series, the labels given.
QString FlatChartWithTable(const QString& title, const QString& axisTitle, const QString& series,
                           const QString& category1, const QString& category2)
{
    // The chart carries its own table. B1 holds the series name, A2 and A3 the two category
    // labels, and B2 and B3 the values 1 and 2. Labels are read from both the first row and the
    // first column, so all five texts end up in the chart.
    return QStringLiteral(
        "<draw:frame draw:name=\"Chart\" svg:x=\"2cm\" svg:y=\"7cm\" svg:width=\"12cm\" svg:height=\"8cm\"><draw:object>"
        "<office:document office:version=\"1.2\" office:mimetype=\"application/vnd.oasis.opendocument.chart\">"
        "<office:body><office:chart><chart:chart chart:class=\"chart:bar\" svg:width=\"12cm\" svg:height=\"8cm\">"
        "<chart:title><text:p>%1</text:p></chart:title>"
        "<chart:plot-area table:cell-range-address=\"local-table.$A$1:.$B$3\" chart:data-source-has-labels=\"both\">"
        "<chart:axis chart:dimension=\"x\" chart:name=\"primary-x\">"
        "<chart:categories table:cell-range-address=\"local-table.$A$2:.$A$3\"/></chart:axis>"
        "<chart:axis chart:dimension=\"y\" chart:name=\"primary-y\"><chart:title><text:p>%2</text:p></chart:title></chart:axis>"
        "<chart:series chart:class=\"chart:bar\" chart:values-cell-range-address=\"local-table.$B$2:.$B$3\" "
        "chart:label-cell-address=\"local-table.$B$1\"/></chart:plot-area>"
        "<table:table table:name=\"local-table\"><table:table-header-columns><table:table-column/></table:table-header-columns>"
        "<table:table-columns><table:table-column/></table:table-columns>"
        "<table:table-header-rows><table:table-row><table:table-cell><text:p/></table:table-cell>"
        "<table:table-cell office:value-type=\"string\"><text:p>%3</text:p></table:table-cell></table:table-row></table:table-header-rows>"
        "<table:table-rows>"
        "<table:table-row><table:table-cell office:value-type=\"string\"><text:p>%4</text:p></table:table-cell>"
        "<table:table-cell office:value-type=\"float\" office:value=\"1\"><text:p>1</text:p></table:table-cell></table:table-row>"
        "<table:table-row><table:table-cell office:value-type=\"string\"><text:p>%5</text:p></table:table-cell>"
        "<table:table-cell office:value-type=\"float\" office:value=\"2\"><text:p>2</text:p></table:table-cell></table:table-row>"
        "</table:table-rows></table:table>"
        "</chart:chart></office:chart></office:body></office:document></draw:object></draw:frame>\n")
        .arg(Escaped(title), Escaped(axisTitle), Escaped(series), Escaped(category1), Escaped(category2));
}

// A flat presentation: one slide with a rectangle holding the text, the frames given (none
// by default), and a notes page.
QByteArray FlatPresentation(const QString& shapeText, const QString& notesText, const QString& frames = QString())
{
    // %3 is inserted without escaping because it is markup, for example a FlatChartWithTable
    // frame. With the default empty frames the slide holds only the rectangle. The notes text sits
    // in a text box inside the notes frame.
    return QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
        "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
        "xmlns:presentation=\"urn:oasis:names:tc:opendocument:xmlns:presentation:1.0\" "
        "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
        "xmlns:chart=\"urn:oasis:names:tc:opendocument:xmlns:chart:1.0\" "
        "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" "
        "office:version=\"1.2\" office:mimetype=\"application/vnd.oasis.opendocument.presentation\">\n"
        "<office:body><office:presentation><draw:page draw:name=\"p1\">\n"
        "<draw:rect draw:name=\"Box\" svg:x=\"2cm\" svg:y=\"2cm\" svg:width=\"10cm\" svg:height=\"4cm\">"
        "<text:p>%1</text:p></draw:rect>\n%3"
        "<presentation:notes><draw:frame presentation:class=\"notes\" svg:x=\"2cm\" svg:y=\"14cm\" "
        "svg:width=\"17cm\" svg:height=\"10cm\"><draw:text-box><text:p>%2</text:p></draw:text-box></draw:frame>"
        "</presentation:notes>\n"
        "</draw:page></office:presentation></office:body></office:document>\n")
        .arg(Escaped(shapeText), Escaped(notesText), frames)
        .toUtf8();
}

// Reads only the first slide, either its shapes or its notes page's shapes depending on notes.
// Shapes with empty text are dropped so the comparison lists hold only real texts.
QStringList SlideTexts(office::OfficeDocument& deck, bool notes)
{
    // Shapes are kept in the order SlideShapes returns them.
    QStringList texts;
    for (const office::ShapeText& shape : deck.SlideShapes(0, notes))
        if (!shape.text.isEmpty())
            texts.append(shape.text);
    return texts;
}

// SHA-256 of the whole file. Tests take it before and after a conversion to show the input's bytes
// did not change. A file that cannot be opened gives an empty array.
QByteArray Hash(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256) : QByteArray();
}

// Flattens one chart's texts in the order OfficeDocument reports them. Tests that do not rely on
// that order sort the result.
QStringList ChartTextsOf(const office::OfficeDocument::ChartTexts& chart)
{
    QStringList texts;
    for (const office::OfficeDocument::ChartText& text : chart.texts)
        texts.append(text.text);
    return texts;
}

// Joins the texts of every text-cell block of the sheet, block after block. Number cells and
// formula cells do not appear; the tests below rely on this.
QStringList CellTexts(office::OfficeDocument& book, int sheet)
{
    QStringList texts;
    for (const office::TextCellBlock& block : book.SheetTextCells(sheet))
        texts += block.texts;
    return texts;
}

}  // namespace

// Each test makes its inputs through the shared office into one temporary folder. It runs a
// converter and then reopens the output through the office to check texts, names, records and
// run-log lines.
class TestOfficeConverters : public QObject {
    Q_OBJECT
private:
    // Every file of every test lives here. It is removed with the test object.
    QTemporaryDir m_dir;
    // A fresh error log is made for each test in init(), so procedures() and records() see only
    // that test's failures.
    std::unique_ptr<office_tests::ErrorLogFile> m_log;
    // Counter behind newName. It is never reset, so no two files of a run share a name.
    int m_files = 0;

    // The counter is pre-incremented, so the first name is f1 plus the suffix, then f2, and so on.
    // Example: newName(".xls") as the third call gives f3.xls in the temporary folder.
    QString newName(const QString& suffix) { return m_dir.filePath(QStringLiteral("f%1%2").arg(++m_files).arg(suffix)); }

    // An Excel 97 workbook made through the office from the flat spreadsheet.
    QString writeXls(const QByteArray& flat)
    {
        // Two names are used: the flat file and the .xls made from it. The flat file stays on
        // disk.
        const QString fods = newName(QStringLiteral(".fods"));
        office_tests::WriteBytes(fods, flat);
        const QString xls = newName(QStringLiteral(".xls"));
        // The loaded document is a temporary of this statement, so it is released once the store
        // completes and before the converter later opens the .xls.
        ProgramOffice().Load(fods, DocumentKind::Spreadsheet).StoreAs(xls, QString::fromLatin1(office::kFilterExcel97));
        return xls;
    }

private slots:
    // Order matters: the folder must exist before the converter test set-up is pointed at it, and
    // the Excel side must start before any test runs.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        office_tests::StartConverterTests(m_dir);
        QVERIFY(InitExcelApp());
    }
    // A new log per test keeps a failure record of one test from showing up in the next test's
    // procedures().
    void init() { m_log = std::make_unique<office_tests::ErrorLogFile>(); }
    void cleanup() { m_log.reset(); }
    // The Excel run's own quit releases the hold taken here.
    void cleanupTestCase()
    {
        // Ends the program's office once all tests have run.
        office_session::StopProgramOffice();
    }

    // A stored document gets the permissions a new file of cp gets (0666 less the umask);
    // one it replaces keeps its own.
    void storedDocumentPermissions()
    {
        // With umask 022 a new file gets 0666 & ~022 = 0644. The old mask is saved and put back at
        // the end.
        const mode_t old = ::umask(022);
        // Returns a newly stored file, so its mode shows what the office gives new files.
        const QString xls = writeXls(FlatSpreadsheet(QStringLiteral("表"), QStringLiteral("软件"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("t")));
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(xls).constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 07777), 0644);
        // 0640 differs from what a new file would get, so keeping it proves a replaced file keeps
        // its own mode.
        QCOMPARE(::chmod(QFile::encodeName(xls).constData(), 0640), 0);
        // Stores the document over itself; the file being replaced already exists.
        ProgramOffice().Load(xls, DocumentKind::Spreadsheet).StoreAs(xls, QString::fromLatin1(office::kFilterExcel97));
        QCOMPARE(::stat(QFile::encodeName(xls).constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 07777), 0640);
        ::umask(old);
    }

    // Each row gives a shape type code and the name ShapeTypeName must return. Codes 1, 2 and 18
    // all give the same fallback name, and 18 lies beyond the highest code listed.
    void shapeTypeNames_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("mixed") << -2 << QStringLiteral("msoShapeTypeMixed");
        QTest::newRow("one") << 1 << QStringLiteral("UnKnown");
        QTest::newRow("two") << 2 << QStringLiteral("UnKnown");
        QTest::newRow("chart") << 3 << QStringLiteral("msoChart");
        QTest::newRow("line") << 9 << QStringLiteral("msoLine");
        QTest::newRow("text box") << 17 << QStringLiteral("msoTextBox");
        QTest::newRow("beyond") << 18 << QStringLiteral("UnKnown");
    }
    void shapeTypeNames()
    {
        QFETCH(int, code);
        QFETCH(QString, name);
        // Only the returned string is checked, exactly and case-sensitively.
        QCOMPARE(ShapeTypeName(code), name);
    }

    void everyTextOfTheWorkbookConverted()
    {
        // 5 characters repeated 120 times gives a 600-character text for the rectangle, so a long
        // shape text must convert whole.
        const QString longText = QString(QStringLiteral("软件和鼠标")).repeated(120);
        // Every extra is set to text with convertible characters, so each kind of text in the
        // workbook (chart, axis, control captions, formula literal) has something to change.
        WorkbookExtras extras;
        extras.chartTitle = QStringLiteral("软件");
        extras.axisTitle = QStringLiteral("鼠标数");
        extras.button = QStringLiteral("软件");
        extras.checkBox = QStringLiteral("鼠标");
        extras.literal = QStringLiteral("鼠标");
        // Sheet name, A1, B1 with a tab, the long rectangle text and the title all hold
        // convertible characters.
        const QString xls = writeXls(FlatSpreadsheet(QStringLiteral("软件表"), QStringLiteral("软件"),
                                                     QStringLiteral("鼠\t标"), longText, QStringLiteral("软件"), extras));
        {
            // The flat file cannot carry a tab in a cell: it is written in through the office.
            office::OfficeDocument source = ProgramOffice().Load(xls, DocumentKind::Spreadsheet);
            // A one-cell block at the second column of the first row, which is B1, holding the
            // text with its tab.
            office::TextCellBlock b1;
            b1.firstColumn = 1;
            b1.rows = b1.columns = 1;
            b1.texts = QStringList{QStringLiteral("鼠\t标")};
            // Written as its own block so only B1 is replaced. Store() writes back into the same
            // .xls with the filter it was loaded with.
            source.SetSheetTextCells(0, {b1});
            source.Store();
        }
        // The hash is taken after B1 is rewritten, so it describes the exact input handed to the
        // converter.
        const QByteArray sourceHash = Hash(xls);
        {
            office::OfficeDocument source = ProgramOffice().Load(xls, DocumentKind::Spreadsheet);
            // Only A1 and B1 count as text cells. The number in A2 and the formulas in A3 and A4
            // are left out, which confirms the input is as intended before converting.
            QCOMPARE(CellTexts(source, 0), (QStringList{QStringLiteral("软件"), QStringLiteral("鼠\t标")}));
        }
        const QString output = newName(QStringLiteral(".xls"));
        // The output is a different file, so the input must keep the hash taken above.
        QVERIFY(ConvertXLS(dlgProgress(), xls, output, ConvFlags{true, false, false, false}));
        // An empty list means no error record was written during the conversion.
        QCOMPARE(m_log->procedures(), QStringList{});
        QCOMPARE(Hash(xls), sourceHash);

        office::OfficeDocument book = ProgramOffice().Load(output, DocumentKind::Spreadsheet);
        // The output keeps the input's Excel 97 format.
        QCOMPARE(book.FilterName(), QString::fromLatin1(office::kFilterExcel97));
        QCOMPARE(book.SheetName(0), QStringLiteral("軟件表"));
        // The formula =A1 is no constant text cell: it is still a formula.
        QCOMPARE(CellTexts(book, 0), (QStringList{QStringLiteral("軟件"), QStringLiteral("鼠\t標")}));
        QStringList shapeTexts;
        for (const office::ShapeText& shape : book.SheetShapes(0))
            if (!shape.text.isEmpty())
                shapeTexts.append(shape.text);
        // The single text-bearing shape is the rectangle, and its 600 characters are converted
        // whole.
        QCOMPARE(shapeTexts, QStringList{QString(QStringLiteral("軟件和鼠標")).repeated(120)});
        // Index 0 of the text properties holds the document title in this workbook.
        QCOMPARE(book.TextProperties().value(0), QStringLiteral("軟件"));
        // A formula's text literal is converted and the formula stays a formula.
        const QList<office::OfficeDocument::FormulaCell> formulas = book.SheetTextFormulas(0);
        QCOMPARE(formulas.size(), 1);
        QCOMPARE(formulas.at(0).formula, QStringLiteral("=A1&\"鼠標\""));
        const QList<office::OfficeDocument::ChartTexts> charts = book.SheetCharts(0);
        QCOMPARE(charts.size(), 1);
        // Chart title first, then the y axis title.
        QCOMPARE(ChartTextsOf(charts.at(0)), (QStringList{QStringLiteral("軟件"), QStringLiteral("鼠標數")}));
        QStringList captions;
        for (const office::OfficeDocument::FormControl& control : book.SheetFormControls(0))
            captions.append(control.caption);
        // Captions come button first, then check box, matching the order of the controls in the
        // form.
        QCOMPARE(captions, (QStringList{QStringLiteral("軟件"), QStringLiteral("鼠標")}));
    }

    // Cells' notes (comments), hidden or shown, on a cell that changes and on one that does not
    // in a column of changing cells: each stays on its cell and its text is converted. (A write
    // of a whole block of cells drops the notes in it.)
    void cellNotesStayAndAreConverted_data()
    {
        // The same workbook is checked in both the binary and the Office XML format. Each row
        // names the extension and the filter used to store the input.
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("filter");
        QTest::newRow("Excel 97") << "xls" << QString::fromLatin1(office::kFilterExcel97);
        QTest::newRow("Office XML") << "xlsx" << QStringLiteral("Calc MS Excel 2007 XML");
    }
    void cellNotesStayAndAreConverted()
    {
        QFETCH(QString, extension);
        QFETCH(QString, filter);
        // Builds one row of one string cell. With a note, the annotation goes before the cell's
        // paragraph and is shown or hidden according to shown. Without one, only the text is
        // written.
        const auto cell = [](const QString& text, const QString& note = QString(), bool shown = false) {
            const QString annotation = note.isEmpty() ? QString()
                                                      : QStringLiteral("<office:annotation office:display=\"%1\"><dc:creator>作者</dc:creator>"
                                                                       "<text:p>%2</text:p></office:annotation>")
                                                            .arg(shown ? "true" : "false", Escaped(note));
            return QStringLiteral("<table:table-row><table:table-cell office:value-type=\"string\">%1<text:p>%2</text:p>"
                                  "</table:table-cell></table:table-row>\n")
                .arg(annotation, Escaped(text));
        };
        // Three rows: A1 with a hidden note, A2 without a note, A3 with ASCII text and a shown
        // note. A3's cell does not change but its note does.
        const QString fods = newName(QStringLiteral(".fods"));
        office_tests::WriteBytes(
            fods, (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                  "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                                  "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
                                  "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
                                  "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" office:version=\"1.2\" "
                                  "office:mimetype=\"application/vnd.oasis.opendocument.spreadsheet\">\n"
                                  "<office:body><office:spreadsheet><table:table table:name=\"Sheet1\">\n") +
                   cell(QStringLiteral("软件"), QStringLiteral("鼠标的说明")) + cell(QStringLiteral("数据库")) +
                   cell(QStringLiteral("abc"), QStringLiteral("网络"), true) +
                   QStringLiteral("</table:table></office:spreadsheet></office:body></office:document>\n"))
                      .toUtf8());
        const QString input = newName(QLatin1Char('.') + extension);
        // The input is stored in the format of the row being tested, so the converter reads a real
        // file of that kind.
        ProgramOffice().Load(fods, DocumentKind::Spreadsheet).StoreAs(input, filter);

        const QString output = newName(QLatin1Char('.') + extension);
        QVERIFY(ConvertXLS(dlgProgress(), input, output, ConvFlags{true, false, false, false}));
        QCOMPARE(m_log->procedures(), QStringList{});
        office::OfficeDocument book = ProgramOffice().Load(output, DocumentKind::Spreadsheet);
        // abc has nothing to convert and is kept as is.
        QCOMPARE(CellTexts(book, 0), (QStringList{QStringLiteral("軟件"), QStringLiteral("數據庫"), QStringLiteral("abc")}));
        QStringList notes;
        // Every shape on the sheet must be a note. A stray shape or a note turned into another
        // object fails here.
        for (const office::ShapeText& shape : book.SheetShapes(0)) {
            QCOMPARE(shape.typeCode, int(office::kShapeComment));
            notes.append(shape.text);
        }
        // The two notes come back converted and in their cells' order, so neither was lost or
        // moved to another cell.
        QCOMPARE(notes, (QStringList{QStringLiteral("鼠標的說明"), QStringLiteral("網絡")}));
    }

    // The same on a workbook the spreadsheet program of another maker wrote (its comment kept
    // both as a note and as a threaded comment): the note stays on its changing cell and is
    // converted.
    void noteOfAnotherProgramsWorkbookStaysAndIsConverted()
    {
        // The test data is copied first, so the converter works on a file of the test's own.
        const QString input = newName(QStringLiteral(".xlsx"));
        QVERIFY(QFile::copy(QFINDTESTDATA("data/threaded_comment.xlsx"), input));
        const QString output = newName(QStringLiteral(".xlsx"));
        QVERIFY(ConvertXLS(dlgProgress(), input, output, ConvFlags{true, false, false, false}));
        QCOMPARE(m_log->procedures(), QStringList{});
        office::OfficeDocument book = ProgramOffice().Load(output, DocumentKind::Spreadsheet);
        QCOMPARE(CellTexts(book, 0), QStringList{QStringLiteral("軟件")});
        const QList<office::ShapeText> shapes = book.SheetShapes(0);
        QCOMPARE(shapes.size(), 1);
        QCOMPARE(shapes.first().typeCode, int(office::kShapeComment));
        // Only the end of the note is checked: the text may carry something before the note
        // proper. The actual text is printed on failure.
        QVERIFY2(shapes.first().text.endsWith(QStringLiteral("鼠標的說明")), qPrintable(shapes.first().text));
    }

    // A workbook as other programs write it: a shared text with a line break and a tab in
    // it, which the office reads as a cell of two paragraphs with a tab. The tab stays a tab.
    void tabInACellOfParagraphsStaysATab()
    {
        // Copied from the test data before converting, as in the test above.
        const QString input = newName(QStringLiteral(".xlsx"));
        QVERIFY(QFile::copy(QFINDTESTDATA("data/tab_in_cell.xlsx"), input));
        const QString output = newName(QStringLiteral(".xlsx"));
        QVERIFY(ConvertXLS(dlgProgress(), input, output, ConvFlags{true, false, false, false}));
        QCOMPARE(m_log->procedures(), QStringList{});
        office::OfficeDocument book = ProgramOffice().Load(output, DocumentKind::Spreadsheet);
        // The first cell keeps both its line break and its tab after conversion, with the tab
        // still a tab character.
        QCOMPARE(CellTexts(book, 0), (QStringList{QStringLiteral("軟件Hello\nWorld\t!"), QStringLiteral("鼠標")}));
    }

    // A real workbook with a protected sheet, one cell locked and one not: the writable cell is
    // converted, the locked one left and named, whatever the run-log switch says, in the run
    // log and in one quiet record naming the output; the workbook does not fail.
    void protectedSheetKeepsItsLockedCells_data()
    {
        // The locked-cell report must be the same with the run-log switch off and on.
        QTest::addColumn<bool>("runLogSwitch");
        QTest::newRow("run-log switch off") << false;
        QTest::newRow("run-log switch on") << true;
    }
    void protectedSheetKeepsItsLockedCells()
    {
        QFETCH(bool, runLogSwitch);
        // Captures the run log with the switch set as the row says.
        office_tests::RunLogFile runLog(runLogSwitch);
        // The converter only reads its input here, so the test data file is used directly.
        const QString input = QFINDTESTDATA("data/protected_sheet.xlsx");
        const QString output = newName(QStringLiteral(".xlsx"));
        QVERIFY(ConvertXLS(dlgProgress(), input, output, ConvFlags{true, false, false, false}));
        office::OfficeDocument book = ProgramOffice().Load(output, DocumentKind::Spreadsheet);
        // The locked first cell keeps its original text while the writable one is converted.
        QCOMPARE(CellTexts(book, 0), (QStringList{QStringLiteral("锁定的软件"), QStringLiteral("可寫的軟件")}));
        // Exactly one Protected line, naming $A$1, with the switch off or on.
        QCOMPARE(runLog.lines().filter(QStringLiteral("Protected")), QStringList{QStringLiteral(" ..Protected Cell:$A$1")});
        // The Opened line is the one the switch controls.
        QCOMPARE(runLog.lines().filter(QStringLiteral("Opened:")).size(), runLogSwitch ? 1 : 0);
        // The workbook still converts; the locked cell only adds a record under ConvertXLS.
        QCOMPARE(m_log->procedures(), QStringList{QStringLiteral("ConvertXLS")});
        // The record names the output, the count and the cell with its sheet. All records are
        // printed if it is missing.
        QVERIFY2(m_log->records().contains(output + QStringLiteral(": left unconverted: locked cells of protected sheets: 1 ($A$1 of sheet 1)")),
                 qPrintable(m_log->records()));
    }

    // A sheet whose converted name another sheet already has keeps its own; with the run-log
    // switch off, the run log names it and the workbook gets one quiet record; its cells are
    // converted.
    void sheetNameTakenKeepsItsName()
    {
        // With the switch off, the error line must be the only run-log line.
        office_tests::RunLogFile runLog(false);
        // Each sheet holds one convertible text cell. The second sheet's name is the converted
        // form of the first one's.
        const auto table = [](const char* name) {
            return QByteArray("<table:table table:name=\"") + name + "\"><table:table-row><table:table-cell office:value-type=\"string\">"
                   "<text:p>软件</text:p></table:table-cell></table:table-row></table:table>";
        };
        const QString input = writeXls(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
            "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
            "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" office:version=\"1.2\" "
            "office:mimetype=\"application/vnd.oasis.opendocument.spreadsheet\"><office:body><office:spreadsheet>"
            + table("软件表") + table("軟件表") + "</office:spreadsheet></office:body></office:document>\n");
        const QString output = newName(QStringLiteral(".xls"));
        QVERIFY(ConvertXLS(dlgProgress(), input, output, ConvFlags{true, false, false, false}));
        office::OfficeDocument book = ProgramOffice().Load(output, DocumentKind::Spreadsheet);
        // The first sheet keeps its unconverted name, since the converted one is already taken.
        QCOMPARE(book.SheetName(0), QStringLiteral("软件表"));
        // Its cell is still converted.
        QCOMPARE(CellTexts(book, 0), QStringList{QStringLiteral("軟件")});
        // The rename failure is logged even though the switch is off.
        QCOMPARE(runLog.lines(), QStringList{QStringLiteral(" ..ERROR 1004, SheetName:软件表")});
        QCOMPARE(m_log->procedures(), QStringList{QStringLiteral("ConvertXLS")});
        // The record names the output and the sheet that kept its name.
        QVERIFY2(m_log->records().contains(output + QStringLiteral(": left unconverted: sheet names whose converted form another sheet has: 1 (软件表)")),
                 qPrintable(m_log->records()));
    }

    // A NUL is a character like any other: a cell holding one converts whole (an Office XML
    // workbook keeps it; the office writes "?" for it into an Excel 97 one), and a text property
    // of NULs alone is no failure (a real Excel 97 workbook's template name was three NULs: the
    // office writes none, so the template name's three letters are made NULs in the file).
    void nulsInCellsAndProperties_data()
    {
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<QStringList>("convertedCells");
        QTest::addColumn<bool>("nulTemplate");
        // Office XML row: NULs at the middle and at the start of cells must survive and the other
        // characters convert. Excel 97 row: cells are plain and the template name becomes NULs.
        QTest::newRow("cells, Office XML") << "xlsx" << QStringList{QStringLiteral("软件\0软件"), QStringLiteral("\0软件")}
                                           << QStringList{QStringLiteral("軟件\0軟件"), QStringLiteral("\0軟件")} << false;
        QTest::newRow("template name, Excel 97") << "xls" << QStringList{QStringLiteral("软件")}
                                                 << QStringList{QStringLiteral("軟件")} << true;
    }
    void nulsInCellsAndProperties()
    {
        QFETCH(QString, extension);
        QFETCH(QStringList, cells);
        QFETCH(QStringList, convertedCells);
        QFETCH(bool, nulTemplate);
        // The template name as written through the office. In the Excel 97 file its bytes,
        // followed by a NUL, are looked up and replaced.
        const QByteArray name("Zq7");
        const QString input = newName(QLatin1Char('.') + extension);
        {
            QByteArray flat = FlatSpreadsheet(QStringLiteral("表"), QStringLiteral("a"), QStringLiteral("b"),
                                              QStringLiteral("c"), QStringLiteral("t"));
            // Adds a template reference to the flat file's meta, so the office stores a template
            // name property taken from xlink:title.
            flat.replace("<office:meta>", "<office:meta><meta:template xmlns:meta=\"urn:oasis:names:tc:opendocument:xmlns:meta:1.0\" "
                                          "xmlns:xlink=\"http://www.w3.org/1999/xlink\" xlink:type=\"simple\" "
                                          "xlink:actuate=\"onRequest\" xlink:href=\"t.ott\" xlink:title=\"" + name + "\"/>");
            // Goes through writeXls first, then loads that workbook to set the cells.
            office::OfficeDocument source = ProgramOffice().Load(writeXls(flat), DocumentKind::Spreadsheet);
            // One column from A1 down, one row per test cell, overwriting the flat file's A1 and
            // the rows below it.
            office::TextCellBlock block;
            block.rows = int(cells.size());
            block.columns = 1;
            block.texts = cells;
            source.SetSheetTextCells(0, {block});
            // The filter is chosen for the input's extension and the loaded document's filter,
            // giving an .xls or an .xlsx.
            source.StoreAs(input, office::StoreFilterFor(input, source.FilterName()));
        }
        // Index of the template name among the document's text properties.
        const int templateName = 5;
        if (nulTemplate) {
            QByteArray bytes = office_tests::ReadBytes(input);
            // The three letters plus their terminating NUL must occur exactly once, so the
            // replacement cannot hit any other bytes of the file.
            QCOMPARE(bytes.count(name + '\0'), 1);
            // Four bytes in, four bytes out: the file length and every offset stay as they were.
            bytes.replace(name + '\0', QByteArray(name.size() + 1, '\0'));
            QVERIFY(office_tests::WriteBytes(input, bytes));
        }
        {
            // The workbook holds the NULs as the office reads it.
            office::OfficeDocument source = ProgramOffice().Load(input, DocumentKind::Spreadsheet);
            // Only the first cells.size() texts are compared, because the flat file's other text
            // cells remain after the written block.
            QCOMPARE(CellTexts(source, 0).mid(0, cells.size()), cells);
            // In the Excel 97 row the property reads back as three NULs; otherwise it is the three
            // letters.
            QCOMPARE(source.TextProperties().value(templateName), nulTemplate ? QString(3, QChar(0)) : QString::fromLatin1(name));
        }
        const QString output = newName(QLatin1Char('.') + extension);
        QVERIFY(ConvertXLS(dlgProgress(), input, output, ConvFlags{true, false, false, false}));
        // No error record: a property of NULs alone is no failure.
        QCOMPARE(m_log->procedures(), QStringList{});
        office::OfficeDocument book = ProgramOffice().Load(output, DocumentKind::Spreadsheet);
        // Only the written cells are compared; they come back converted, NULs included.
        QCOMPARE(CellTexts(book, 0).mid(0, cells.size()), convertedCells);
    }

    // Real workbooks and a presentation made by other programs: the document properties the
    // conversion does not change (author, last author, dates, revision, company ...) come back
    // as a plain round trip through the office gives them, to the byte.
    void propertiesAsTheRoundTrip_data()
    {
        // Each row names a test data file and the last-author value known to be in its core
        // properties.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("lastAuthor");
        QTest::newRow("protected sheet (.xlsx)") << "data/protected_sheet.xlsx" << "Roberto Albertini";
        QTest::newRow("chart sheet (.xlsx)") << "data/chart_sheet.xlsx" << "Mark Baker";
        QTest::newRow("presentation (.pptx)") << "../office_ppt/data/group_and_table.pptx" << "Steve Canny";
    }
    void propertiesAsTheRoundTrip()
    {
        QFETCH(QString, file);
        QFETCH(QString, lastAuthor);
        const QString input = QFINDTESTDATA(file);
        QVERIFY(!input.isEmpty());
        // The extension decides both the document kind and the converter used.
        const bool presentation = input.endsWith(QLatin1String(".pptx"));
        const DocumentKind kind = presentation ? DocumentKind::Presentation : DocumentKind::Spreadsheet;
        const QString extension = presentation ? QStringLiteral(".pptx") : QStringLiteral(".xlsx");
        // The file that a plain load and store gives, to compare against.
        const QString plain = newName(extension);
        {
            office::OfficeDocument document = ProgramOffice().Load(input, kind);
            // A plain round trip using the filter matching the extension and the file's own
            // filter, with no conversion.
            document.StoreAs(plain, office::StoreFilterFor(plain, document.FilterName()));
        }
        const QString output = newName(extension);
        QVERIFY(presentation ? ConvertPPT(dlgProgress(), input, output, ConvFlags{true, false, false, false})
                             : ConvertXLS(dlgProgress(), input, output, ConvFlags{true, false, false, false}));
        // The core properties part must be byte-equal to the round trip's and must keep the file's
        // last author.
        const QByteArray core = ZipPart(output, QStringLiteral("docProps/core.xml"));
        QVERIFY(core.contains("<cp:lastModifiedBy>" + lastAuthor.toUtf8() + "</cp:lastModifiedBy>"));
        QCOMPARE(core, ZipPart(plain, QStringLiteral("docProps/core.xml")));
        // Matches whole Company, Manager and Template elements. \1 forces the closing tag to match
        // the opening one.
        const QRegularExpression company(QStringLiteral("<(Company|Manager|Template)>[^<]*</\\1>"));
        const auto companyOf = [&](const QString& path) {
            QStringList found;
            // Collects every match in document order. A file with none gives an empty list, which
            // matches only another empty list.
            for (auto it = company.globalMatch(QString::fromUtf8(ZipPart(path, QStringLiteral("docProps/app.xml")))); it.hasNext();)
                found << it.next().captured(0);
            return found;
        };
        // The extended properties must agree with the plain round trip's.
        QCOMPARE(companyOf(output), companyOf(plain));
    }

    // A real workbook with a chart sheet (the office holds it as a sheet with its chart): the
    // chart's title, the cell a series takes its name from and the chart sheet's name are converted;
    // the progress dialog names each sheet as it goes, and nothing at the end.
    void chartSheetConverted()
    {
        // The default run log captures the WorkBook line checked below.
        office_tests::RunLogFile runLog;
        // Cleared first, so the steps recorded start from an empty label and not from text a
        // previous test left there.
        dlgProgress().lblWSheet->clear();
        // Records each text the progress dialog's sheet label takes during the run.
        office_tests::SheetLabelSteps shown(dlgProgress());
        const QString input = QFINDTESTDATA("data/chart_sheet.xlsx");
        const QString output = newName(QStringLiteral(".xlsx"));
        QVERIFY(ConvertXLS(dlgProgress(), input, output, ConvFlags{true, false, false, false}));
        QCOMPARE(m_log->procedures(), QStringList{});
        // One step per sheet, then the label is cleared at the end.
        QCOMPARE(shown.texts(), (QStringList{QStringLiteral("Sheet(1)"), QStringLiteral("Sheet(2)"), QString()}));
        // The first WorkBook line names both input and output.
        QCOMPARE(runLog.lines().filter(QStringLiteral("WorkBook")).value(0),
                 QStringLiteral("WorkBook Opened:") + input + QStringLiteral(", SaveAs:") + output);

        office::OfficeDocument book = ProgramOffice().Load(output, DocumentKind::Spreadsheet);
        // The chart sheet is held by the office as the second sheet.
        QCOMPARE(book.SheetCount(), 2);
        QCOMPARE(book.SheetName(1), QStringLiteral("圖表"));
        QVERIFY(CellTexts(book, 0).contains(QStringLiteral("熊貓")));
        const QList<office::OfficeDocument::ChartTexts> charts = book.SheetCharts(1);
        QCOMPARE(charts.size(), 1);
        // Only the chart title, which comes first, is checked here.
        QCOMPARE(ChartTextsOf(charts.at(0)).value(0), QStringLiteral("野生動物數量"));
    }

    void slideAndNotesConverted()
    {
        // Builds a real .ppt through the office from a flat presentation with one shape and one
        // notes text.
        const QString fodp = newName(QStringLiteral(".fodp"));
        office_tests::WriteBytes(fodp, FlatPresentation(QStringLiteral("软件"), QStringLiteral("鼠标")));
        const QString ppt = newName(QStringLiteral(".ppt"));
        ProgramOffice().Load(fodp, DocumentKind::Presentation).StoreAs(ppt, QString::fromLatin1(office::kFilterPowerPoint97));
        const QByteArray sourceHash = Hash(ppt);
        const QString output = newName(QStringLiteral(".ppt"));
        QVERIFY(ConvertPPT(dlgProgress(), ppt, output, ConvFlags{true, false, false, false}));
        QCOMPARE(m_log->procedures(), QStringList{});
        // The converter writes only the output; the input's bytes stay the same.
        QCOMPARE(Hash(ppt), sourceHash);
        office::OfficeDocument deck = ProgramOffice().Load(output, DocumentKind::Presentation);
        // The output keeps the input's PowerPoint 97 format.
        QCOMPARE(deck.FilterName(), QString::fromLatin1(office::kFilterPowerPoint97));
        QCOMPARE(SlideTexts(deck, false), QStringList{QStringLiteral("軟件")});
        // The notes page's text is converted as well as the slide's shape text.
        QCOMPARE(SlideTexts(deck, true), QStringList{QStringLiteral("鼠標")});
    }

    void chartInSlideConvertedWithItsDataTable()
    {
        const QString fodp = newName(QStringLiteral(".fodp"));
        // The slide carries a chart with its own data table: title, axis title, series name and
        // two category labels, all convertible.
        office_tests::WriteBytes(fodp, FlatPresentation(QStringLiteral("软件"), QStringLiteral("鼠标"),
                                                        FlatChartWithTable(QStringLiteral("软件销量"), QStringLiteral("鼠标数"),
                                                                           QStringLiteral("网络"), QStringLiteral("软件"),
                                                                           QStringLiteral("鼠标"))));
        const QString ppt = newName(QStringLiteral(".ppt"));
        ProgramOffice().Load(fodp, DocumentKind::Presentation).StoreAs(ppt, QString::fromLatin1(office::kFilterPowerPoint97));
        const QString output = newName(QStringLiteral(".ppt"));
        QVERIFY(ConvertPPT(dlgProgress(), ppt, output, ConvFlags{true, false, false, false}));
        QCOMPARE(m_log->procedures(), QStringList{});
        office::OfficeDocument deck = ProgramOffice().Load(output, DocumentKind::Presentation);
        const QList<office::OfficeDocument::ChartTexts> charts = deck.SlideCharts(0);
        QCOMPARE(charts.size(), 1);
        QStringList texts = ChartTextsOf(charts.at(0));
        // Both lists are sorted, because the order in which chart texts are reported is not what
        // is being tested.
        texts.sort();
        QStringList expected{QStringLiteral("軟件銷量"), QStringLiteral("鼠標數"), QStringLiteral("網絡"),
                             QStringLiteral("軟件"), QStringLiteral("鼠標")};
        expected.sort();
        QCOMPARE(texts, expected);
    }

    void outputThatIsItsInputRefused()
    {
        // An empty title.
        const QString xls = writeXls(FlatSpreadsheet(QStringLiteral("表"), QStringLiteral("软件"), QStringLiteral("x"),
                                                     QStringLiteral("y"), QString()));
        const QByteArray sourceHash = Hash(xls);
        // The same file reached through "/./": the strings differ, so the converter must compare
        // the files themselves.
        const QString alias = QFileInfo(xls).absolutePath() + QStringLiteral("/./") + QFileInfo(xls).fileName();
        // The converter refuses, leaves the workbook's bytes as they were, and writes one record.
        QVERIFY(!ConvertXLS(dlgProgress(), xls, alias, ConvFlags{true, false, false, false}));
        QCOMPARE(Hash(xls), sourceHash);
        QCOMPARE(m_log->procedures(), QStringList{QStringLiteral("ConvertXLS")});
    }

    // An output into a folder that is gone: nothing is stored, the converter reports failure
    // with a record, and the run log calls the document not saved, never closed.
    void outputIntoFolderGoneLoggedNotSaved_data()
    {
        // The same failure is checked for both converters. The kind text is the word used in the
        // run-log line.
        QTest::addColumn<QString>("kind");
        QTest::newRow("workbook") << QStringLiteral("WorkBook");
        QTest::newRow("presentation") << QStringLiteral("Presentation");
    }
    void outputIntoFolderGoneLoggedNotSaved()
    {
        QFETCH(QString, kind);
        const bool workbook = kind == QLatin1String("WorkBook");
        QString input;
        if (workbook) {
            // Workbook rows use an .xls made through writeXls.
            input = writeXls(FlatSpreadsheet(QStringLiteral("表"), QStringLiteral("软件"), QStringLiteral("x"), QStringLiteral("y"), QString()));
        } else {
            // Presentation rows get a .ppt made from the flat presentation.
            const QString fodp = newName(QStringLiteral(".fodp"));
            office_tests::WriteBytes(fodp, FlatPresentation(QStringLiteral("软件"), QStringLiteral("鼠标")));
            input = newName(QStringLiteral(".ppt"));
            ProgramOffice().Load(fodp, DocumentKind::Presentation).StoreAs(input, QString::fromLatin1(office::kFilterPowerPoint97));
        }
        // The gone folder is never created, so no store into it can succeed.
        const QString output = m_dir.filePath(QStringLiteral("gone/") + QFileInfo(input).fileName());
        // Started after the input is made, so only the conversion's lines are captured.
        office_tests::RunLogFile runLog;
        const ConvFlags flags{true, false, false, false};
        QVERIFY(!(workbook ? ConvertXLS(dlgProgress(), input, output, flags) : ConvertPPT(dlgProgress(), input, output, flags)));
        QVERIFY(!QFile::exists(output));
        QCOMPARE(m_log->procedures(), QStringList{workbook ? QStringLiteral("ConvertXLS") : QStringLiteral("ConvertPPT")});
        const QStringList lines = runLog.lines();
        // The document was never saved, so no Closed line may appear.
        QCOMPARE(lines.filter(QStringLiteral("Closed:")), QStringList{});
        // The last line reports the failed save with the document kind and the output path.
        QCOMPARE(lines.last(), QStringLiteral(" ..ERROR, ") + kind + QStringLiteral(" Not Saved:") + output);
    }

    void corruptWorkbookFailsWithoutOutput()
    {
        const QString xls = newName(QStringLiteral(".xls"));
        // Four escaped bytes followed by plain text. sizeof minus 1 drops the terminating NUL, so
        // the file holds exactly those characters.
        static const char kNotAWorkbook[] = "\xD0\xCF\x11\xE0 not a workbook at all";
        office_tests::WriteBytes(xls, QByteArray(kNotAWorkbook, sizeof kNotAWorkbook - 1));
        const QString output = newName(QStringLiteral(".xls"));
        QVERIFY(!ConvertXLS(dlgProgress(), xls, output, ConvFlags{true, false, false, false}));
        // A failed load leaves no output file behind.
        QVERIFY(!QFile::exists(output));
        QCOMPARE(m_log->procedures(), QStringList{QStringLiteral("ConvertXLS")});
    }

    // The Excel window's run on real workbooks: a corrupt one among good ones fails its row
    // only, with one record; a row whose output is its own input (./book.xls) fails and leaves
    // the workbook as it was; the summary comes once, and not at all under the scheduler.
    // Runs last: the run's quit ends the office.
    void excelRunConvertsGoodRowsAndFailsTheOthers_data()
    {
        // The summary message must appear once when the user runs the conversion and not at all
        // under the scheduler.
        QTest::addColumn<bool>("scheduled");
        QTest::newRow("by the user") << false;
        QTest::newRow("scheduled") << true;
    }
    void excelRunConvertsGoodRowsAndFailsTheOthers()
    {
        QFETCH(bool, scheduled);
        // Sets up the program's parts that the Excel run uses.
        ComposeProgram();
        const QString good1 = writeXls(FlatSpreadsheet(QStringLiteral("表"), QStringLiteral("软件"), QStringLiteral("a"),
                                                       QStringLiteral("b"), QString()));
        const QString corrupt = newName(QStringLiteral(".xls"));
        // 4 escaped bytes plus " broken" (7 characters) gives the 11 bytes written.
        office_tests::WriteBytes(corrupt, QByteArray("\xD0\xCF\x11\xE0 broken", 11));
        // The -book suffix gives the file that is later named by a relative path as its own
        // output.
        const QString book = newName(QStringLiteral("-book.xls"));
        QVERIFY(QFile::copy(good1, book));
        const QByteArray bookHash = Hash(book);
        const QString good2 = writeXls(FlatSpreadsheet(QStringLiteral("表"), QStringLiteral("鼠标"), QStringLiteral("a"),
                                                       QStringLiteral("b"), QString()));
        // Resolves to the book itself only once the working folder is set to the temporary folder
        // below.
        const QString ownOutput = QStringLiteral("./") + QFileInfo(book).fileName();
        const QStringList inputs{good1, corrupt, book, good2};
        // One output per input: two new names, the book's own path and another new name.
        const QStringList outputs{newName(QStringLiteral(".xls")), newName(QStringLiteral(".xls")), ownOutput,
                                  newName(QStringLiteral(".xls"))};
        // Four columns: inputs go in column 2 and outputs in column 3. The result mark is read
        // back from column 0.
        FlexGrid grid;
        grid.setCols(4);
        grid.setRows(1);
        grid.setFixedRows(0);
        for (int i = 0; i < inputs.size(); ++i) {
            // Grows the grid one row at a time, so input i fills row i+1. Row 0 holds no file.
            grid.setRows(i + 2);
            grid.setTextMatrix(i + 1, 2, inputs.at(i));
            grid.setTextMatrix(i + 1, 3, outputs.at(i));
            // Marks each row as an Excel row for the run.
            grid.setRowData(i + 1, FileRowExcel);
        }
        // The working folder is saved and restored, so the tests that follow see the folder they
        // started with.
        const QString cwd = QDir::currentPath();
        QDir::setCurrent(m_dir.path());
        // Saves the global scheduler flag and puts it back after the run, so later tests see it
        // unchanged.
        const bool wasScheduled = gbSchedRun;
        gbSchedRun = scheduled;
        ModalScript modal;
        // Only a user run shows the summary box, and it is answered with OK.
        if (!scheduled)
            modal.answer(vbOK);
        ExecuteXlsConv(&grid, ConvFlags{true, false, false, false});
        gbSchedRun = wasScheduled;
        QDir::setCurrent(cwd);
        // In a user run the single summary message must be the only message. A scheduled run shows
        // none.
        QCOMPARE(modal.messages(), scheduled ? QStringList{} : QStringList{QStringLiteral("XLS文件转换\r\n运行退出！")});
        QCOMPARE(modal.unexpected(), 0);
        // The corrupt row and the row that is its own output get "." in column 0; the good rows
        // stay empty.
        QCOMPARE(grid.TextMatrix(1, 0), QString());
        QCOMPARE(grid.TextMatrix(2, 0), QStringLiteral("."));
        QCOMPARE(grid.TextMatrix(3, 0), QStringLiteral("."));
        QCOMPARE(grid.TextMatrix(4, 0), QString());
        // Every row is marked processed, failed rows included.
        for (int i = 1; i <= inputs.size(); ++i)
            QVERIFY(grid.RowData(i) & FileRowProcessed);
        QVERIFY(QFile::exists(outputs.at(0)));
        QVERIFY(!QFile::exists(outputs.at(1)));
        // The book that was named as its own output keeps its exact bytes.
        QCOMPARE(Hash(book), bookHash);
        // ConvertXLS is the only procedure named by the error log.
        QCOMPARE(m_log->procedures(), QStringList{QStringLiteral("ConvertXLS")});
        // The last good row's output holds its first cell converted.
        office::OfficeDocument converted = ProgramOffice().Load(outputs.at(3), DocumentKind::Spreadsheet);
        QCOMPARE(CellTexts(converted, 0).value(0), QStringLiteral("鼠標"));
    }
};

// Registers the test class with the program's test runner.
TEZ_REGISTER_TEST(TestOfficeConverters)
#include "test_office_converters.moc"
