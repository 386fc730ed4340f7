// Every entry refuses bad handles, indexes, lengths and buffers without crashing, and
// fetches never write past the length they are given.
#include "common/TestMain.h"
#include "TezcFixture.h"

#include <QFile>
#include <QTest>

#include <functional>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
// Set when the compiler defines the address sanitizer's macro; outOfMemoryIsItsOwnResult skips
// itself under this flag.
#define TEZ_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Some compilers report the sanitizer only through __has_feature and not through a macro, so the
// same flag is set here too.
#define TEZ_ADDRESS_SANITIZER 1
#endif
#endif

using namespace tezc_test;

// Each slot builds its own Library, so no handle or result from one slot reaches another.
class TestRobustness : public QObject {
    Q_OBJECT

private slots:
    // Every entry must return nonzero for each bad handle; fetching a real table first lets the
    // table-handle case pass a good statement with a bad table.
    void badHandles()
    {
        Library lib;
        int32_t pct = 0;
        // pct is the statement's first table; only "UnloadPCT stmt" uses it, putting the bad value
        // in the statement place instead.
        _TezGetPCT(lib.stmt, 0, &pct);
        // These buffers, lengths and outputs are shared by all the calls below.
        char a[100] = {}, b[100] = {};
        int32_t la = 100, lb = 100, o1 = 0, o2 = 0, o3 = 0;
        char16_t u[10] = {};
        const char* path = "/tmp/x";
        const char16_t text[] = u"发展";
        using Call = std::function<int32_t(int32_t)>;
        // Each row pairs the name shown on failure with a call that takes the handle under test.
        // Entries that return a length or count map a negative result to -1 and anything else to
        // 0, so only a negative value counts as a refusal.
        const QList<QPair<const char*, Call>> calls = {
            {"CreateStmt", [&](int32_t h) { return _TezCreateStmt(h, &o1, 1000); }},
            {"LoadCCT", [&](int32_t h) { return _TezLoadCCT(h, 0, tablePath(0).toUtf8().constData(), 0, 0); }},
            {"LoadLST", [&](int32_t h) { return _TezLoadLST(h, path); }},
            {"SaveLST", [&](int32_t h) { return _TezSaveLST(h, path); }},
            {"UnloadLST", [&](int32_t h) { return _TezUnloadLST(h); }},
            {"GetPCTNum", [&](int32_t h) { return _TezGetPCTNum(h, &o1); }},
            {"GetPCT", [&](int32_t h) { return _TezGetPCT(h, 0, &o1); }},
            {"LoadPCT", [&](int32_t h) { return _TezLoadPCT(h, path, &o1); }},
            {"NewPCT", [&](int32_t h) { return _TezNewPCT(h, path, &o1); }},
            {"SavePCT", [&](int32_t h) { return _TezSavePCT(h, path, 0); }},
            {"UnloadPCT stmt", [&](int32_t h) { return _TezUnloadPCT(h, pct); }},
            {"UnloadPCT table", [&](int32_t h) { return _TezUnloadPCT(lib.stmt, h); }},
            {"PCTGetPath", [&](int32_t h) { return _TezPCTGetPath(h, a, &la); }},
            {"GetPCTStatus", [&](int32_t h) { return _TezGetPCTStatus(h, &o1); }},
            {"SetPCTStatus", [&](int32_t h) { return _TezSetPCTStatus(h, 1); }},
            {"PCTGetItemNum", [&](int32_t h) { return _TezPCTGetItemNum(h, &o1); }},
            {"PCTGetItem", [&](int32_t h) { return _TezPCTGetItem(h, 0, a, &la, b, &lb, &o1); }},
            {"PCTInsertItem", [&](int32_t h) { return _TezPCTInsertItem(h, 0, "a", "b", 1); }},
            {"PCTModifyItem", [&](int32_t h) { return _TezPCTModifyItem(h, 0, "a", "b"); }},
            {"PCTEnableItem", [&](int32_t h) { return _TezPCTEnableItem(h, 0, -1); }},
            {"PCTDelItem", [&](int32_t h) { return _TezPCTDelItem(h, 0, 1); }},
            {"PCTImport", [&](int32_t h) { return _TezPCTImport(h, 0, path, &o1); }},
            {"ConvertStringUU", [&](int32_t h) { return _TezConvertStringUU(h, text, 2, 0, 0, &o1); }},
            {"ConvertStringUD", [&](int32_t h) { return _TezConvertStringUD(h, text, 2, 0, 0, &o1); }},
            {"ConvertStringDU", [&](int32_t h) { return _TezConvertStringDU(h, "ab", 2, 0, 0, &o1); }},
            {"ConvertStringDD", [&](int32_t h) { return _TezConvertStringDD(h, "ab", 2, 0, 0, &o1); }},
            {"GetUniLen", [&](int32_t h) { return _TezGetUniLen(h) < 0 ? -1 : 0; }},
            {"GetUniStr", [&](int32_t h) { return _TezGetUniStr(h, u, 10); }},
            {"GetDBLen", [&](int32_t h) { return _TezGetDBLen(h) < 0 ? -1 : 0; }},
            {"GetDBStr", [&](int32_t h) { return _TezGetDBStr(h, a, 10); }},
            {"FileConversion", [&](int32_t h) { return _TezFileConversion(h, path, "/tmp/y", 0, 0, 0); }},
            {"FileConversionEx", [&](int32_t h) { return _TezFileConversionEx(h, path, "/tmp/y", 0, 0, 0, 0); }},
            {"FileConversionAt", [&](int32_t h) { return _TezFileConversionAt(h, path, 0, "y", 0, 0, 0, 0); }},
            {"GetLostCharNum", [&](int32_t h) { return _TezGetLostCharNum(h, &o1); }},
            {"GetLostChar", [&](int32_t h) { return _TezGetLostChar(h, 0, &o1, &o2); }},
            {"RTF", [&](int32_t h) { return _ConvertStringForRTFFileEx(h, path, "/tmp/y", 0, 0); }},
            {"PhraseSearch", [&](int32_t h) { return _TezPhraseSearch(h, "a", &o1); }},
            {"PhraseSearchTotal", [&](int32_t h) { return _TezPhraseSearchTotalPhraseNum(h, &o1); }},
            {"PhraseSearchGet", [&](int32_t h) { return _TezPhraseSearchGetPhrase(h, 0, &o1, &o2, &o3, a, &la, b, &lb); }},
            {"AmbiguousDetect", [&](int32_t h) { return _TezAmbiguousDetect(h, -1, &o1); }},
            {"AmbiguousSets", [&](int32_t h) { return _TezAmbiguousTotalSetNum(h, &o1) < 0 ? -1 : 0; }},
            {"AmbiguousPhrases", [&](int32_t h) { return _TezAmbiguousTotalPhraseNum(h, &o1) < 0 ? -1 : 0; }},
            {"AmbiguousSetCount", [&](int32_t h) { return _TezAmbiguousGetSetItemCount(h, 0, &o1) < 0 ? -1 : 0; }},
            {"AmbiguousGet", [&](int32_t h) { return _TezAmbiguousGetPhrase(h, 0, 0, &o1, &o2, &o3, a, &la, b, &lb); }},
        };
        // 0, a value never handed out, and a handle of another kind (the environment).
        for (const int32_t bad : {int32_t(0), int32_t(0x7FFF0000), int32_t(-5), lib.env}) {
            for (const auto& [name, call] : calls) {
                // CreateStmt and LoadCCT take an environment handle, so the environment is a good
                // handle for them and they are left out of that round.
                if (bad == lib.env && (QByteArray(name) == "CreateStmt" || QByteArray(name) == "LoadCCT")) continue;
                // A fetch may write a length back through la or lb, so both are set to 100 again
                // before every call.
                la = lb = 100;
                // The failure message names the entry and the value, such as "GetPCT with handle
                // -5".
                QVERIFY2(call(bad) != 0, qPrintable(QStringLiteral("%1 with handle %2").arg(name).arg(bad)));
            }
        }
        // A null place for the new environment handle is refused as well.
        QVERIFY(_TezCreateEnv(nullptr) != 0);
    }

