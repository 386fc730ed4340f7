// A Word document with change tracking on, tracked insertions and deletions (one spanning a
// paragraph break, one in a footnote) and a comment, in .doc and .docx made by the office:
// after the conversion the text with every change accepted, and with every change rejected,
// is the library's conversion of the same view of the input; the changes keep their kind,
// author and date, none is added, recording stays on, the comment keeps its author and no
// comment is added; the built-in properties the conversion does not change come back as they
// were, and every built-in text property (keywords, company ... too) is converted.
#include "common/OfficeTestSupport.h"
#include "common/ProgramFolderFixture.h"
#include "common/ProgramWithOffice.h"
#include "common/RtfDocuments.h"
#include "common/TestMain.h"
#include "common/WordPackage.h"
#include "common/ZipPackage.h"

#include "core/ConvertOptions.h"
#include "core/Globals.h"
#include "core/dlgProgress.h"
#include "office/OfficeServices.h"
#include "office/OfficeSession.h"
#include "platform/ModalScript.h"
#include "platform/office/OfficeDocument.h"
#include "platform/office/OfficeFormats.h"
#include "platform/office/OfficeSuite.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using office::DocumentKind;
using office::OfficeDocument;
using office_session::ProgramOffice;
using office_tests::RtfText;

namespace {

// 2020-05-06 07:08 as RTF packs a date and time.
constexpr int kWhen = 8 | (7 << 6) | (6 << 11) | (5 << 16) | (120 << 20);

QByteArray Inserted(int author, const QString& text)
{
    return "{\\revised\\revauth" + QByteArray::number(author) + "\\revdttm" + QByteArray::number(kWhen) + " " +
           RtfText(text) + "}";
}

QByteArray Deleted(int author, const QString& text)
{
    return "{\\deleted\\revauthdel" + QByteArray::number(author) + "\\revdttmdel" + QByteArray::number(kWhen) + " " +
           RtfText(text) + "}";
}

// Kept, inserted and deleted texts side by side, a change whose every character converts, one
// that converts in its middle only, an insertion across a paragraph break, a change in a
// footnote, and a comment. Punctuation keeps vocabulary terms from reaching across a change.
QByteArray FixtureRtf()
{
    QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 SimSun;}}\n"
                     "{\\*\\revtbl {Unknown;}{Alice Chen;}{Bob Wang;}}\n"
                     "{\\info{\\author Alice Chen}{\\title " + RtfText(QStringLiteral("软件说明")) + "}}\n"
                     "\\revisions\n";
    rtf += "\\pard\\plain " + RtfText(QStringLiteral("保留的软件，")) + Inserted(1, QStringLiteral("软件")) +
           RtfText(QStringLiteral("，")) + Deleted(2, QStringLiteral("鼠标")) + RtfText(QStringLiteral("。")) + "\\par\n";
    rtf += "\\pard\\plain " + Inserted(2, QStringLiteral("插入的网络和文字")) + RtfText(QStringLiteral("，")) +
           Deleted(1, QStringLiteral("删除的网络和文字")) + RtfText(QStringLiteral("，中间")) + "\\par\n";
    rtf += "\\pard\\plain " + RtfText(QStringLiteral("前面，")) + "{\\revised\\revauth1\\revdttm" + QByteArray::number(kWhen) +
           " " + RtfText(QStringLiteral("跨段的软件")) + "\\par " + RtfText(QStringLiteral("第二段的鼠标")) + "}" +
           RtfText(QStringLiteral("，后面")) + "\\par\n";
    rtf += "\\pard\\plain " + RtfText(QStringLiteral("脚注")) + "{\\super\\chftn}{\\footnote\\pard\\plain{\\super\\chftn} " +
           RtfText(QStringLiteral("注里的软件，")) + Deleted(1, QStringLiteral("删掉的鼠标")) + "}\\par\n";
    rtf += "\\pard\\plain " + RtfText(QStringLiteral("批注")) +
           "{\\*\\atnid AC}{\\*\\atnauthor Alice}\\chatn{\\*\\annotation\\pard\\plain " + RtfText(QStringLiteral("批注的软件")) +
           "}\\par\n";
    rtf += "}\n";
    return rtf;
}

QString Converted(const QString& text) { return text.isEmpty() ? text : ConvertUString(text, giConvType, giConvOption); }

QStringList Converted(const QStringList& texts)
{
    QStringList converted;
    for (const QString& text : texts)
        converted << Converted(text);
    return converted;
}

}  // namespace

