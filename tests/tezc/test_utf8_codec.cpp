// The library's UTF-8 codec (file conversions, table files, paths): the same units and bytes as
// Qt's codec on well-formed text of every character length in any mix, and bad or cut-off
// sequences replaced or held back wherever they fall (the wide blocks take 16 and 32 units
// at a time, so each case is tried at every offset around a block's edge).
#include "common/TestMain.h"

#include "tezc/src/CodePage.h"

#include <QTest>

#include <random>
#include <string>

namespace {

std::u16string u16(const QString& s)
{
    return std::u16string(reinterpret_cast<const char16_t*>(s.utf16()), static_cast<size_t>(s.size()));
}

QString qs(const std::u16string& s)
{
    return QString(reinterpret_cast<const QChar*>(s.data()), static_cast<qsizetype>(s.size()));
}

std::u16string decoded(const QByteArray& bytes, bool final, size_t& used)
{
    std::u16string out;
    out.resize(tezc::decodeUtf8Into(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())), out, 0,
                                    final, used));
    return out;
}

QByteArray encoded(const std::u16string& text)
{
    std::string out;
    tezc::encodeUtf8(text, out);
    return QByteArray(out.data(), static_cast<qsizetype>(out.size()));
}

// Text of n pieces drawn from characters of one to four bytes, ASCII controls and CJK
// punctuation, in runs of one kind as real text has them.
QString mixedText(std::mt19937& random, int n)
{
    static const QString pieces[] = {QStringLiteral("a"),  QStringLiteral(" "),  QStringLiteral("\n"),
                                     QStringLiteral("é"),  QStringLiteral("软"), QStringLiteral("，"),
                                     QStringLiteral("𠮷"), QStringLiteral("\x7f"), QStringLiteral("\uFFFF"),
                                     QStringLiteral("\u0800")};
    QString text;
    while (text.size() < n) {
        const QString& piece = pieces[random() % std::size(pieces)];
        text += piece.repeated(static_cast<int>(1 + random() % 40));
    }
    return text;
}

const QString kContext = QStringLiteral("中文简体繁體转换速度测试，文件系统程序数据库");

} // namespace

class TestUtf8Codec : public QObject {
    Q_OBJECT

private slots:
    void wellFormedTextAsQtCodesIt()
    {
        std::mt19937 random(20261213);
        for (int round = 0; round < 2000; ++round) {
            const QString text = mixedText(random, static_cast<int>(random() % 300));
            const QByteArray bytes = text.toUtf8();
            size_t used = 0;
            const std::u16string units = decoded(bytes, true, used);
            QCOMPARE(qs(units), text);
            QCOMPARE(used, static_cast<size_t>(bytes.size()));
            QCOMPARE(encoded(units), bytes);
        }
    }

    void badSequencesAreReplaced_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("expected");
        const QString r(QChar(0xFFFD));
        QTest::newRow("overlong three bytes") << QByteArray("\xE0\x80\x80") << r + r + r;
        QTest::newRow("surrogate in three bytes") << QByteArray("\xED\xA0\x80") << r + r + r;
        QTest::newRow("lone trail") << QByteArray("\x80") << r;
        QTest::newRow("lead before ASCII") << QByteArray("\xE4" "A") << r + QStringLiteral("A");
        QTest::newRow("lead before a lead") << QByteArray("\xE4\xE4\xB8\xAD") << r + QStringLiteral("中");
        QTest::newRow("two-byte lead before CJK") << QByteArray("\xC3\xE4\xB8\xAD") << r + QStringLiteral("中");
        QTest::newRow("three trails") << QByteArray("\xE4\xB8\xAD\xAD") << QStringLiteral("中") + r;
        QTest::newRow("four-byte beyond the planes") << QByteArray("\xF4\x90\x80\x80") << r + r + r + r;
    }

    void badSequencesAreReplaced()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, expected);
        // Each place of the sequence in a run of CJK, across the first two wide blocks.
        for (int before = 0; before <= 40; ++before) {
            const QString head = kContext.repeated(4).left(before), tail = kContext.repeated(4);
            size_t used = 0;
            const std::u16string got = decoded(head.toUtf8() + bytes + tail.toUtf8(), true, used);
            QCOMPARE(qs(got), head + expected + tail);
        }
    }

    // Unless the part is the last, a character its end cuts off is left for the next part.
    void cutCharacterIsHeldBack()
    {
        for (int before = 0; before <= 40; ++before) {
            const QByteArray whole = (kContext.repeated(4).left(before) + QStringLiteral("软件")).toUtf8();
            for (int cut = 1; cut <= 2; ++cut) {
                const QByteArray part = whole.left(whole.size() - cut);
                size_t used = 0;
                const std::u16string got = decoded(part, false, used);
                QCOMPARE(qs(got), kContext.repeated(4).left(before) + QStringLiteral("软"));
                QCOMPARE(used, static_cast<size_t>(whole.size() - 3));
                const QString r(QChar(0xFFFD));
                QCOMPARE(qs(decoded(part, true, used)), kContext.repeated(4).left(before) + QStringLiteral("软") +
                                                            r.repeated(3 - cut));
            }
        }
    }

    void loneSurrogatesAreEncodedAsReplacement_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("high") << QString(QChar(0xD800)) << QByteArray("\xEF\xBF\xBD");
        QTest::newRow("low") << QString(QChar(0xDC00)) << QByteArray("\xEF\xBF\xBD");
        QTest::newRow("low before high") << QString(QChar(0xDC00)) + QChar(0xD800)
                                         << QByteArray("\xEF\xBF\xBD\xEF\xBF\xBD");
        QTest::newRow("pair") << QStringLiteral("𠮷") << QByteArray("\xF0\xA0\xAE\xB7");
    }

    void loneSurrogatesAreEncodedAsReplacement()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, expected);
        for (int before = 0; before <= 20; ++before) {
            const QString head = kContext.repeated(2).left(before), tail = kContext;
            QCOMPARE(encoded(u16(head + text + tail)), head.toUtf8() + expected + tail.toUtf8());
        }
    }
};

TEZ_REGISTER_TEST(TestUtf8Codec)
#include "test_utf8_codec.moc"