    // With a good statement, one argument at a time is put out of range.
    void badArguments()
    {
        Library lib;
        int32_t res = 0, h = 0;
        const char16_t text[] = u"发展";
        QVERIFY(_TezConvertStringUU(lib.stmt, text, -1, 0, 0, &res) != 0);
        QVERIFY(_TezConvertStringUU(lib.stmt, nullptr, 2, 0, 0, &res) != 0);
        // Mode 4 is refused; the other tests use modes 0 to 3.
        QVERIFY(_TezConvertStringUU(lib.stmt, text, 2, 4, 0, &res) != 0);
        QVERIFY(_TezConvertStringUU(lib.stmt, text, 2, 0, 0, nullptr) != 0);
        // Null text with length 0 is not an error: it converts as empty text, and the 8-bit result
        // then has length 0.
        QCOMPARE(_TezConvertStringUD(lib.stmt, nullptr, 0, 2, 0, &res), 0);
        QCOMPARE(_TezGetDBLen(res), 0);
        // FileConversion refuses 16 as its fourth argument and 4 as its fifth.
        QVERIFY(_TezFileConversion(lib.stmt, "/tmp/a", "/tmp/b", 16, 0, 0) != 0);
        QVERIFY(_TezFileConversion(lib.stmt, "/tmp/a", "/tmp/b", 0, 4, 0) != 0);
        QVERIFY(_TezFileConversion(lib.stmt, nullptr, "/tmp/b", 0, 0, 0) != 0);
        QVERIFY(_TezLoadPCT(lib.stmt, nullptr, &h) != 0);
        QVERIFY(_TezLoadPCT(lib.stmt, "", &h) != 0);
        // h becomes the statement's first table, so the path and status calls below get a table
        // handle.
        _TezGetPCT(lib.stmt, 0, &h);
        char buf[8];
        int32_t zero = 0;
        // A buffer length of zero is refused, with a buffer or without one.
        QVERIFY(_TezPCTGetPath(h, buf, &zero) != 0);
        QVERIFY(_TezPCTGetPath(h, nullptr, &zero) != 0);
        QVERIFY(_TezSetPCTStatus(h, 4) != 0);
        // A negative table index is refused.
        QVERIFY(_TezGetPCT(lib.stmt, -2, &h) != 0);
    }

