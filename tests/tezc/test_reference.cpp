// The library's string entries against the plain reference conversion (ReferenceConversion.h),
// output for output, through the four entry families with every mode and flag and both forms
// of each result: on real prose, and on texts and vocabulary lists made at random from the
// tables. A difference names the entry, mode and flag and shows the text around it.
// TEZDESK_REFERENCE_CORPUS may name a folder of further UTF-8 texts (such as the benchmarks'
// corpus) for a run by hand.
#include "common/GeneratedTables.h"
#include "common/TestMain.h"
#include "ReferenceCheck.h"
#include "ReferenceText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "TezC.h"

#include <algorithm>

using namespace reference;

namespace {

const Tables& tables()
{
    static Tables read;
    static const bool once = [] {
        std::string error;
        if (!readTables(generated_tables::dataDir().toStdString(), read, error))
            qFatal("the reference cannot read the tables: %s", error.c_str());
        return true;
    }();
    (void)once;
    return read;
}

// The vocabulary lists the texts are converted with.
enum class List { None, ProgramList, Terms, TermsInTwoTables, TermsAndProperNouns, TablesNotInUse };

// A check of the library opened with the list, and the texts' words from its items.
struct Setup {
    Check check{tables()};
    QTemporaryDir folder;
    std::vector<Item> words;
};

void open(Setup& s, List list, TextMaker& maker)
{
    std::string error;
    QVERIFY2(s.check.open(generated_tables::dataDir().toStdString(), error), error.c_str());
    auto table = [&](const char* name, const std::vector<Item>& items, int32_t status) {
        s.check.addTable(QDir(s.folder.path()).filePath(QLatin1String(name)).toStdString(), items, status);
        s.words.insert(s.words.end(), items.begin(), items.end());
    };
    switch (list) {
    case List::None: break;
    case List::ProgramList:
        QCOMPARE(s.check.loadList(QDir(generated_tables::dataDir()).filePath(QStringLiteral("PCTS.LST")).toStdString()), 0);
        break;
    case List::Terms: table("terms.pct", maker.items(400), kTableInUse); break;
    case List::TermsInTwoTables:
        // The second table has many of the first one's keys with other terms: the first wins.
        table("first.pct", maker.items(200), kTableInUse);
        table("second.pct", maker.items(200), kTableInUse);
        break;
    case List::TermsAndProperNouns:
        table("terms.pct", maker.items(300), kTableInUse);
        table("names.pct", maker.properNouns(40), kTableInUse | kTableProperNouns);
        break;
    case List::TablesNotInUse:
        table("terms.pct", maker.items(100), kTableInUse);
        table("idle.pct", maker.items(200), 0);
        table("idle-names.pct", maker.properNouns(40), kTableProperNouns);
        break;
    }
    maker.addWords(s.words);
}

// Splits a text into pieces of about units units, at line ends where there are some.
QStringList piecesOf(const QString& text, int units)
{
    QStringList pieces;
    for (qsizetype at = 0; at < text.size();) {
        qsizetype end = std::min<qsizetype>(text.size(), at + units);
        const qsizetype nl = text.lastIndexOf(QLatin1Char('\n'), end - 1);
        if (end < text.size() && nl > at) end = nl + 1;
        pieces << text.mid(at, end - at);
        at = end;
    }
    return pieces;
}

TextView view(const QString& s) { return TextView(reinterpret_cast<const char16_t*>(s.utf16()), size_t(s.size())); }

// The characters of text that the script's code page holds ("?" stands for a character the
// code page lacks: it is left out).
Text heldBy(Script script, TextView text)
{
    Text held;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool pair = text[i] >= 0xD800 && text[i] <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
                          text[i + 1] <= 0xDFFF;
        const TextView character = text.substr(i, pair ? 2 : 1);
        if (character[0] != u'?' && encode(tables().pages, script, character) != "?")
            held += character;
        i += pair ? 1 : 0;
    }
    return held;
}

}  // namespace

