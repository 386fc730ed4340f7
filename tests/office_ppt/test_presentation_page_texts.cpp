// A presentation's header, footer and fixed date texts, which the office keeps as each page's
// own properties (shown through the masters' header, footer and date fields), not as shapes:
// a slide's footer and fixed date, a notes page's header and footer. Made in the test from a
// flat presentation, stored by the office as .ppt and .pptx, converted after a plain start-up
// (the program's vocabulary in use) and compared with a plain round trip of the same file.
#include "common/OfficeTestSupport.h"
#include "common/PresentationPages.h"
#include "common/ProgramFolderFixture.h"
#include "common/ProgramWithOffice.h"
#include "common/TestMain.h"
#include "common/ZipPackage.h"

#include "core/ConvFlags.h"
#include "core/ConvertOptions.h"
#include "core/dlgProgress.h"
#include "office/OfficeServices.h"
#include "office/OfficeSession.h"
#include "platform/office/OfficeDocument.h"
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

const QString kSlideFooter = QStringLiteral("软件公司页脚");

// A master whose footer, date and slide-number placeholders hold the fields that show the
// pages' texts; a notes master with header and footer fields. Slide 1
// has the footer, a fixed date and a notes page with its own header and footer; slide 2 the
// same footer and a date that is a field (today's date, no text of its own).
QByteArray FlatDeck()
{
    const auto frame = [](const char* kind, int y, const char* field) {
        return QStringLiteral("<draw:frame presentation:class=\"%1\" svg:x=\"1cm\" svg:y=\"%2cm\" svg:width=\"8cm\" "
                              "svg:height=\"1cm\"><draw:text-box><text:p>%3</text:p></draw:text-box></draw:frame>")
            .arg(QLatin1String(kind))
            .arg(y)
            .arg(QLatin1String(field));
    };
    QString xml = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
        "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
        "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
        "xmlns:presentation=\"urn:oasis:names:tc:opendocument:xmlns:presentation:1.0\" "
        "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" "
        "office:version=\"1.2\" office:mimetype=\"application/vnd.oasis.opendocument.presentation\">\n"
        "<office:automatic-styles><style:page-layout style:name=\"PM1\"><style:page-layout-properties "
        "fo:page-width=\"28cm\" fo:page-height=\"21cm\"/></style:page-layout>"
        "<style:style style:name=\"dp1\" style:family=\"drawing-page\"><style:drawing-page-properties "
        "presentation:display-header=\"true\" presentation:display-footer=\"true\" "
        "presentation:display-page-number=\"true\" presentation:display-date-time=\"true\"/></style:style>"
        "</office:automatic-styles>\n<office:master-styles>");
    xml += QStringLiteral("<style:master-page style:name=\"Main\" style:page-layout-name=\"PM1\">") +
           frame("footer", 19, "<presentation:footer/>") + frame("date-time", 18, "<presentation:date-time/>") +
           frame("page-number", 17, "<text:page-number>&lt;number&gt;</text:page-number>") +
           QStringLiteral("<presentation:notes>") + frame("header", 0, "<presentation:header/>") +
           frame("footer", 19, "<presentation:footer/>") +
           QStringLiteral("</presentation:notes></style:master-page></office:master-styles>\n");
    xml += QStringLiteral(
               "<office:body><office:presentation>"
               "<presentation:header-decl presentation:name=\"hdr1\">网络页眉</presentation:header-decl>"
               "<presentation:footer-decl presentation:name=\"ftr1\">%1</presentation:footer-decl>"
               "<presentation:footer-decl presentation:name=\"ftr2\">备注页脚</presentation:footer-decl>"
               "<presentation:date-time-decl presentation:name=\"dtd1\" presentation:source=\"fixed\">鼠标日期"
               "</presentation:date-time-decl>"
               "<presentation:date-time-decl presentation:name=\"dtd2\" presentation:source=\"current-date\"/>\n")
               .arg(kSlideFooter);
    xml += QStringLiteral(
        "<draw:page draw:name=\"p1\" draw:style-name=\"dp1\" draw:master-page-name=\"Main\" "
        "presentation:use-footer-name=\"ftr1\" presentation:use-date-time-name=\"dtd1\">"
        "<draw:rect svg:x=\"2cm\" svg:y=\"2cm\" svg:width=\"6cm\" svg:height=\"1cm\"><text:p>正文软件</text:p></draw:rect>"
        "<presentation:notes draw:style-name=\"dp1\" presentation:use-header-name=\"hdr1\" presentation:use-footer-name=\"ftr2\">"
        "<draw:frame presentation:class=\"notes\" svg:x=\"2cm\" svg:y=\"14cm\" svg:width=\"17cm\" svg:height=\"4cm\">"
        "<draw:text-box><text:p>备注鼠标</text:p></draw:text-box></draw:frame></presentation:notes></draw:page>\n"
        "<draw:page draw:name=\"p2\" draw:style-name=\"dp1\" draw:master-page-name=\"Main\" "
        "presentation:use-footer-name=\"ftr1\" presentation:use-date-time-name=\"dtd2\">"
        "<draw:rect svg:x=\"2cm\" svg:y=\"2cm\" svg:width=\"6cm\" svg:height=\"1cm\"><text:p>第二页</text:p></draw:rect>"
        "</draw:page>\n</office:presentation></office:body></office:document>\n");
    return xml.toUtf8();
}

// Every page's own texts, each as "page: property=text", and each page's runs of text (a
// field as U+FFFC), each as "page: runs".
struct DeckReading {
    QStringList ownTexts;
    QStringList runs;
};