class TestTrackedChanges : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<ProgramFolderFixture> m_program;
    QTemporaryDir m_dir;

    // The document as a Word package stored by the office without a change.
    QString package(const QString& path, const QString& name)
    {
        if (path.endsWith(QLatin1String(".docx")))
            return path;
        const QString stored = m_dir.filePath(name + QStringLiteral(".docx"));
        OfficeDocument document = ProgramOffice().Load(path, DocumentKind::Text);
        document.StoreAs(stored, office::StoreFilterFor(stored, ""));
        return stored;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        office_tests::UsePrivateOffice(m_dir);
        const QString rtf = m_dir.filePath(QStringLiteral("fixture.rtf"));
        QVERIFY(office_tests::WriteBytes(rtf, FixtureRtf()));
        OfficeDocument source = ProgramOffice().Load(rtf, DocumentKind::Text);
        source.StoreAs(m_dir.filePath(QStringLiteral("in.doc")), QString::fromLatin1(office::kFilterWord97));
        source.StoreAs(m_dir.filePath(QStringLiteral("in.docx")), office::StoreFilterFor(QStringLiteral("in.docx"), ""));
        m_program = office_tests::StartedProgram();
    }
    void cleanupTestCase()
    {
        office_tests::StopProgramAndOffice(m_program);
    }

    void changesKeptTheirTextConverted_data()
    {
        QTest::addColumn<QString>("extension");
        QTest::newRow("doc") << QStringLiteral("doc");
        QTest::newRow("docx") << QStringLiteral("docx");
    }
    void changesKeptTheirTextConverted()
    {
        QFETCH(QString, extension);
        const QString input = m_dir.filePath(QStringLiteral("in.") + extension);
        const QString plain = m_dir.filePath(QStringLiteral("plain.") + extension);
        {
            OfficeDocument document = ProgramOffice().Load(input, DocumentKind::Text);
            document.StoreAs(plain, office::StoreFilterFor(plain, office::kFilterWord97));
        }
        const QString output = m_dir.filePath(QStringLiteral("out.") + extension);
        QVERIFY(ConvertDOC(dlgProgress(), input, output, ConvFlags{true, true, false, false}));

        const QString plainPackage = package(plain, QStringLiteral("plain-") + extension);
        const QString outPackage = package(output, QStringLiteral("out-") + extension);
        const word_package::Reading before = word_package::Read(plainPackage);
        const word_package::Reading after = word_package::Read(outPackage);
        // The fixture holds what it should: seven changes by two authors, views that differ.
        QVERIFY2(before.changes.size() >= 7, qPrintable(before.changes.join(QLatin1Char('\n'))));
        QVERIFY(before.changes.filter(QStringLiteral("Bob Wang")).size() >= 2);
        QVERIFY(before.accepted != before.rejected);
        QVERIFY(Converted(before.accepted) != before.accepted);

        QCOMPARE(after.changes, before.changes);
        QCOMPARE(after.accepted, Converted(before.accepted));
        QCOMPARE(after.rejected, Converted(before.rejected));
        QCOMPARE(after.commentAuthors, QStringList{QStringLiteral("Alice")});
        QCOMPARE(after.commentAuthors, before.commentAuthors);
        const QByteArray settings = ZipPart(outPackage, QStringLiteral("word/settings.xml"));
        QVERIFY(ZipPart(plainPackage, QStringLiteral("word/settings.xml")).contains("<w:trackRevisions"));
        QVERIFY(settings.contains("<w:trackRevisions"));

        // The office's own record of the document: the properties it does not change are the
        // round trip's to the byte, the title is converted.
        const QByteArray core = ZipPart(outPackage, QStringLiteral("docProps/core.xml"));
        QByteArray expectedCore = ZipPart(plainPackage, QStringLiteral("docProps/core.xml"));
        expectedCore.replace(QStringLiteral("软件说明").toUtf8(), Converted(QStringLiteral("软件说明")).toUtf8());
        QCOMPARE(QString::fromUtf8(core), QString::fromUtf8(expectedCore));
        OfficeDocument result = ProgramOffice().Load(output, DocumentKind::Text);
        QCOMPARE(result.TextProperties().value(0), Converted(QStringLiteral("软件说明")));
    }

    // Every built-in text property the document holds is converted, in both formats.
    void everyTextPropertyConverted_data()
    {
        QTest::addColumn<QString>("extension");
        QTest::newRow("doc") << QStringLiteral("doc");
        QTest::newRow("docx") << QStringLiteral("docx");
    }
    void everyTextPropertyConverted()
    {
        QFETCH(QString, extension);
        const QStringList fields{"title", "subject", "author", "operator", "keywords", "doccomm", "category", "manager", "company"};
        QByteArray info = "{\\info";
        for (const QString& field : fields)
            info += "{\\" + field.toLatin1() + " " + RtfText(field + QStringLiteral("的软件")) + "}";
        info += "}";
        const QString rtf = m_dir.filePath(QStringLiteral("properties.rtf"));
        QVERIFY(office_tests::WriteBytes(rtf, "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 SimSun;}}\n" + info +
                                                  "\n\\pard\\plain " + RtfText(QStringLiteral("正文")) + "\\par}\n"));
        const QString input = m_dir.filePath(QStringLiteral("properties.") + extension);
        QStringList before;
        {
            OfficeDocument source = ProgramOffice().Load(rtf, DocumentKind::Text);
            source.StoreAs(input, office::StoreFilterFor(input, office::kFilterWord97));
        }
        before = ProgramOffice().Load(input, DocumentKind::Text).TextProperties();
        const QString output = m_dir.filePath(QStringLiteral("properties-out.") + extension);
        QVERIFY(ConvertDOC(dlgProgress(), input, output, ConvFlags{true, true, false, false}));
        const QStringList after = ProgramOffice().Load(output, DocumentKind::Text).TextProperties();
        const QStringList names = OfficeDocument::TextPropertyNames();
        QCOMPARE(after.size(), names.size());
        // The properties the office takes from RTF arrive in their places.
        for (const char* name : {"Title", "Subject", "Author", "Keywords", "Description", "Company"})
            QVERIFY2(before.value(names.indexOf(QLatin1String(name))).contains(QStringLiteral("的软件")), qPrintable(QLatin1String(name) + QStringLiteral(": ") + before.join(QLatin1Char('|'))));
        QCOMPARE(after, Converted(before));
    }
};

TEZ_REGISTER_TEST(TestTrackedChanges)
#include "test_tracked_changes.moc"