    // Buffers start filled with 'x', so any unit written past the given length shows up in the
    // comparisons.
    void fetchesStayInsideTheirBuffers()
    {
        Library lib;
        int32_t res = 0;
        const QString text = QStringLiteral("发展软件");
        QCOMPARE(_TezConvertStringUD(lib.stmt, u16(text), int32_t(text.size()), 0, 0, &res), 0);
        // Four characters give eight Big5 bytes, two for each.
        QCOMPARE(_TezGetDBLen(res), 8);
        // n = 3 cuts inside the second character: one whole character, then a NUL.
        QByteArray buf(16, 'x');
        // With room for 3 bytes, 發 takes 2, the NUL takes the third, and bytes 3 to 15 must still
        // be 'x'.
        QCOMPARE(_TezGetDBStr(res, buf.data(), 3), 0);
        QCOMPARE(buf.left(2), big5("發"));
        QCOMPARE(buf.at(2), '\0');
        QCOMPARE(buf.mid(3), QByteArray(13, 'x'));

        QCOMPARE(_TezConvertStringUU(lib.stmt, u16(text), int32_t(text.size()), 0, 0, &res), 0);
        char16_t u[8];
        std::fill(std::begin(u), std::end(u), u'x');
        // With n = 2 the UTF-16 fetch fills u[0] and u[1] with characters and leaves u[2] alone,
        // so no unit of the two goes to a NUL.
        QCOMPARE(_TezGetUniStr(res, u, 2), 0);
        QCOMPARE(u[1], u'展');
        QCOMPARE(u[2], u'x');

        // An item fetch into small buffers: cut on a character boundary, NUL inside.
        int32_t h = lib.addTable(lib.makeTable("t.pct", {{"資訊軟體", "信息软件"}}), 1);
        QByteArray trad(16, 'x'), simp(16, 'x');
        // tl = 4 leaves room for one 2-byte character and a NUL; sl = 1 leaves room only for the
        // NUL.
        int32_t tl = 4, sl = 1, status = 0;
        QCOMPARE(_TezPCTGetItem(h, 0, trad.data(), &tl, simp.data(), &sl, &status), 0);
        // The traditional side comes as GB18030 bytes: 資, then NULs to the end of the 4 bytes.
        QCOMPARE(trad.left(4), gb("資") + QByteArray(2, '\0'));
        QCOMPARE(trad.mid(4), QByteArray(12, 'x'));
        QCOMPARE(simp.at(0), '\0');
        QCOMPARE(simp.mid(1), QByteArray(15, 'x'));
        // tl comes back as the whole term's length in bytes, 8 for four characters, not the 4 that
        // were given.
        QCOMPARE(tl, 8);
    }