DeckReading Read(const QString& path)
{
    OfficeDocument deck = ProgramOffice().Load(path, DocumentKind::Presentation);
    DeckReading r;
    for (const PageId& page : PagesOf(deck)) {
        const QString name = OfficeDocument::PageName(page) + QStringLiteral(": ");
        for (const OfficeDocument::PageText& text : deck.PageTexts(page))
            if (!text.property.isEmpty())
                r.ownTexts << name + text.property + QLatin1Char('=') + text.text;
        r.runs << name + deck.PageRunStyles(page).join(QLatin1Char(' '));
    }
    return r;
}

// The kinds of the fields the presentation holds as the office writes it in Office XML
// (a date, a slide number), part by part; a presentation of another format is stored as
// Office XML first.
QStringList XmlFields(const QString& path, const QString& scratch)
{
    QString package = path;
    if (!path.endsWith(QLatin1String(".pptx"))) {
        package = scratch + QStringLiteral("/fields.pptx");
        QFile::remove(package);
        OfficeDocument deck = ProgramOffice().Load(path, DocumentKind::Presentation);
        deck.StoreAs(package, office::StoreFilterFor(package, ""));
    }
    static const QRegularExpression field(QStringLiteral("<a:fld [^>]*type=\"([^\"]*)\""));
    QStringList names = ZipPartNames(package).filter(QRegularExpression(QStringLiteral("^ppt/.*\\.xml$")));
    names.sort();
    QStringList fields;
    for (const QString& name : names)
        for (auto it = field.globalMatch(QString::fromUtf8(ZipPart(package, name))); it.hasNext();)
            fields << name + QLatin1Char(' ') + it.next().captured(1);
    return fields;
}

}  // namespace

class TestPresentationPageTexts : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<ProgramFolderFixture> m_program;
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        office_tests::UsePrivateOffice(m_dir);
        const QString flat = m_dir.filePath(QStringLiteral("deck.fodp"));
        QVERIFY(office_tests::WriteBytes(flat, FlatDeck()));
        OfficeDocument deck = ProgramOffice().Load(flat, DocumentKind::Presentation);
        for (const char* extension : {"ppt", "pptx"}) {
            const QString path = m_dir.filePath(QStringLiteral("deck.") + QLatin1String(extension));
            deck.StoreAs(path, office::StoreFilterFor(path, office::kFilterPowerPoint97));
        }
        m_program = office_tests::StartedProgram();
    }
    void cleanupTestCase() { office_tests::StopProgramAndOffice(m_program); }

    void headerFooterAndDateTextsConverted_data()
    {
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QStringList>("convertedTexts");  // among the output's own texts
        const QString slideFooter = QStringLiteral("slide 1: FooterText=軟體公司頁尾");
        const QStringList notes{QStringLiteral("notes of slide 1: HeaderText=網路頁首"),
                                QStringLiteral("notes of slide 1: FooterText=備註頁尾")};
        QTest::newRow("ppt") << QStringLiteral("ppt")
                             << QStringList{slideFooter, QStringLiteral("slide 1: DateTimeText=滑鼠日期")} + notes;
        // The office writes a slide's fixed date into Office XML as a shape of the slide.
        QTest::newRow("pptx") << QStringLiteral("pptx") << QStringList{slideFooter};
    }
    // Each page's own texts come out as the library converts them, and the fields that show
    // them (footer, date, slide number) are the round trip's: a date that is a field stays one.
    void headerFooterAndDateTextsConverted()
    {
        QFETCH(QString, extension);
        QFETCH(QStringList, convertedTexts);
        office_tests::ErrorLogFile errors;
        const QString input = m_dir.filePath(QStringLiteral("deck.") + extension);
        const QString plain = m_dir.filePath(QStringLiteral("plain.") + extension);
        {
            OfficeDocument deck = ProgramOffice().Load(input, DocumentKind::Presentation);
            deck.StoreAs(plain, office::StoreFilterFor(plain, deck.FilterName()));
        }
        const QString output = m_dir.filePath(QStringLiteral("out.") + extension);
        const ConvFlags flags{true, true, false, false};
        QVERIFY(ConvertPPT(dlgProgress(), input, output, flags));
        QCOMPARE(errors.procedures(), QStringList{});

        const DeckReading before = Read(plain);
        const DeckReading after = Read(output);
        SetConvertOption(flags);
        QStringList expected;
        for (const QString& text : before.ownTexts) {
            const qsizetype value = text.indexOf(QLatin1Char('=')) + 1;
            expected << text.left(value) + ConvertUString(text.mid(value), giConvType, giConvOption);
        }
        QCOMPARE(after.ownTexts, expected);
        for (const QString& text : convertedTexts)
            QVERIFY2(after.ownTexts.contains(text), qPrintable(text + QStringLiteral(" in ") + after.ownTexts.join(QStringLiteral("; "))));
        QCOMPARE(after.runs.filter(QStringLiteral("master")), before.runs.filter(QStringLiteral("master")));
        const QStringList fields = XmlFields(output, m_dir.path());
        QCOMPARE(fields, XmlFields(plain, m_dir.path()));
        QVERIFY2(fields.filter(QStringLiteral("slides/slide2.xml datetime")).size() == 1, qPrintable(fields.join(QLatin1Char(' '))));
    }
};

TEZ_REGISTER_TEST(TestPresentationPageTexts)
#include "test_presentation_page_texts.moc"
