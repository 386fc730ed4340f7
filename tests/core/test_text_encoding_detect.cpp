// The encoding of a text file as the one detection rule finds it.
#include "common/TestMain.h"
#include "core/TextEncodingCheck.h"
#include "core/TextEncodingDetect.h"

#include <QTest>

// Lets TextEncoding serve as a QTest data column and a QFETCH type; addColumn<TextEncoding> needs
// this declaration.
Q_DECLARE_METATYPE(TextEncoding)

namespace {

// A paragraph long enough for the detector's statistics.
const QString kSimplified = QStringLiteral(
    "中华人民共和国是世界上人口最多的国家之一，教育事业发展很快。小学和中学的学生每天学习语文、数学和外语，"
    "老师们认真工作，家长们也很关心孩子的学习和生活。");
// The traditional-character counterpart of kSimplified, encoded below as Big5 and as UTF-8.
const QString kTraditional = QStringLiteral(
    "臺灣的軟體產業發展迅速，許多公司開發電腦程式與網路服務。學生們在學校學習資訊課程，"
    "老師們認真教學，家長們也很關心孩子的學習與生活。");

// Copies the string's UTF-16 code units in the machine's byte order, with no mark; the size is
// units times two, so "ab軟體\r\n" (6 units) gives 12 bytes.
QByteArray Utf16Le(const QString& text)
{
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

} // namespace

class TextEncodingDetectTest : public QObject {
    Q_OBJECT
private slots:
    void detects_data()
    {
        // bytes are the input, preferred is the code page the caller expects, encoding is what
        // detection must report, and text is the decoded result.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<TextEncoding>("preferred");
        QTest::addColumn<TextEncoding>("encoding");
        QTest::addColumn<QString>("text");
        const auto gb = TextEncoding::Gb;
        const auto big5 = TextEncoding::Big5;
        // GB codes that are also valid UTF-8 (Cyrillic): the ideographs win, whichever code page is expected.
        QTest::newRow("小学 in GB, GB expected") << QByteArray("\xD0\xA1\xD1\xA7\r\n") << gb << gb << QStringLiteral("小学\r\n");
        // The same bytes with Big5 expected still come out as GB, so the expectation does not
        // outweigh the bytes.
        QTest::newRow("小学 in GB, Big5 expected") << QByteArray("\xD0\xA1\xD1\xA7\r\n") << big5 << gb << QStringLiteral("小学\r\n");
        QTest::newRow("軟體 in Big5, GB expected") << QByteArray("\xB3\x6E\xC5\xE9\r\n") << gb << big5 << QStringLiteral("軟體\r\n");
        // The user-defined Big5 code 81 40 decodes to the private-use character U+EEB8, and A4 40
        // decodes to 一.
        QTest::newRow("Big5 user-defined code") << QByteArray("\x81\x40\xA4\x40\r\n") << gb << big5 << QStringLiteral("\uEEB8一\r\n");
        // A lone 0x80 is GB's euro sign, and Big5 leaves 0x80 undefined (see "Big5 80" below), so
        // GB wins even though Big5 is expected.
        QTest::newRow("GB euro 80") << QByteArray("\x80" "A\r\n") << big5 << gb << QStringLiteral("€A\r\n");
        // Valid UTF-8 wins over either code page, even for only two ideographs.
        QTest::newRow("short UTF-8, Big5 expected") << QStringLiteral("軟體\r\n").toUtf8() << big5 << TextEncoding::Utf8 << QStringLiteral("軟體\r\n");
        QTest::newRow("short UTF-8, GB expected") << QStringLiteral("小学\r\n").toUtf8() << gb << TextEncoding::Utf8 << QStringLiteral("小学\r\n");
        // Plain ASCII fits every code page, so the expected one is reported.
        QTest::newRow("ASCII: the expected code page") << QByteArray("abc\r\n") << big5 << big5 << QStringLiteral("abc\r\n");
        // Empty input decodes to an empty string and reports the expected code page.
        QTest::newRow("empty") << QByteArray() << gb << gb << QString();
        // The mark is dropped and D0 A1 is read as UTF-8, giving U+0421, not the GB ideograph.
        QTest::newRow("UTF-8 mark") << QByteArray("\xEF\xBB\xBF" "\xD0\xA1") << gb << TextEncoding::Utf8Bom << QStringLiteral("\u0421");
        // The explicit length keeps the bytes after the mark; D0 A1 read little-endian is the one
        // unit U+A1D0.
        QTest::newRow("UTF-16 LE mark") << QByteArray("\xFF\xFE\xD0\xA1", 4) << gb << TextEncoding::Utf16Le << QStringLiteral("\uA1D0");
        // 4E 0A read big-endian is U+4E0A.
        QTest::newRow("UTF-16 BE mark") << QByteArray("\xFE\xFF\x4E\x0A", 4) << gb << TextEncoding::Utf16Be << QStringLiteral("上");
        QTest::newRow("UTF-16 LE without mark") << Utf16Le(QStringLiteral("ab軟體\r\n")) << gb << TextEncoding::Utf16Le << QStringLiteral("ab軟體\r\n");
        QTest::newRow("long GB") << ToGB(kSimplified) << big5 << gb << kSimplified;
        QTest::newRow("long Big5") << ToBig5(kTraditional) << gb << big5 << kTraditional;
        QTest::newRow("long UTF-8") << kTraditional.toUtf8() << big5 << TextEncoding::Utf8 << kTraditional;
    }
    void detects()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(TextEncoding, preferred);
        QFETCH(TextEncoding, encoding);
        QFETCH(QString, text);
        TextEncoding found = TextEncoding::Gb;
        // DecodeDetectedText returns the decoded text and writes the encoding it chose through the
        // pointer; both are checked.
        QCOMPARE(DecodeDetectedText(bytes, preferred, &found), text);
        QCOMPARE(found, encoding);
    }