    // Inside a code-converted phrase, one-unit terms follow a term whose value fills the
    // output buffer exactly: every later unit must still land inside the result.
    void longTermThenOneUnitTermsInsideAPhrase()
    {
        Library lib({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, false);
        const QString phrase = QStringLiteral("头发");
        // code is the mode-0 conversion of the phrase without vocabulary; it must be two units
        // long for the items below.
        const QString code = lib.uu(phrase, 0, 0);
        QCOMPARE(code.size(), 2);
        const QString tail(4000, QLatin1Char('a'));
        const QString input = phrase + tail;
        // The writer starts with room for the input, an eighth more and 64 units.
        const qsizetype room = input.size() + input.size() / 8 + 64;
        const QString longTerm(room, QLatin1Char('L'));
        // The long term goes with the first unit of code, and each later unit of code gets a
        // one-unit item with itself on both sides.
        QList<Item> items = {{longTerm, code.left(1)}};
        for (qsizetype i = 1; i < code.size(); ++i) items.append({code.mid(i, 1), code.mid(i, 1)});
        lib.addTable(lib.makeTable("long.pct", items), 1);
        int32_t rc = -1;
        // With flag -1 the table applies: the long term, the rest of code, then the unchanged
        // tail, so output must go on being written after the first room is full.
        QCOMPARE(lib.uu(input, 0, -1, &rc), longTerm + code.mid(1) + tail);
        QCOMPARE(rc, 0);
    }

    // A conversion that runs out of memory says so (not "bad argument"), and the next one works
    // once memory is there again.
    void outOfMemoryIsItsOwnResult()
    {
#if defined(TEZ_ADDRESS_SANITIZER)
        // Under the sanitizer an address-space limit fails for reasons other than the conversion.
        QSKIP("the address sanitizer reserves address space beyond any limit a test can set");
#endif
        Library lib;
        QCOMPARE(lib.uu(QStringLiteral("头发"), 0, -1), QStringLiteral("頭髮"));
        // 96 MB to convert: more than the free room the allocator may keep from earlier tests.
        const QString text = QStringLiteral("头发发展软件").repeated(8 << 20);
        QFile statm(QStringLiteral("/proc/self/statm"));
        QVERIFY(statm.open(QIODevice::ReadOnly));
        // The first field of /proc/self/statm counts the pages of address space in use; times the
        // page size it gives bytes.
        const rlim_t used = rlim_t(statm.readAll().split(' ').first().toULongLong()) * rlim_t(sysconf(_SC_PAGESIZE));
        rlimit was {};
        QCOMPARE(getrlimit(RLIMIT_AS, &was), 0);
        // Far less room than the converted text needs; only the library's call runs under it
        // (nothing of the test allocates there), and the limit goes whatever happens.
        rlimit tight = was;
        // The new limit is the current use plus 16 MB, far below what converting 96 MB of text
        // needs.
        tight.rlim_cur = used + (rlim_t(16) << 20);
        int32_t rc = 0, result = 0;
        {
            QCOMPARE(setrlimit(RLIMIT_AS, &tight), 0);
            // The deleter puts the old limit back when the block ends, so the checks after it run
            // with normal memory.
            const std::unique_ptr<rlimit, void (*)(rlimit*)> restore(&was, [](rlimit* limit) { setrlimit(RLIMIT_AS, limit); });
            rc = _TezConvertStringUU(lib.stmt, reinterpret_cast<const char16_t*>(text.utf16()), int32_t(text.size()), 0, -1,
                                     &result);
        }
        // The call must give TEZ_ERR_MEMORY itself, not any other nonzero code.
        QCOMPARE(rc, int32_t(TEZ_ERR_MEMORY));
        // The same statement converts normally once the limit is gone.
        QCOMPARE(lib.uu(QStringLiteral("头发"), 0, -1), QStringLiteral("頭髮"));
    }

    void resultKeptUntilNextConversion()
    {
        Library lib;
        int32_t r1 = 0, r2 = 0;
        const char16_t a[] = u"发展";
        QCOMPARE(_TezConvertStringUU(lib.stmt, a, 2, 0, 0, &r1), 0);
        // Reading the length a second time gives the same value, so a read does not use up the
        // result.
        QCOMPARE(_TezGetUniLen(r1), 2);
        QCOMPARE(_TezGetUniLen(r1), 2);
        // Only the first unit, 发, is converted here, so the Big5 result is 2 bytes.
        QCOMPARE(_TezConvertStringUD(lib.stmt, a, 1, 0, 0, &r2), 0);
        QCOMPARE(_TezGetDBLen(r2), 2);
    }

    void resultReadThroughEitherPair()
    {
        Library lib;
        int32_t res = 0;
        // A UTF-16 result read as 8-bit text comes as GB18030.
        const QString text = QStringLiteral("頭髮");
        // Mode 1 turns the Big5 bytes of 頭髮 into simplified UTF-16, which the 8-bit pair returns
        // as the GB18030 bytes of 头发.
        QCOMPARE(_TezConvertStringDU(lib.stmt, big5(text).constData(), 4, 1, 0, &res), 0);
        QByteArray db(_TezGetDBLen(res), '\0');
        _TezGetDBStr(res, db.data(), int32_t(db.size()));
        QCOMPARE(db, gb("头发"));
        // A Big5 result read as UTF-16 comes decoded.
        QCOMPARE(_TezConvertStringUD(lib.stmt, u16(QStringLiteral("头发")), 2, 0, 0, &res), 0);
        // The Big5 result of the UD call, read through the UTF-16 pair, must decode back to 頭髮.
        QString u(_TezGetUniLen(res), QChar(0));
        _TezGetUniStr(res, reinterpret_cast<char16_t*>(u.data()), int32_t(u.size()));
        QCOMPARE(u, text);
    }
};

TEZ_REGISTER_TEST(TestRobustness)
#include "test_robustness.moc"
