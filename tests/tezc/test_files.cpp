// Whole-file conversion (every type and vocabulary code, encodings, HTML charset
// declarations, refusals) and RTF conversion.
#include "common/FileBytes.h"
#include "common/TestMain.h"
#include "TezcFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tezc_test;

namespace {

// Copies the string's UTF-16 code units two bytes each, straight from memory, behind an optional
// FF FE mark. A surrogate pair counts as two units, so one such character takes four bytes. With
// bom false the mark is left out, which the "UTF-16 without mark" row needs.
QByteArray utf16le(const QString& s, bool bom = true)
{
    QByteArray out = bom ? QByteArray("\xFF\xFE", 2) : QByteArray();
    out.append(reinterpret_cast<const char*>(s.utf16()), s.size() * 2);
    return out;
}

// Writes the FE FF mark and then each unit high byte first. For example, the unit 0x1234 becomes
// the bytes 12 34. Only the input rows use it: every expected UTF-16 output is built with utf16le.
QByteArray utf16be(const QString& s)
{
    QByteArray out("\xFE\xFF", 2);
    for (QChar c : s) {
        out.append(char(c.unicode() >> 8));
        out.append(char(c.unicode() & 0xFF));
    }
    return out;
}

// The file's bytes; "<missing>" when there is no such file (so that it differs from an empty one).
QByteArray readAll(const QString& path)
{
    // Reading a missing file would give no bytes, just as an empty file does. Returning the marker
    // instead lets the "empty file" row and the refusal checks tell the two apart.
    return QFile::exists(path) ? ReadFileBytes(path) : QByteArray("<missing>");
}

// Text of an RTF's \uN characters and plain letters, in order (enough for the checks).
QString rtfUnicodeText(const QByteArray& rtf)
{
    QString out;
    static const QRegularExpression u(QStringLiteral("\\\\u(-?\\d+)"));
    auto it = u.globalMatch(QString::fromLatin1(rtf));
    while (it.hasNext()) out += QChar(ushort(short(it.next().captured(1).toInt())));
    return out;
}

// The bytes as RTF hex escapes (\'hh each).
QByteArray hexEscapes(const QByteArray& bytes)
{
    QByteArray out;
    // The uchar cast keeps bytes of 0x80 and above from printing as negative numbers. The padding
    // gives two lowercase digits: byte 0xCD becomes \'cd and byte 0x0A becomes \'0a.
    for (char c : bytes) out += "\\'" + QByteArray::number(uchar(c), 16).rightJustified(2, '0');
    return out;
}

// Resolves data/name next to this source file. The source path comes from joining the executable's
// folder with __FILE__.
QByteArray dataFile(const QString& name)
{
    // __FILE__ is relative to the folder the test was built in, that of the executable.
    const QString source = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(__FILE__));
    // For example, dataFile("office_uc_switch.rtf") reads data/office_uc_switch.rtf in the folder
    // of this .cpp.
    return ReadFileBytes(QFileInfo(source).dir().filePath(QStringLiteral("data/") + name));
}

// Runs a file conversion at once (chunk "whole"), in chunks of the default size ("") or of
// the bytes given; returns its result.
template <typename Convert>
int32_t InChunks(const char* chunk, Convert&& convert)
{
    // "whole" asks for the conversion at once, and any other non-empty string is a chunk size in
    // bytes. An empty string sets neither variable, so the library's default chunk size applies.
    if (QByteArray(chunk) == "whole") qputenv("TEZC_FILE_WHOLE", "1");
    else if (*chunk) qputenv("TEZC_FILE_CHUNK_BYTES", chunk);
    // The variables are set only for the length of this call. Both are then removed whatever the
    // outcome, so the next case starts without them.
    const int32_t rc = convert();
    qunsetenv("TEZC_FILE_WHOLE");
    qunsetenv("TEZC_FILE_CHUNK_BYTES");
    return rc;
}

// The library's two ways of writing a file conversion's output: by path (the file out,
// replaced) or as a new file of a folder open as a descriptor.
enum class Into { Path, OpenFolder };