class TestReference : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(!tables().toTraditional.empty()); }

    void realProse_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("vocabulary");
        QStringList files;
        const QDir here(QStringLiteral(TEZDESK_TESTS_DIR "/tezc"));
        for (const QString& name : {QStringLiteral("prose_simp.txt"), QStringLiteral("prose_trad.txt"),
                                    QStringLiteral("roundtrip_simp.txt"), QStringLiteral("roundtrip_trad.txt")})
            files << here.filePath(QStringLiteral("data/") + name);
        // The published Taiwan test cases and the phrase data, both scripts on every line.
        const QDir dictionaries(here.filePath(QStringLiteral("../../tezc/data/opencc")));
        files << dictionaries.filePath(QStringLiteral("testcases_tw.tsv"));
        if (const QString more = qEnvironmentVariable("TEZDESK_REFERENCE_CORPUS"); !more.isEmpty())
            for (const QFileInfo& f : QDir(more).entryInfoList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name))
                files << f.filePath();
        for (const QString& file : files)
            for (const auto& [vocabulary, name] : {std::pair(List::None, "no vocabulary"),
                                                  std::pair(List::ProgramList, "program's list")})
                QTest::addRow("%s, %s", qPrintable(QFileInfo(file).fileName()), name) << file << int(vocabulary);
    }
    void realProse()
    {
        QFETCH(QString, file);
        QFETCH(int, vocabulary);
        QFile f(file);
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(file));
        const QString text = QString::fromUtf8(f.readAll());
        QVERIFY(!text.isEmpty());
        Setup s;
        TextMaker maker(tables(), 1);
        open(s, List(vocabulary), maker);
        if (QTest::currentTestFailed()) return;
        for (const QString& piece : piecesOf(text, 4000)) {
            const std::string difference = s.check.all(view(piece));
            QVERIFY2(difference.empty(), difference.c_str());
        }
    }

    void generatedText_data()
    {
        QTest::addColumn<int>("vocabulary");
        QTest::addColumn<int>("seed");
        const std::pair<List, const char*> lists[] = {
            {List::None, "no vocabulary"},
            {List::ProgramList, "program's list"},
            {List::Terms, "terms across phrases"},
            {List::TermsInTwoTables, "terms in two tables"},
            {List::TermsAndProperNouns, "terms and proper nouns"},
            {List::TablesNotInUse, "tables not in use"}};
        for (const auto& [vocabulary, name] : lists)
            for (int seed = 1; seed <= 3; ++seed) QTest::addRow("%s, seed %d", name, seed) << int(vocabulary) << seed;
    }
    void generatedText()
    {
        QFETCH(int, vocabulary);
        QFETCH(int, seed);
        Setup s;
        TextMaker maker(tables(), uint64_t(seed));
        open(s, List(vocabulary), maker);
        if (QTest::currentTestFailed()) return;
        // Short texts meet the ends of the text often; long ones cross many blocks.
        for (size_t units : {5, 40, 300, 2500, 2500}) {
            const Text text = maker.text(units);
            const std::string difference = s.check.all(text);
            QVERIFY2(difference.empty(), difference.c_str());
        }
    }

    // Text that the code page holds comes back as it was from the library's own bytes: out
    // through the UD entry and in through the DU entry, both encoding only.
    void codePageRoundTrips_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("seed");
        for (int seed = 1; seed <= 3; ++seed) {
            QTest::addRow("Big5, seed %d", seed) << 2 << seed;
            QTest::addRow("GB18030, seed %d", seed) << 3 << seed;
        }
    }
    void codePageRoundTrips()
    {
        QFETCH(int, mode);
        QFETCH(int, seed);
        Setup s;
        TextMaker maker(tables(), uint64_t(seed));
        open(s, List::None, maker);
        if (QTest::currentTestFailed()) return;
        const int32_t stmt = s.check.statement();
        for (size_t units : {50, 3000}) {
            const Text text = heldBy(mode == 2 ? Script::Traditional : Script::Simplified, maker.text(units));
            int32_t result = 0;
            QCOMPARE(_TezConvertStringUD(stmt, text.data(), int32_t(text.size()), mode, 0, &result), 0);
            std::string bytes(size_t(_TezGetDBLen(result)) + 1, '\0');
            _TezGetDBStr(result, bytes.data(), int32_t(bytes.size() - 1));
            bytes.pop_back();
            QCOMPARE(_TezConvertStringDU(stmt, bytes.data(), int32_t(bytes.size()), mode, 0, &result), 0);
            Text back(size_t(_TezGetUniLen(result)), u'\0');
            _TezGetUniStr(result, back.data(), int32_t(back.size()));
            const size_t k = std::mismatch(text.begin(), text.end(), back.begin(), back.end()).first - text.begin();
            QVERIFY2(back == text, ("differs at unit " + std::to_string(k) + ": " + utf8(text.substr(k, 20)) + " came back as " +
                                    utf8(back.substr(std::min(k, back.size()), 20))).c_str());
        }
    }

    // 8-bit input that is not all characters of its code page: bytes that begin none, and
    // characters cut off by the end of the text.
    void brokenBytes_data()
    {
        QTest::addColumn<int>("seed");
        for (int seed = 1; seed <= 4; ++seed) QTest::addRow("seed %d", seed) << seed;
    }
    void brokenBytes()
    {
        QFETCH(int, seed);
        Setup s;
        TextMaker maker(tables(), uint64_t(seed));
        open(s, List::ProgramList, maker);
        if (QTest::currentTestFailed()) return;
        for (size_t count : {1, 2, 3, 17, 400, 3000}) {
            const std::string bytes = maker.bytes(count);
            for (int mode = 0; mode < 4; ++mode)
                for (int flag : {0, -1})
                    for (const std::string& difference : {s.check.du(bytes, mode, flag), s.check.dd(bytes, mode, flag)})
                        QVERIFY2(difference.empty(), difference.c_str());
        }
    }
};

TEZ_REGISTER_TEST(TestReference)
#include "test_reference.moc"
