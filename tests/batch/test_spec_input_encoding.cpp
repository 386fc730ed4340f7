// An encoding-pair run reads each input in the encoding its list chose. A file that is not in
// it is not turned into garbage and marked done: it fails with a record naming the file and
// the offset where its bytes stop decoding; or, when its bytes decode but plainly are another
// encoding, the user is asked first (an unattended run fails it). Files that are what the list
// says convert without a question, whatever Big5 codes they hold. The texts are real files
// (tests/common/encodings/README.md).
#include "RunFixture.h"
#include "batch/BatchRuns.h"
#include "common/TestMain.h"
#include "common/UnattendedIf.h"
#include "platform/ModalScript.h"
#include "platform/MsgBox.h"

namespace {

QByteArray Encodings(const char* name)
{
    return ReadFileBytes(QStringLiteral(TEZDESK_TESTS_DIR "/common/encodings/") + QLatin1String(name));
}

// A Big5 text that holds every kind of code Big5 has: the real text, codes of the
// user-defined rows (8140-A0FE, C6A1-C8FE, FA40-FEFE) and the characters with two codes.
QByteArray Big5WithEveryKindOfCode()
{
    return Encodings("big5-wikipedia.txt") + "\r\n" +
           QByteArray("\x81\x40\x8E\x40\xA0\xFE\xC6\xA1\xC8\xFE\xFA\x40\xFE\xFE\r\n"
                      "\xF9\xF9\xF9\xFA\xF9\xFB\xF9\xFC\xF9\xFD\xF9\xE9\xF9\xEA\xF9\xEB\xA2\xCC\xA2\xCE\r\n");
}

QByteArray Utf16Le(const QString& text)
{
    return QByteArray("\xFF\xFE", 2) + QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

constexpr int kNotAsked = 0;

} // namespace

class SpecInputEncodingTest : public QObject {
    Q_OBJECT
private slots:
    void inputNotInTheChosenEncoding_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("unattended");
        QTest::addColumn<int>("answer");     // the answer to the question; kNotAsked: none is asked
        QTest::addColumn<bool>("converted");
        QTest::addColumn<QString>("record"); // what the error log says after the file's name ("" nothing)
        const QByteArray gbFeed = Encodings("gb-feed.xml");
        const QByteArray big5Text = Encodings("big5-wikipedia.txt");
        const QString notBig5 = QStringLiteral(" is not Big5 text (the input the list chose): the bytes at offset ");
        const QString readsAsGb = QStringLiteral(" reads as GB18030 text, not as the Big5 the list chose; it was not converted");
        const QString readsAsBig5 = QStringLiteral(" reads as Big5 text, not as the GB18030 the list chose; it was not converted");

        // What the lists say: converted, nothing asked.
        QTest::newRow("Big5 text, Big5 list") << big5Text << 0 << false << kNotAsked << true << QString();
        QTest::newRow("Big5 feed, Big5 list") << Encodings("big5-feed.xml") << 0 << false << kNotAsked << true << QString();
        QTest::newRow("Big5 with user-defined and double codes") << Big5WithEveryKindOfCode() << 10 << false << kNotAsked << true << QString();
        QTest::newRow("GB page, GB list") << Encodings("gb-page.html") << 3 << false << kNotAsked << true << QString();
        // Its two "é" have no Big5 code: converted all the same, and named.
        QTest::newRow("GB feed, GB list") << gbFeed << 3 << true << kNotAsked << true
                                          << QStringLiteral("): 2 characters have no code in the file's code page and were written as "
                                                            "\"?\": é (U+00E9, line 77), é (U+00E9, line 77)");
        QTest::newRow("UTF-8, Big5 list") << QStringLiteral("軟體與滑鼠\r\n").toUtf8() << 0 << false << kNotAsked << true << QString();
        QTest::newRow("UTF-16, Unicode list") << Utf16Le(QStringLiteral("软件\r\n")) << 6 << false << kNotAsked << true << QString();