    void encodingGivesTheBytesBack_data()
    {
        QTest::addColumn<TextEncoding>("encoding");
        QTest::addColumn<QByteArray>("bytes");
        // The mark must survive the decode and encode round trip.
        QTest::newRow("UTF-8 mark") << TextEncoding::Utf8Bom << QByteArray("\xEF\xBB\xBF" "a\xE4\xB8\x8A");
        // The length is given because of the zero byte: 'a' and then U+4E0A, each as a
        // little-endian unit after the mark.
        QTest::newRow("UTF-16 LE") << TextEncoding::Utf16Le << QByteArray("\xFF\xFE" "a\0\x0A\x4E", 6);
        QTest::newRow("UTF-16 BE") << TextEncoding::Utf16Be << QByteArray("\xFE\xFF\0a\x4E\x0A", 6);
    }
    void encodingGivesTheBytesBack()
    {
        QFETCH(TextEncoding, encoding);
        QFETCH(QByteArray, bytes);
        // Encoding the decoded text must give back exactly the original bytes, mark included.
        QCOMPARE(EncodeText(DecodeText(bytes, encoding), encoding), bytes);
    }

    // Where bytes stop being text of the encoding a list chose, at the edges of the codes.
    void firstByteThatIsNoCharacter_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<TextEncoding>("expected");
        // The offset of the first byte that is no character, counted from the start of the bytes;
        // -1 means none.
        QTest::addColumn<qlonglong>("undefinedAt");
        QTest::addColumn<int>("looksLike"); // -1: nothing else found
        const auto big5 = TextEncoding::Big5;
        const auto gb = TextEncoding::Gb;
        const auto utf16 = TextEncoding::Utf16Le;
        // A4 40 is one character, so the lone lead byte A4 is reported at offset 2.
        QTest::newRow("Big5 lead without its trail") << QByteArray("\xA4\x40\xA4") << big5 << 2LL << -1;
        QTest::newRow("Big5 80") << QByteArray("a\x80") << big5 << 1LL << -1;
        // An invalid pair is reported at its lead byte, offset 0.
        QTest::newRow("Big5 trail FF") << QByteArray("\xA4\xFF") << big5 << 0LL << -1;
        QTest::newRow("Big5 undefined A3C0") << QByteArray("\xA4\x40\xA3\xC0") << big5 << 2LL << -1;
        // Codes in the user-defined rows count as characters.
        QTest::newRow("Big5 user-defined rows") << QByteArray("\x81\x40\xC6\xA1\xFE\xFE") << big5 << -1LL << -1;
        QTest::newRow("UTF-8 in a Big5 list") << QStringLiteral("軟體").toUtf8() << big5 << -1LL << -1;
        QTest::newRow("GB euro 80") << QByteArray("\x80") << gb << -1LL << -1;
        QTest::newRow("GB FF") << QByteArray("a\xFF") << gb << 1LL << -1;
        QTest::newRow("GB trail 7F") << QByteArray("\x81\x7F") << gb << 0LL << -1;
        QTest::newRow("GB trail FF") << QByteArray("\xFE\xFF") << gb << 0LL << -1;
        // Two complete four-byte codes, 81 30 81 30 and 90 30 81 30, are both accepted.
        QTest::newRow("GB four bytes") << QByteArray("\x81\x30\x81\x30\x90\x30\x81\x30") << gb << -1LL << -1;
        // An incomplete four-byte code is reported at its first byte, offset 1, just after the
        // 'a'.
        QTest::newRow("GB four bytes cut short") << QByteArray("a\x81\x30\x81") << gb << 1LL << -1;
        QTest::newRow("GB four bytes beyond Unicode") << QByteArray("\xE3\x32\x9A\x36") << gb << 0LL << -1;
        // Offsets include the mark: 'A' is at 2, so the odd byte 42 is at 4.
        QTest::newRow("UTF-16 odd last byte") << QByteArray("\xFF\xFE\x41\x00\x42", 5) << utf16 << 4LL << -1;
        // The big-endian mark leads to DC00, a low surrogate with no high one before it, at offset
        // 2.
        QTest::newRow("UTF-16 lone low surrogate") << QByteArray("\xFE\xFF\xDC\x00", 4) << utf16 << 2LL << -1;
        QTest::newRow("UTF-16 high surrogate at the end") << QByteArray("\xFF\xFE\x3D\xD8", 4) << utf16 << 2LL << -1;
        // D83D followed by DE00 forms a valid surrogate pair.
        QTest::newRow("UTF-16 pair") << QByteArray("\xFF\xFE\x3D\xD8\x00\xDE", 6) << utf16 << -1LL << -1;
        // No byte is undefined in the list's encoding, but the check also reports the UTF-8 mark
        // it saw.
        QTest::newRow("UTF-8 mark in a Unicode list") << QByteArray("\xEF\xBB\xBF" "abc") << utf16 << -1LL
                                                      << int(TextEncoding::Utf8Bom);
        QTest::newRow("UTF-16 without mark in a Big5 list") << Utf16Le(QStringLiteral("plain text\r\n")) << big5 << -1LL
                                                            << int(TextEncoding::Utf16Le);
    }
    void firstByteThatIsNoCharacter()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(TextEncoding, expected);
        QFETCH(qlonglong, undefinedAt);
        QFETCH(int, looksLike);
        const EncodingCheck check = CheckTextEncoding(bytes, expected);
        QCOMPARE(qlonglong(check.undefinedAt), undefinedAt);
        // An unset looksLike compares as -1.
        QCOMPARE(check.looksLike ? int(*check.looksLike) : -1, looksLike);
    }

    // A file longer than the parts it is read in: a code that a part's end cuts in two is
    // still a character, and an undefined byte far in is found at its offset.
    void longFilesAreCheckedInParts_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<TextEncoding>("expected");
        QTest::addColumn<qlonglong>("undefinedAt");
        // Every code straddles some part end once the text is long enough: the odd
        // prefixes shift them.
        const QByteArray big5 = ToBig5(kTraditional);
        // The two four-byte GB codes are appended so that they also cross part ends.
        const QByteArray gb = ToGB(kSimplified) + QByteArray("\x81\x30\x81\x30\x90\x30\x81\x30");
        const QByteArray utf8 = kTraditional.toUtf8();
        // U+1F600 adds a surrogate pair to the units that may be cut.
        const QByteArray utf16 = Utf16Le(kTraditional + QStringLiteral("\U0001F600"));
        // Appends whole units after the prefix until the size reaches (5 << 20) / 2 = 2,621,440
        // bytes; the last unit can take it past that.
        const auto repeat = [](const QByteArray& unit, const QByteArray& prefix) {
            QByteArray bytes = prefix;
            while (bytes.size() < (5 << 20) / 2)
                bytes += unit;
            return bytes;
        };
        // Prefixes of 1, 2 and 3 bytes move every code to a different place relative to the part
        // ends.
        for (const char* prefix : {"a", "ab", "abc"}) {
            const QByteArray name = "shifted by " + QByteArray::number(qstrlen(prefix));
            QTest::newRow(("Big5, " + name).constData()) << repeat(big5, prefix) << TextEncoding::Big5 << -1LL;
            QTest::newRow(("GB, " + name).constData()) << repeat(gb, prefix) << TextEncoding::Gb << -1LL;
            QTest::newRow(("UTF-8 in a Big5 list, " + name).constData()) << repeat(utf8, prefix) << TextEncoding::Big5 << -1LL;
        }
        QTest::newRow("UTF-16") << repeat(utf16, QByteArray("\xFF\xFE", 2)) << TextEncoding::Utf16Le << -1LL;
        // After the mark, 'a' and a zero byte add one whole unit, which shifts the text by 2
        // bytes.
        QTest::newRow("UTF-16, shifted by a unit") << repeat(utf16, QByteArray("\xFF\xFE" "a\0", 4)) << TextEncoding::Utf16Le << -1LL;
        const QByteArray longBig5 = repeat(big5, "a");
        // The undefined pair sits right after the repeated text, so its offset equals
        // longBig5.size().
        QTest::newRow("Big5 with an undefined code far in") << longBig5 + "\xA3\xC0" << TextEncoding::Big5
                                                            << qlonglong(longBig5.size());
    }
    void longFilesAreCheckedInParts()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(TextEncoding, expected);
        QFETCH(qlonglong, undefinedAt);
        QCOMPARE(qlonglong(CheckTextEncoding(bytes, expected).undefinedAt), undefinedAt);
    }

    // The code page of an old database's 8-bit text (its header's when unsure).
    void databaseCodePage_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("codePage");
        const QByteArray western = QStringLiteral(
            "Müller Straße 12, Köln; Café Gâteau, Crème brûlée, Señor Niño, Zürich Bahnhofstraße, "
            "Größe, Übergröße, Ärger, Öl, déjà vu, naïve, façade, smörgåsbord, Ångström, Æsir, Øresund.")
                                       .toLatin1();
        // Values one a line, as a database gives them; one damaged on disk, which shifts the
        // reading of the rest of that value.
        QByteArray gbValues = ToGB(kSimplified);
        // Turning each full-width comma into a newline puts one value on a line.
        gbValues.replace(ToGB(QStringLiteral("，")), "\n");
        QByteArray damagedGb = gbValues;
        // Overwrites the lead byte of 教育 with 0xFF.
        damagedGb[damagedGb.indexOf(ToGB(QStringLiteral("教育")))] = '\xFF';
        QByteArray damagedBig5 = ToBig5(kTraditional);
        damagedBig5.replace(ToBig5(QStringLiteral("，")), "\n");
        damagedBig5[damagedBig5.indexOf(ToBig5(QStringLiteral("許多")))] = '\xFF';
        QTest::newRow("GB text") << ToGB(kSimplified) << 936;
        QTest::newRow("GB values") << gbValues << 936;
        QTest::newRow("Big5 text") << ToBig5(kTraditional) << 950;
        QTest::newRow("ASCII text") << QByteArray("Name, Address, Phone") << 1252;
        QTest::newRow("Western text") << western << 1252;
        // Still GB, and the damaged value fails to read.
        QTest::newRow("GB values, one damaged") << damagedGb << 936;
        QTest::newRow("Big5 values, one damaged") << damagedBig5 << 950;
    }
    void databaseCodePage()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, codePage);
        // 1252 is the code page the header gives; ASCII and Western text must keep it.
        QCOMPARE(ChineseCodePageOf(bytes, 1252), codePage);
    }
};

TEZ_REGISTER_TEST(TextEncodingDetectTest)
#include "test_text_encoding_detect.moc"