// Converts the file in of lib's folder into out there, the way given, with the options.
int32_t ConvertInto(const Library& lib, Into into, const QString& in, const QString& out, int32_t type, int32_t options)
{
    // Every path handed to the library goes through gb(), as everywhere else in these tests.
    const QByteArray input = gb(lib.path(in));
    // By path the output is replaced. Mode and flag are passed as 0, and options carries flags
    // such as TEZ_FILE_UTF8_TO_TARGET.
    if (into == Into::Path)
        return _TezFileConversionEx(lib.stmt, input.constData(), gb(lib.path(out)).constData(), type, 0, 0, options);
    // The open-folder way refuses a name that already exists (see intoAnOpenFolder). The earlier
    // output is therefore removed first, or every run after the first would fail.
    QFile::remove(lib.path(out));
    // The descriptor is opened read-only as a directory. The name given next is relative to it, so
    // it is encoded with encodeName, not gb().
    const int folder = ::open(QFile::encodeName(lib.folder()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const int32_t rc =
        _TezFileConversionAt(lib.stmt, input.constData(), folder, QFile::encodeName(out).constData(), type, 0, 0, options);
    ::close(folder);
    // The descriptor is closed before the result is returned, whatever the conversion gave.
    return rc;
}

}  // namespace

// Almost every slot builds its own Library, so one case's files, lost-character counts and file
// errors never reach the next. The chunk tests instead share one Library.
class TestFiles : public QObject {
    Q_OBJECT

private slots:
    // Each row gives the input bytes, the type (which picks the source and target encodings), the
    // phrase mode and the exact output bytes. Mode 1 uses the vocabulary, so 软件 becomes 軟體. Mode 0
    // maps code by code, so the same text gives 軟件.
    void convert_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("phraseMode");
        QTest::addColumn<QByteArray>("expected");
        // The CR LF is passed through unchanged.
        QTest::newRow("GB to Big5 with vocabulary") << gb("软件和鼠标\r\n") << 3 << 1 << big5("軟體和滑鼠\r\n");
        QTest::newRow("GB to Big5 code only") << gb("软件和鼠标\r\n") << 3 << 0 << big5("軟件和鼠標\r\n");
        QTest::newRow("Big5 to GB with vocabulary") << big5("軟體") << 0 << 1 << gb("软件");
        QTest::newRow("UTF-16 Simplified to Traditional") << utf16le("头发") << 6 << 0 << utf16le("頭髮");
        // The big-endian and unmarked inputs still come out little-endian with the FF FE mark,
        // like the marked input.
        QTest::newRow("UTF-16 big-endian input") << utf16be("头发") << 6 << 0 << utf16le("頭髮");
        QTest::newRow("UTF-16 without mark") << utf16le("头发", false) << 6 << 0 << utf16le("頭髮");
        QTest::newRow("UTF-8 stays UTF-8") << QByteArray("软件") << 3 << 1 << QByteArray("軟體");
        QTest::newRow("UTF-8 mark kept") << QByteArray("\xEF\xBB\xBF軟體") << 0 << 1 << QByteArray("\xEF\xBB\xBF软件");
        QTest::newRow("Big5 to Simplified UTF-16") << big5("頭髮") << 8 << 0 << utf16le("头发");
        QTest::newRow("UTF-16 to GB") << utf16le("頭髮") << 14 << 0 << gb("头发");
        QTest::newRow("Big5 toward Traditional usage") << big5("軟件") << 1 << 2 << big5("軟體");
        QTest::newRow("Big5 toward Simplified usage") << big5("軟體") << 1 << 3 << big5("軟件");
        QTest::newRow("Big5 re-encoded only") << big5("軟件") << 1 << 0 << big5("軟件");
        QTest::newRow("GB toward Traditional usage") << gb("软件") << 2 << 2 << gb("软体");
        QTest::newRow("Big5 to UTF-16, Simplified usage") << big5("軟體") << 10 << 1 << utf16le("軟件");
        // 㐀 has no Big5 code, so in plain text it becomes a single "?". The rest of the line still
        // converts.
        QTest::newRow("unmappable in text") << gb("㐀发") << 3 << 0 << QByteArray("?") + big5("發");
        // An empty input must produce an empty file, not a missing one; readAll's marker would
        // show the difference.
        QTest::newRow("empty file") << QByteArray() << 3 << 1 << QByteArray();
    }
    // Each row converts in.txt into out.txt with flag 0, then compares the result and the whole
    // output byte for byte.
    void convert()
    {
        QFETCH(QByteArray, input);
        QFETCH(int, type);
        QFETCH(int, phraseMode);
        QFETCH(QByteArray, expected);
        Library lib;
        WriteFileBytes(lib.path("in.txt"), input);
        QCOMPARE(_TezFileConversion(lib.stmt, gb(lib.path("in.txt")).constData(), gb(lib.path("out.txt")).constData(),
                                    type, phraseMode, 0),
                 0);
        QCOMPARE(readAll(lib.path("out.txt")), expected);
    }

    // Runs all 16 types with all four phrase codes on the single term 头发 / 頭髮. The term has a
    // distinct form in each script, so a wrong script or a wrong encoding on either side shows in
    // the decoded text.
    void everyTypeAndCode()
    {
        // Each type reads its source encoding and writes the target script in its encoding.
        struct Side { bool trad, wide; };
        // Indexed by type. trad means the input is Traditional text, and wide means it is UTF-16
        // LE with a mark. For example, type 8 reads Big5 (trad, not wide).
        const Side from[16] = {{1, 0}, {1, 0}, {0, 0}, {0, 0}, {1, 1}, {1, 1}, {0, 1}, {0, 1},
                               {1, 0}, {0, 0}, {1, 0}, {0, 0}, {1, 1}, {0, 1}, {1, 1}, {0, 1}};
        // The output side, indexed by type. For example, type 8 writes Simplified UTF-16, so its
        // 頭髮 must come out as 头发.
        const Side to[16] = {{0, 0}, {1, 0}, {0, 0}, {1, 0}, {0, 1}, {1, 1}, {1, 1}, {0, 1},
                             {0, 1}, {1, 1}, {1, 1}, {0, 1}, {1, 0}, {0, 0}, {0, 0}, {1, 0}};
        Library lib;
        for (int type = 0; type < 16; ++type) {
            for (int pm = 0; pm < 4; ++pm) {
                const QString text = from[type].trad ? QStringLiteral("頭髮") : QStringLiteral("头发");
                const QByteArray bytes = from[type].wide ? utf16le(text) : from[type].trad ? big5(text) : gb(text);
                WriteFileBytes(lib.path("in.txt"), bytes);
                QCOMPARE(_TezFileConversion(lib.stmt, gb(lib.path("in.txt")).constData(),
                                            gb(lib.path("out.txt")).constData(), type, pm, 0),
                         0);
                const QByteArray out = readAll(lib.path("out.txt"));
                // UTF-16 output is decoded after skipping its two-byte mark. For example, 头发
                // written with a mark is 6 bytes, and (6 - 2) / 2 gives 2 units.
                const QString decoded = to[type].wide ? QString::fromUtf16(reinterpret_cast<const char16_t*>(out.constData() + 2), (out.size() - 2) / 2)
                                        : to[type].trad ? fromBig5(out) : fromGb(out);
                const QString want = to[type].trad ? QStringLiteral("頭髮") : QStringLiteral("头发");
                // The message names the type, the code and the decoded text, so a failing pair can
                // be found among the 64 runs.
                QVERIFY2(decoded == want, qPrintable(QStringLiteral("type %1 code %2: %3").arg(type).arg(pm).arg(decoded)));
            }
        }
    }

    // Every row converts GB to Big5 with the vocabulary. declarations is how many times "charset"
    // appears in the output, in any case. Flag -1 adds a declaration when there is none. Flag 0
    // leaves a page without one as it is, but still corrects one that names the wrong charset.
    void htmlCharset_data()
    {
        QTest::addColumn<QByteArray>("html");
        QTest::addColumn<int>("flag");
        QTest::addColumn<int>("declarations");
        QTest::addColumn<QByteArray>("mustContain");
        const QByteArray body = "<body>软件</body></html>";
        QTest::newRow("http-equiv replaced")
            << "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\"></head>" + body << -1 << 1
            << QByteArray("content=\"text/html; charset=big5\"");
        QTest::newRow("meta charset replaced") << "<html><head><meta charset=\"GB2312\"><title>t</title></head>" + body
                                               << -1 << 1 << QByteArray("<meta charset=\"big5\">");
        // The new meta goes right after the opening head tag, and that tag keeps its original
        // case.
        QTest::newRow("inserted into head") << "<html><HEAD><title>t</title></HEAD>" + body << -1 << 1
                                            << QByteArray("<HEAD><meta http-equiv=\"Content-Type\" content=\"text/html; charset=big5\">");
        // With no head element, one is made right after <html> to hold the declaration.
        QTest::newRow("head made when missing") << "<html>" + body << -1 << 1 << QByteArray("<html><head><meta ");
        // Two declarations are merged into a single meta charset, so the count is 1.
        QTest::newRow("two become one")
            << "<html><head><meta charset=\"gb2312\"><meta http-equiv=\"content-type\" content=\"text/html; charset=gb2312\"></head>" + body
            << -1 << 1 << QByteArray("<meta charset=\"big5\"></head>");
        QTest::newRow("flag off keeps none") << "<html><head></head>" + body << 0 << 0 << QByteArray("<head></head>");
        QTest::newRow("flag off corrects a wrong one") << "<html><head><meta charset=gb2312></head>" + body << 0 << 1
                                                       << QByteArray("<meta charset=big5>");
        // Markup inside comments, scripts, styles and attribute values is no tag.
        QTest::newRow("head inside a comment")
            << "<!-- <head> --><html><head><title>t</title></head>" + body << -1 << 1
            << QByteArray("<!-- <head> --><html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=big5\"><title>");
        // The count is 2: the charset=x inside the script string is left as it is, and a real
        // declaration is inserted into head.
        QTest::newRow("meta inside a script string")
            << "<html><head><script>var s = \"<meta charset=x>\";</script></head>" + body << -1 << 2
            << QByteArray("<head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=big5\"><script>var s = \"<meta charset=x>\";");
        QTest::newRow("meta inside a style")
            << "<html><head><style>/* <meta charset=x> */</style></head>" + body << 0 << 1
            << QByteArray("<style>/* <meta charset=x> */</style>");
        // The count is again 2: the attribute value keeps its text, and the real meta after it is
        // corrected to big5.
        QTest::newRow("tag inside an attribute value")
            << "<html><head title=\"<meta charset=x>\"><meta charset=gb2312></head>" + body << -1 << 2
            << QByteArray("title=\"<meta charset=x>\"><meta charset=big5>");
        // The word charset inside a keywords value is neither replaced nor treated as a
        // declaration. With flag 0 nothing is added, so the count stays 1.
        QTest::newRow("keywords are no declaration")
            << "<html><head><meta name=\"keywords\" content=\"charset=gb2312\"></head>" + body << 0 << 1
            << QByteArray("content=\"charset=gb2312\"");
    }
    // The row's HTML is written in GB. The body must still come out as 軟體, which shows that the
    // vocabulary ran alongside the markup handling.
    void htmlCharset()
    {
        QFETCH(QByteArray, html);
        QFETCH(int, flag);
        QFETCH(int, declarations);
        QFETCH(QByteArray, mustContain);
        Library lib;
        WriteFileBytes(lib.path("page.htm"), gb(QString::fromUtf8(html)));
        QCOMPARE(_TezFileConversion(lib.stmt, gb(lib.path("page.htm")).constData(), gb(lib.path("out.htm")).constData(),
                                    3, 1, flag),
                 0);
        const QByteArray out = readAll(lib.path("out.htm"));
        // Lowercasing first means that CHARSET or Charset is counted too.
        QCOMPARE(out.toLower().count("charset"), qsizetype(declarations));
        QVERIFY2(out.contains(mustContain), out.constData());
        QVERIFY(out.contains(big5("軟體")));
    }

    // In HTML with flag -1, a character Big5 lacks becomes a decimal reference instead of "?". 㐀
    // is U+3400, and 0x3400 = 13312.
    void htmlUnmappableBecomesReference()
    {
        Library lib;
        WriteFileBytes(lib.path("page.html"), gb("<html><body>㐀</body></html>"));
        QCOMPARE(_TezFileConversion(lib.stmt, gb(lib.path("page.html")).constData(), gb(lib.path("out.html")).constData(), 3, 0, -1), 0);
        QVERIFY(readAll(lib.path("out.html")).contains("&#13312;"));
    }

    // With TEZ_FILE_UTF8_TO_TARGET an 8-bit input that is UTF-8 is written in the type's
    // 8-bit target (its mark dropped, an HTML declaration naming the target), alike at once and
    // in chunks; what the target lacks is lost and counted. UTF-16 outputs stay UTF-16.
    void utf8InputWrittenInTheTarget_data()
    {
        // lost is the count the statement reports after each of the conversions that the test
        // runs.
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<int>("lost");
        // 喆 has no Big5 code, so in plain text it becomes "?" and counts as one lost character.
        QTest::newRow("GB list to Big5") << QByteArray("软件喆\r\n") << "in.txt" << 3 << QByteArray(big5("軟件") + "?\r\n") << 1;
        // The UTF-8 mark is dropped because the output is GB, not UTF-8.
        QTest::newRow("marked, Big5 list to GB") << QByteArray("\xEF\xBB\xBF軟體") << "in.txt" << 0 << gb("软体") << 0;
        QTest::newRow("Big5 list stays Traditional") << QByteArray("軟體") << "in.txt" << 1 << big5("軟體") << 0;
        // The meta is rewritten to name big5. 喆 becomes &#21894; (0x5586 = 21894) and is not
        // counted as lost.
        QTest::newRow("HTML declares the target")
            << QByteArray("<html><head><meta charset=\"utf-8\"></head><body>软件喆</body></html>") << "in.htm" << 3
            << QByteArray("<html><head><meta charset=\"big5\"></head><body>" + big5("軟件") + "&#21894;</body></html>") << 0;
        // Type 9's output is UTF-16, so it stays UTF-16 and nothing is lost.
        QTest::newRow("UTF-16 output") << QByteArray("软件") << "in.txt" << 9 << utf16le("軟件") << 0;
    }
    // Each row runs six ways: by path and into an open folder, each at once, in default chunks and
    // in one-byte chunks. All six must give the same bytes and the same lost count.
    void utf8InputWrittenInTheTarget()
    {
        QFETCH(QByteArray, input);
        QFETCH(QString, name);
        QFETCH(int, type);
        QFETCH(QByteArray, expected);
        QFETCH(int, lost);
        Library lib;
        WriteFileBytes(lib.path(name), input);
        for (const Into into : {Into::Path, Into::OpenFolder}) {
            for (const char* chunk : {"whole", "", "1"}) {
                QCOMPARE(InChunks(chunk, [&] { return ConvertInto(lib, into, name, "out", type, TEZ_FILE_UTF8_TO_TARGET); }), 0);
                QCOMPARE(readAll(lib.path("out")), expected);
                // Starting at -1 means that a call which wrote nothing cannot pass the comparison
                // by accident.
                int32_t n = -1;
                QCOMPARE(_TezGetLostCharNum(lib.stmt, &n), 0);
                QCOMPARE(n, lost);
            }
            // The value 2 in place of the named option is refused with TEZ_ERR_ARG, both by path
            // and in an open folder.
            QCOMPARE(ConvertInto(lib, into, name, "out", type, 2), int32_t(TEZ_ERR_ARG));
        }
    }

    // Characters the 8-bit output has no code for are written as "?" and reported: how many,
    // and the first few with their lines, alike at once and in chunks of a few bytes. HTML
    // output keeps them as references and loses none; a failed conversion reports none.
    void lostCharacters_data()
    {
        // count is the total number lost. codePoints and lines list the reported characters in
        // order, with each line counted from 1.
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("codePoints");
        QTest::addColumn<QList<int>>("lines");
        const QByteArray names = gb("张喆、王堃\r\n槑\r犇\n");
        QTest::newRow("GB to Big5") << names << "in.txt" << 3 << 4 << QList<int>{0x5586, 0x5803, 0x69D1, 0x7287}
                                    << QList<int>{1, 1, 2, 3};
        // Seven are lost, but only five are reported, so the count and the list lengths differ.
        QTest::newRow("more than are kept") << gb(QStringLiteral("喆").repeated(7)) << "in.txt" << 3 << 7
                                            << QList<int>(5, 0x5586) << QList<int>(5, 1);
        // A surrogate pair is reported as one character, 0x20000. A lone high half is reported as
        // its own unit, 0xD800. Each sits on the line after an LF.
        QTest::newRow("a pair and a lone half to Big5") << utf16le(QStringLiteral("a\n\U00020000\n") + QChar(0xD800)) << "in.txt"
                                                        << 15 << 2 << QList<int>{0x20000, 0xD800} << QList<int>{2, 3};
        QTest::newRow("a lone half to GB") << utf16le(QStringLiteral("头\n") + QChar(0xDC00)) << "in.txt" << 13 << 1
                                          << QList<int>{0xDC00} << QList<int>{2};
        // HTML output writes a reference instead of "?", so nothing is lost even though Big5 lacks
        // the character.
        QTest::newRow("HTML keeps them") << gb("<html><body>喆</body></html>") << "in.htm" << 3 << 0 << QList<int>()
                                         << QList<int>();
        // UTF-8 input stays UTF-8 here, so every character has a code and none is lost.
        QTest::newRow("UTF-8 keeps them") << QByteArray("张喆") << "in.txt" << 3 << 0 << QList<int>() << QList<int>();
        QTest::newRow("all held") << gb("软件") << "in.txt" << 3 << 0 << QList<int>() << QList<int>();
    }
    // Every row runs at once, in default chunks and in chunks of 1 and 3 bytes, both by path and
    // into an open folder. The count, the list and the number of "?" must all agree each time.
    void lostCharacters()
    {
        QFETCH(QByteArray, input);
        QFETCH(QString, name);
        QFETCH(int, type);
        QFETCH(int, count);
        QFETCH(QList<int>, codePoints);
        QFETCH(QList<int>, lines);
        Library lib;
        WriteFileBytes(lib.path(name), input);
        // The lines are read back from the output as written, by path and in an open folder.
        for (const Into into : {Into::Path, Into::OpenFolder}) {
            for (const char* chunk : {"whole", "", "1", "3"}) {
                QCOMPARE(InChunks(chunk, [&] { return ConvertInto(lib, into, name, "out", type, 0); }), 0);
                int32_t n = -1;
                QCOMPARE(_TezGetLostCharNum(lib.stmt, &n), 0);
                QCOMPARE(n, count);
                QList<int> gotCodePoints, gotLines;
                // Reads index 0, 1, ... until the call reports an error, so the loop stops after
                // the last kept character.
                for (int32_t i = 0, cp = 0, line = 0; _TezGetLostChar(lib.stmt, i, &cp, &line) == 0; ++i) {
                    gotCodePoints << cp;
                    gotLines << line;
                }
                QCOMPARE(gotCodePoints, codePoints);
                QCOMPARE(gotLines, lines);
                // The inputs contain no "?" of their own, so each "?" in the output is one lost
                // character.
                QCOMPARE(readAll(lib.path("out")).count('?'), qsizetype(count));
            }
        }
        // A conversion that fails reports none.
        QCOMPARE(_TezFileConversion(lib.stmt, gb(lib.path("missing")).constData(), gb(lib.path("out")).constData(), type, 0, 0),
                 int32_t(TEZ_ERR_OPEN));
        // The earlier successful runs left a count behind, so reading 0 here shows that a failure
        // resets it.
        int32_t n = -1;
        QCOMPARE(_TezGetLostCharNum(lib.stmt, &n), 0);
        QCOMPARE(n, 0);
    }

    // Each statement keeps its own last conversion's count: a clone converting on another
    // thread (into a new file, as the file pool's do) reports its file's, not the statement's
    // it was made from.
    void lostCharactersPerStatement()
    {
        // The clone is set to TEZ_OUTPUT_NEW and converts a.txt, which loses two characters. The
        // original statement converts b.txt, which loses none. Each must report only its own run.
        Library lib;
        int32_t clone = 0;
        QCOMPARE(_TezCloneStmt(lib.stmt, &clone), 0);
        QCOMPARE(_TezSetFileOutput(clone, TEZ_OUTPUT_NEW), 0);
        WriteFileBytes(lib.path("a.txt"), gb("喆\n堃"));
        WriteFileBytes(lib.path("b.txt"), gb("软件"));
        QCOMPARE(_TezFileConversion(clone, gb(lib.path("a.txt")).constData(), gb(lib.path("a.out")).constData(), 3, 0, 0), 0);
        QCOMPARE(_TezFileConversion(lib.stmt, gb(lib.path("b.txt")).constData(), gb(lib.path("b.out")).constData(), 3, 0, 0), 0);
        int32_t own = -1, cloned = -1;
        QCOMPARE(_TezGetLostCharNum(lib.stmt, &own), 0);
        QCOMPARE(_TezGetLostCharNum(clone, &cloned), 0);
        QCOMPARE(own, 0);
        QCOMPARE(cloned, 2);
        int32_t cp = 0, line = 0;
        QCOMPARE(_TezGetLostChar(clone, 1, &cp, &line), 0);
        QCOMPARE(cp, 0x5803);
        QCOMPARE(line, 2);
        // Only indexes 0 and 1 exist for two lost characters, so index 2 is refused.
        QCOMPARE(_TezGetLostChar(clone, 2, &cp, &line), int32_t(TEZ_ERR_INDEX));
        // Handle 0 is no statement.
        QCOMPARE(_TezGetLostCharNum(0, &own), int32_t(TEZ_ERR_HANDLE));
    }

    // Converting a file onto itself, into a missing folder or from a missing file each fails with
    // its own code. None of these touches the input or leaves a file behind.
    void refusals()
    {
        Library lib;
        WriteFileBytes(lib.path("in.txt"), gb("软件"));
        const QByteArray in = gb(lib.path("in.txt"));
        QCOMPARE(_TezFileConversion(lib.stmt, in.constData(), in.constData(), 3, 1, 0), int32_t(TEZ_ERR_SAMEFILE));
        QCOMPARE(readAll(lib.path("in.txt")), gb("软件"));
        QCOMPARE(_TezFileConversion(lib.stmt, in.constData(), gb(lib.path("none/out.txt")).constData(), 3, 1, 0),
                 int32_t(TEZ_ERR_WRITE));
        QCOMPARE(_TezFileConversion(lib.stmt, gb(lib.path("missing.txt")).constData(), gb(lib.path("out.txt")).constData(), 3, 1, 0),
                 int32_t(TEZ_ERR_OPEN));
        // Hidden entries are listed too, so a partial or temporary file left by a failed write
        // would show up here.
        QCOMPARE(QDir(lib.folder()).entryList(QDir::Files | QDir::Hidden), QStringList{"in.txt"});
        // An existing output is replaced whole.
        WriteFileBytes(lib.path("out.txt"), QByteArray(1000, 'x'));
        QCOMPARE(_TezFileConversion(lib.stmt, in.constData(), gb(lib.path("out.txt")).constData(), 3, 1, 0), 0);
        QCOMPARE(readAll(lib.path("out.txt")), big5("軟體"));
    }

    // Into a new file of an open folder: the same bytes as by path (plain text, and HTML
    // whose charset is filled in), written into the folder opened even when a link to a decoy
    // took its place meanwhile; nothing is written where a name stands (a file, a link), and
    // nothing stays after a failure.
    void intoAnOpenFolder_data()
    {
        // flag -1 applies to the HTML row only, so that its charset declaration is filled in.
        QTest::addColumn<QString>("input");
        QTest::addColumn<int32_t>("flag");
        QTest::newRow("text") << "in.txt" << int32_t(0);
        QTest::newRow("HTML, charset tag") << "in.htm" << int32_t(-1);
    }
    // The by-path result is the reference. The folder is opened and then swapped for a link to
    // decoy, and the conversion through the descriptor must still land in the renamed folder.
    void intoAnOpenFolder()
    {
        QFETCH(QString, input);
        QFETCH(int32_t, flag);
        Library lib;
        const QByteArray text = gb(QStringLiteral("软件和鼠标"));
        WriteFileBytes(lib.path(input), input.endsWith(".htm") ? "<html><head></head><body>" + text + "</body></html>" : text);
        const QByteArray in = gb(lib.path(input));
        QCOMPARE(_TezFileConversion(lib.stmt, in.constData(), gb(lib.path("byPath")).constData(), 3, 1, flag), 0);
        QVERIFY(QDir().mkpath(lib.path("out")) && QDir().mkpath(lib.path("decoy")));
        WriteFileBytes(lib.path("decoy/mine"), "the decoy's");
        // The descriptor is taken before the rename, so it keeps referring to the folder now
        // called moved.
        const int folder = ::open(QFile::encodeName(lib.path("out")).constData(), O_RDONLY | O_DIRECTORY);
        QVERIFY(folder >= 0);
        // From here on the path out names the decoy, and only the descriptor still reaches the
        // real folder.
        QVERIFY(QDir(lib.folder()).rename("out", "moved") && QFile::link(lib.path("decoy"), lib.path("out")));
        QCOMPARE(_TezFileConversionAt(lib.stmt, in.constData(), folder, "new", 3, 1, flag, 0), 0);
        QCOMPARE(readAll(lib.path("moved/new")), readAll(lib.path("byPath")));
        // A name that stands, as a file or a link, is not written.
        QCOMPARE(_TezFileConversionAt(lib.stmt, in.constData(), folder, "new", 3, 1, flag, 0), int32_t(TEZ_ERR_WRITE));
        // A link inside the folder that points into decoy must not be followed: the write is
        // refused, and decoy/mine keeps its text.
        QVERIFY(QFile::link(lib.path("decoy/mine"), lib.path("moved/link")));
        QCOMPARE(_TezFileConversionAt(lib.stmt, in.constData(), folder, "link", 3, 1, flag, 0), int32_t(TEZ_ERR_WRITE));
        QCOMPARE(_TezFileConversionAt(lib.stmt, gb(lib.path("missing.txt")).constData(), folder, "other", 3, 1, flag, 0),
                 int32_t(TEZ_ERR_OPEN));
        // Names that hold a slash, are empty or climb up with .. are refused before anything is
        // opened.
        for (const char* name : {"../escape", "a/b", "", ".."})
            QCOMPARE(_TezFileConversionAt(lib.stmt, in.constData(), folder, name, 3, 1, flag, 0), int32_t(TEZ_ERR_ARG));
        ::close(folder);
        // Only the written file and the link remain, so the failed names, including "other", left
        // nothing behind. System is added so the link is listed as well.
        QCOMPARE(QDir(lib.path("moved")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System),
                 (QStringList{"link", "new"}));
        QCOMPARE(QDir(lib.path("decoy")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"mine"});
        QCOMPARE(readAll(lib.path("decoy/mine")), QByteArray("the decoy's"));
    }

    // Replacing another user's file keeps its owner and mode, through the library's own
    // replacement: a file conversion by path and a vocabulary table's save.
    void replacedFileKeepsItsOwner_data()
    {
        // The two rows reach the same replacement through a file conversion and through a
        // vocabulary table's save.
        QTest::addColumn<bool>("table");
        QTest::newRow("file conversion") << false;
        QTest::newRow("vocabulary table save") << true;
    }
    void replacedFileKeepsItsOwner()
    {
        QFETCH(bool, table);
        // Handing the target to another owner needs chown, which only root may do, so other users
        // skip this test.
        if (::geteuid() != 0)
            QSKIP("only root can give a file to another user");
        Library lib;
        WriteFileBytes(lib.path("in.txt"), gb(QStringLiteral("软件")));
        const QByteArray target = gb(lib.path("target"));
        WriteFileBytes(lib.path("target"), "another user's");
        // The target gets a foreign owner and group and mode 0640. After the replacement all three
        // must be the same.
        QCOMPARE(::chown(QFile::encodeName(lib.path("target")).constData(), 4242, 4243), 0);
        QCOMPARE(::chmod(QFile::encodeName(lib.path("target")).constData(), 0640), 0);
        // The table row builds a new table with one item and saves it over the target.
        if (table) {
            int32_t pct = 0;
            QCOMPARE(_TezNewPCT(lib.stmt, gb(lib.path("new.pct")).constData(), &pct), 0);
            QCOMPARE(_TezPCTInsertItem(pct, 0, gb(QStringLiteral("軟體")).constData(), gb(QStringLiteral("软件")).constData(), 1), 0);
            QCOMPARE(_TezSavePCT(pct, target.constData(), 0), 0);
        } else {
            QCOMPARE(_TezFileConversion(lib.stmt, gb(lib.path("in.txt")).constData(), target.constData(), 3, 1, 0), 0);
        }
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(lib.path("target")).constData(), &st), 0);
        // Changed contents show the target really was replaced, so the checks below test a file
        // that was written anew.
        QVERIFY(readAll(lib.path("target")) != "another user's");
        QCOMPARE(int(st.st_uid), 4242);
        QCOMPARE(int(st.st_gid), 4243);
        // The mask keeps the permission and special bits and drops the file-type bits that st_mode
        // also holds.
        QCOMPARE(int(st.st_mode & 07777), 0640);
    }

    // Why the last file conversion on a statement could not read or write a file, in the
    // system's error number; 0 after any other outcome. Each case follows a failure of its
    // own, which it must not inherit.
    void fileErrorSaysWhy_data()
    {
        // error is the system error number that _TezGetFileError must report after the row's call.
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("output");
        QTest::addColumn<bool>("rtf");
        QTest::addColumn<bool>("whole"); // the conversion of the file at once, not in chunks
        QTest::addColumn<int>("rc");
        QTest::addColumn<int>("error");
        QTest::newRow("converted") << "in.txt" << "out.txt" << false << false << 0 << 0;
        QTest::newRow("output folder missing") << "in.txt" << "none/out.txt" << false << false << int(TEZ_ERR_WRITE) << ENOENT;
        QTest::newRow("output folder missing, whole file") << "in.txt" << "none/out.txt" << false << true
                                                           << int(TEZ_ERR_WRITE) << ENOENT;
        QTest::newRow("output is a folder") << "in.txt" << "folder" << false << false << int(TEZ_ERR_WRITE) << EISDIR;
        QTest::newRow("input missing") << "missing.txt" << "out.txt" << false << false << int(TEZ_ERR_OPEN) << ENOENT;
        QTest::newRow("input is a folder") << "folder" << "out.txt" << false << false << int(TEZ_ERR_OPEN) << EISDIR;
        QTest::newRow("input is a folder, whole file") << "folder" << "out.txt" << false << true << int(TEZ_ERR_OPEN) << EISDIR;
        // Refusing the same file is the library's own decision, not a system failure, so the error
        // number is 0.
        QTest::newRow("output is the input") << "in.txt" << "in.txt" << false << false << int(TEZ_ERR_SAMEFILE) << 0;
        QTest::newRow("RTF output folder missing") << "in.rtf" << "none/out.rtf" << true << false << int(TEZ_ERR_WRITE) << ENOENT;
        QTest::newRow("RTF input missing") << "missing.rtf" << "out.rtf" << true << false << int(TEZ_ERR_OPEN) << ENOENT;
        // in.txt is not RTF, which is a format error and not a system error, so the error number
        // is 0.
        QTest::newRow("RTF that is none") << "in.txt" << "out.rtf" << true << false << int(TEZ_ERR_FORMAT) << 0;
    }
    // Every row first produces an ENOENT failure. The row's own call must then report its own
    // error number, including 0 for the success, not the earlier one.
    void fileErrorSaysWhy()
    {
        QFETCH(QString, input);
        QFETCH(QString, output);
        QFETCH(bool, rtf);
        QFETCH(bool, whole);
        QFETCH(int, rc);
        QFETCH(int, error);
        Library lib;
        WriteFileBytes(lib.path("in.txt"), gb("软件"));
        // A minimal RTF with a GB code page, used as input by the RTF rows.
        WriteFileBytes(lib.path("in.rtf"), QByteArray("{\\rtf1\\ansi\\ansicpg936 ") + gb("软件") + "}");
        // The "folder" entry serves both as an input folder and as an output folder for the
        // is-a-folder rows.
        QVERIFY(QDir(lib.folder()).mkdir("folder"));
        const QByteArray missing = gb(lib.path("none/earlier.txt"));
        // The output goes into a folder that does not exist, so the statement holds ENOENT before
        // the row runs.
        QCOMPARE(_TezFileConversion(lib.stmt, gb(lib.path("in.txt")).constData(), missing.constData(), 3, 1, 0),
                 int32_t(TEZ_ERR_WRITE));
        // The variable is set only for the one conversion below and is removed right after it.
        if (whole)
            qputenv("TEZC_FILE_WHOLE", "1");
        const QByteArray in = gb(lib.path(input)), out = gb(lib.path(output));
        // RTF rows use mode 0 with flags 1, and text rows use type 3 with the vocabulary.
        const int32_t result = rtf ? _ConvertStringForRTFFileEx(lib.stmt, in.constData(), out.constData(), 0, 1)
                                   : _TezFileConversion(lib.stmt, in.constData(), out.constData(), 3, 1, 0);
        qunsetenv("TEZC_FILE_WHOLE");
        QCOMPARE(result, int32_t(rc));
        int32_t got = -1;
        QCOMPARE(_TezGetFileError(lib.stmt, &got), 0);
        QCOMPARE(got, int32_t(error));
    }

    // A clone keeps the reason of its own last conversion; a new output that is there
    // already is not written over.
    void fileErrorIsTheStatementsOwn()
    {
        // The clone, with TEZ_OUTPUT_NEW, meets an output that already exists and fails with
        // EEXIST. The original then succeeds, and each must keep its own error number.
        Library lib;
        WriteFileBytes(lib.path("in.txt"), gb("软件"));
        // taken.txt stands in the way of the clone's new output, and its text must survive.
        WriteFileBytes(lib.path("taken.txt"), "someone's");
        int32_t clone = 0;
        QCOMPARE(_TezCloneStmt(lib.stmt, &clone), 0);
        QCOMPARE(_TezSetFileOutput(clone, TEZ_OUTPUT_NEW), 0);
        const QByteArray in = gb(lib.path("in.txt"));
        QCOMPARE(_TezFileConversion(clone, in.constData(), gb(lib.path("taken.txt")).constData(), 3, 1, 0),
                 int32_t(TEZ_ERR_WRITE));
        QCOMPARE(_TezFileConversion(lib.stmt, in.constData(), gb(lib.path("out.txt")).constData(), 3, 1, 0), 0);
        int32_t ofClone = 0, ofStatement = -1;
        QCOMPARE(_TezGetFileError(clone, &ofClone), 0);
        QCOMPARE(_TezGetFileError(lib.stmt, &ofStatement), 0);
        QCOMPARE(ofClone, int32_t(EEXIST));
        QCOMPARE(ofStatement, 0);
        QCOMPARE(readAll(lib.path("taken.txt")), QByteArray("someone's"));
        // A null handle and a null output pointer are refused with distinct codes.
        QCOMPARE(_TezGetFileError(0, &ofClone), int32_t(TEZ_ERR_HANDLE));
        QCOMPARE(_TezGetFileError(clone, nullptr), int32_t(TEZ_ERR_ARG));
    }

    // A backslash is a character of a file name: "x\\y.txt" is a file of the folder, not y.txt in x.
    void backslashIsPartOfTheName_data()
    {
        // The same name rules are checked for the text and the RTF paths.
        QTest::addColumn<bool>("rtf");
        QTest::newRow("text file") << false;
        QTest::newRow("rtf file") << true;
    }
    void backslashIsPartOfTheName()
    {
        QFETCH(bool, rtf);
        Library lib;
        // x/y.txt exists, so a backslash treated as a separator would overwrite it.
        QVERIFY(QDir(lib.folder()).mkdir("x"));
        WriteFileBytes(lib.path("x/y.txt"), "unrelated");
        // The input name itself holds a backslash, so it must also be opened as one name.
        WriteFileBytes(lib.path("in\\put.txt"), rtf ? QByteArray("{\\rtf1\\ansi\\ansicpg936 ") + gb("软件") + "}" : gb("软件"));
        const QByteArray in = gb(lib.path("in\\put.txt")), out = gb(lib.path("x\\y.txt"));
        const int32_t rc = rtf ? _ConvertStringForRTFFileEx(lib.stmt, in.constData(), out.constData(), 0, 1)
                               : _TezFileConversion(lib.stmt, in.constData(), out.constData(), 3, 1, 0);
        QCOMPARE(rc, 0);
        // The unrelated file is untouched, so the output went to the file whose name contains a
        // backslash.
        QCOMPARE(readAll(lib.path("x/y.txt")), QByteArray("unrelated"));
        // The RTF output shows the Big5 code page, and the text output shows the converted term.
        QVERIFY(readAll(lib.path("x\\y.txt")).contains(rtf ? QByteArray("\\ansicpg950") : big5("軟體")));
    }

    void rtf_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("flags");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QString>("text");
        // A GB document: code page 936, font charset 134 and language 2052, with its text as hex
        // escapes.
        const QByteArray gbDoc = "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}"
                                 "\\f0\\lang2052 \\'cd\\'b7\\'b7\\'a2\\'c8\\'ed\\'bc\\'fe\\par}";
        // Mode 0 flags 0 turns the code page, font charset and language to their Traditional
        // values. With no vocabulary, the text converts character by character, so 件 stays.
        QTest::newRow("to Traditional") << gbDoc << 0 << 0
                                        << QStringList{"\\ansicpg950", "\\fcharset136", "\\lang1028", "\\par}",
                                                       // each character's own Big5 bytes as its fallback
                                                       "\\uc2\\u-26579\\'c0\\'59\\u-25874\\'be\\'76"}
                                        << QStringLiteral("宋体頭髮軟件");
        // Flags 256 adds the vocabulary, so the last term becomes 軟體.
        QTest::newRow("with vocabulary") << gbDoc << 0 << 256 << QStringList{"\\ansicpg950"} << QStringLiteral("宋体頭髮軟體");
        QTest::newRow("unicode input") << QByteArray("{\\rtf1\\ansi\\ansicpg936\\uc1\\u22836?\\u21457?\\par}") << 0 << 0
                                       << QStringList{"\\ansicpg950"} << QStringLiteral("頭髮");
        // In \'c0Y the second byte is written as a plain letter. The to-Traditional row's output
        // writes the same byte as the escape \'59.
        const QByteArray b5Doc = "{\\rtf1\\ansi\\ansicpg950{\\fonttbl{\\f1\\fcharset136 x;}}\\f1 " + QByteArray("\\'c0Y\\'be\\'76") + "}";
        // Mode 1 flags 1 goes to Simplified, and the code page and font charset follow.
        QTest::newRow("to Simplified") << b5Doc << 1 << 1 << QStringList{"\\ansicpg936", "\\fcharset134"} << QStringLiteral("头发");
        // Mode 2 changes only the code page and font charset, so the characters stay as they are.
        QTest::newRow("code page only") << gbDoc << 2 << 0 << QStringList{"\\ansicpg950", "\\fcharset136"}
                                        << QStringLiteral("宋体头发软件");
        // Within one script the flags choose the direction: 256 toward Traditional usage, 1
        // toward Simplified usage.
        QTest::newRow("Simplified text toward Traditional usage") << gbDoc << 3 << 256 << QStringList{"\\ansicpg936"}
                                                                  << QStringLiteral("宋体头发软体");
        // The bytes of the last character are swapped so that the text starts in Traditional
        // usage, which flags 1 must then turn back.
        QByteArray gbTraditionalUsage = gbDoc;
        gbTraditionalUsage.replace("\\'c8\\'ed\\'bc\\'fe", "\\'c8\\'ed\\'cc\\'e5");
        QTest::newRow("Simplified text toward Simplified usage") << gbTraditionalUsage << 3 << 1 << QStringList{"\\ansicpg936"}
                                                                 << QStringLiteral("宋体头发软件");
    }
    // The brace count must equal the input's, so no group is added or lost.
    void rtf()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(int, mode);
        QFETCH(int, flags);
        QFETCH(QStringList, present);
        QFETCH(QString, text);
        Library lib;
        WriteFileBytes(lib.path("in.rtf"), rtf);
        QCOMPARE(_ConvertStringForRTFFileEx(lib.stmt, gb(lib.path("in.rtf")).constData(), gb(lib.path("out.rtf")).constData(),
                                            mode, flags),
                 0);
        const QByteArray out = readAll(lib.path("out.rtf"));
        for (const QString& p : present) QVERIFY2(out.contains(p.toLatin1()), out.constData());
        QCOMPARE(rtfUnicodeText(out), text);
        QCOMPARE(out.count('{'), rtf.count('{'));
    }

    // The text of an RTF converts exactly as the same text as a string: terms are found
    // across \\uc switches, groups and formatting words, \\uN's fallback bytes are skipped;
    // a paragraph break divides the text as a line break does.
    void rtfTextAsString_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("plain");
        const QByteArray gbHead = "{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0\\fcharset134 x;}}\\f0 ";
        QTest::newRow("uc switch inside a term") << gbHead + "\\uc1\\u36719?\\uc2 \\u20214" + hexEscapes(gb("件")) + "}" << 0
                                                 << QStringLiteral("软件");
        QTest::newRow("uc switches around every character")
            << gbHead + "\\uc2\\u36825\\'d5\\'e2\\uc1\\u20010?\\uc2\\u36719" + hexEscapes(gb("软")) + "\\uc1\\u20214?\\uc0\\u29992"
                   "\\uc2\\u40736" + hexEscapes(gb("鼠")) + "\\uc1\\u26631?}"
            << 0 << QStringLiteral("这个软件用鼠标");
        QTest::newRow("code page bytes then unicode") << gbHead + hexEscapes(gb("软")) + "\\uc1\\u20214?" + hexEscapes(gb("用")) + "}"
                                                      << 0 << QStringLiteral("软件用");
        QTest::newRow("formatting group inside a term") << gbHead + "{\\b " + hexEscapes(gb("软")) + "}" + hexEscapes(gb("件")) + "}"
                                                        << 0 << QStringLiteral("软件");
        QTest::newRow("formatting words inside a term")
            << gbHead + hexEscapes(gb("鼠")) + "\\i\\fs28 " + hexEscapes(gb("标")) + "\\i0 " + hexEscapes(gb("和软")) + "{\\*\\unknown x}"
                   + hexEscapes(gb("件")) + "}"
            << 0 << QStringLiteral("鼠标和软件");
        // The \par splits 软 from 件 just as the "\n" in plain does, so no term matches across it.
        QTest::newRow("paragraph break between") << gbHead + hexEscapes(gb("软")) + "\\par " + hexEscapes(gb("件")) + "}" << 0
                                                 << QStringLiteral("软\n件");
        QTest::newRow("Traditional to Simplified across a switch")
            << "{\\rtf1\\ansi\\ansicpg950{\\fonttbl{\\f0\\fcharset136 x;}}\\f0 " + hexEscapes(big5("軟")) + "\\uc2\\u-25900"
                   + hexEscapes(big5("體")) + "{\\b " + hexEscapes(big5("滑")) + "}\\uc1\\u-24800?}"
            << 1 << QStringLiteral("軟體滑鼠");
        // A document from an office suite, kept in the data folder.
        QTest::newRow("document the office wrote") << dataFile("office_uc_switch.rtf") << 0 << QStringLiteral("这个软件用鼠标");
    }
    void rtfTextAsString()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(int, mode);
        QFETCH(QString, plain);
        Library lib;
        WriteFileBytes(lib.path("in.rtf"), rtf);
        QCOMPARE(_ConvertStringForRTFFileEx(lib.stmt, gb(lib.path("in.rtf")).constData(), gb(lib.path("out.rtf")).constData(),
                                            mode, 1),
                 0);
        const QByteArray out = readAll(lib.path("out.rtf"));
        QCOMPARE(rtfUnicodeText(out), lib.uu(plain, mode, 1).remove(QLatin1Char('\n')));
        QCOMPARE(out.count('{'), rtf.count('{'));
    }

    // Mode 0 flags 0 with no Chinese text: only the code page may change, and all else must stay
    // byte for byte.
    void rtfPlainTextIntact_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("text after a group") << QByteArray("{\\rtf1\\ansi\\ansicpg936 {\\b}abc}")
                                            << QByteArray("{\\rtf1\\ansi\\ansicpg950 {\\b}abc}");
        // The escaped byte 0x41 comes back as the plain letter A. A space is added so the letter
        // does not run into the preceding \b.
        QTest::newRow("escaped letter after a word") << QByteArray("{\\rtf1\\ansi\\ansicpg936\\b\\'41}")
                                                     << QByteArray("{\\rtf1\\ansi\\ansicpg950\\b A}");
        // Escaped braces and backslashes are kept as they are. The escapes inside the \pict group
        // are also left alone and are not treated as text.
        QTest::newRow("escapes and picture data")
            << QByteArray("{\\rtf1\\ansi\\ansicpg936 a\\{b\\}\\\\{\\pict\\'cd\\'b7 0a0b}}")
            << QByteArray("{\\rtf1\\ansi\\ansicpg950 a\\{b\\}\\\\{\\pict\\'cd\\'b7 0a0b}}");
    }
    // Compares the whole output byte for byte, not just fragments.
    void rtfPlainTextIntact()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(QByteArray, expected);
        Library lib;
        WriteFileBytes(lib.path("in.rtf"), rtf);
        QCOMPARE(_ConvertStringForRTFFileEx(lib.stmt, gb(lib.path("in.rtf")).constData(), gb(lib.path("out.rtf")).constData(), 0, 0), 0);
        QCOMPARE(readAll(lib.path("out.rtf")), expected);
    }

    // The same-file refusal wins even for a file that is not RTF. The format failure creates no
    // output file.
    void rtfRefusals()
    {
        Library lib;
        WriteFileBytes(lib.path("in.rtf"), "plain text");
        const QByteArray in = gb(lib.path("in.rtf"));
        QCOMPARE(_ConvertStringForRTFFileEx(lib.stmt, in.constData(), gb(lib.path("out.rtf")).constData(), 0, 0),
                 int32_t(TEZ_ERR_FORMAT));
        QCOMPARE(_ConvertStringForRTFFileEx(lib.stmt, in.constData(), in.constData(), 0, 0), int32_t(TEZ_ERR_SAMEFILE));
        QVERIFY(!QFile::exists(lib.path("out.rtf")));
    }
};

TEZ_REGISTER_TEST(TestFiles)
#include "test_files.moc"