        // Bytes that are no character of the list's encoding.
        QTest::newRow("Big5 text, Unicode list") << Encodings("big5-wikipedia.txt") << 4 << true << kNotAsked << false
                                                 << QStringLiteral(" is not UTF-16 text (the input the list chose): the bytes at offset 742 (0A) are no character of it");
        QTest::newRow("GB feed, Unicode list") << gbFeed << 6 << true << kNotAsked << false
                                               << QStringLiteral(" is not UTF-16 text (the input the list chose): the bytes at offset 454 (C4 DC C8 C3) are no character of it");
        QTest::newRow("UTF-16, Big5 list") << Utf16Le(QStringLiteral("軟體")) << 0 << true << kNotAsked << false
                                           << notBig5 + "0 (FF FE DF 8E) are no character of it";
        QTest::newRow("a lone surrogate, Unicode list")
            << QByteArray("\xFF\xFE\x41\x00\x00\xD8\x41\x00", 8) << 4 << false << kNotAsked << false
            << QStringLiteral(" is not UTF-16 text (the input the list chose): the bytes at offset 4 (00 D8 41 00) are no character of it");

        // Bytes that decode, but the detector reads plainly as the other encoding.
        QTest::newRow("GB feed, Big5 list, unattended") << gbFeed << 0 << true << kNotAsked << false << readsAsGb;
        QTest::newRow("GB feed, Big5 list, 否") << gbFeed << 0 << false << int(vbNo) << false << readsAsGb;
        QTest::newRow("GB feed, Big5 list, 是") << gbFeed << 0 << false << int(vbYes) << true << QString();
        QTest::newRow("Big5 text, GB list, 否") << big5Text << 3 << false << int(vbNo) << false << readsAsBig5;
        QTest::newRow("GB page, Big5 list, unattended") << Encodings("gb-page.html") << 0 << true << kNotAsked << false << readsAsGb;
        QTest::newRow("Big5 feed, GB list, unattended") << Encodings("big5-feed.xml") << 3 << true << kNotAsked << false << readsAsBig5;
        QTest::newRow("GB page, Unicode list, unattended") << Encodings("gb-page.html") << 6 << true << kNotAsked << false
                                                           << QStringLiteral(" reads as GB18030 text, not as the UTF-16 the list chose; it was not converted");
    }
    void inputNotInTheChosenEncoding()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, type);
        QFETCH(bool, unattended);
        QFETCH(int, answer);
        QFETCH(bool, converted);
        QFETCH(QString, record);
        RunFixture f;
        auto grid = MakeEmptyFileGrid();
        const QString input = f.makeFile(QStringLiteral("in/a.txt"), file);
        AddRow(grid.get(), input, f.path(QStringLiteral("out/a.txt")), FileRowText);
        ModalScript modal;
        {
            const auto guard = UnattendedIf(unattended);
            if (answer != kNotAsked)
                modal.answer(answer);
            if (!unattended)
                modal.answer(vbOK);
            ExecuteSpecConv(grid.get(), int16_t(type), int16_t(1));
        }
        QCOMPARE(modal.unexpected(), 0);
        QCOMPARE(modal.pending(), 0);
        if (answer != kNotAsked) {
            QCOMPARE(modal.asked().first().buttons & 0xF, vbYesNo);
            QVERIFY(modal.asked().first().text.startsWith(QStringLiteral("文件 ") + input + QStringLiteral(" 看来是")));
        }
        QCOMPARE(!RowFailed(*grid, 1), converted);
        QCOMPARE(QFileInfo::exists(f.path(QStringLiteral("out/a.txt"))), converted);
        const QString log = FromSystemCodePage(f.errorLog());
        if (record.isEmpty())
            QVERIFY2(!log.contains(input), qPrintable(log));
        else
            QVERIFY2(log.contains(input + record), qPrintable(log));
    }
};

TEZ_REGISTER_TEST(SpecInputEncodingTest)
#include "test_spec_input_encoding.moc"
