// The stretches of a paragraph that a conversion changes: only they are replaced, each
// character keeping its run's formatting where the lengths allow.
#include "common/TestMain.h"

#include "platform/office/ChangedSpans.h"

#include <QTest>

using office::ChangedSpan;
using Spans = QList<ChangedSpan>;
using Starts = QList<qsizetype>;

// Registers the span and start-list types with Qt's meta-type system so that QTest::addColumn and
// QFETCH can carry them as row data.
Q_DECLARE_METATYPE(ChangedSpan)
Q_DECLARE_METATYPE(Starts)

namespace {

// before with the spans applied right to left, as a document would get them.
QString Applied(QString before, const Spans& spans)
{
    // Going from the last span back keeps each earlier span's start valid, because a replace only
    // shifts the text after its own start. This relies on the spans being ordered by start and not
    // overlapping.
    for (qsizetype i = spans.size() - 1; i >= 0; --i)
        before.replace(spans[i].start, spans[i].length, spans[i].text);
    return before;
}

}  // namespace

class TestChangedSpans : public QObject {
    Q_OBJECT
private slots:
    void spans_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<Starts>("runStarts");
        QTest::addColumn<Spans>("spans");
        // Each of these is one character but two UTF-16 units, and the two differ only in their
        // low half. Starts and lengths in the rows count units, so "a" + grin has length 3.
        const QString grin = QStringLiteral("\U00020BB7");  // outside the BMP
        const QString other = QStringLiteral("\U00020BB8");
        QTest::newRow("unchanged") << QStringLiteral("中文") << QStringLiteral("中文") << Starts{} << Spans{};
        QTest::newRow("empty") << QString() << QString() << Starts{} << Spans{};
        // The common start "中文文" is 3 units long and both texts are 4 units long, so the span is
        // {3, 1, "件"}.
        QTest::newRow("one run, one stretch")
            << QStringLiteral("中文文档") << QStringLiteral("中文文件") << Starts{} << Spans{{3, 1, QStringLiteral("件")}};
        QTest::newRow("two stretches around an unchanged character")
            << QStringLiteral("软件和鼠标") << QStringLiteral("軟體和滑鼠") << Starts{}
            << Spans{{0, 2, QStringLiteral("軟體")}, {3, 2, QStringLiteral("滑鼠")}};
        // The run start at 1 falls inside the changed stretch 0..2. Because the lengths are equal,
        // the stretch splits there and each character keeps its own run.
        QTest::newRow("split where a run starts (bold then italic)")
            << QStringLiteral("软件") << QStringLiteral("軟體") << Starts{0, 1}
            << Spans{{0, 1, QStringLiteral("軟")}, {1, 1, QStringLiteral("體")}};
        // Starts 0 and 4 fall on the unchanged "a" and "b", so the stretch 1..3 stays whole.
        QTest::newRow("run start in an unchanged stretch splits nothing")
            << QStringLiteral("a软件b") << QStringLiteral("a軟體b") << Starts{0, 4} << Spans{{1, 2, QStringLiteral("軟體")}};
        // Here 2 units become 3, so the run start at 2 cannot place the characters. The whole
        // stretch goes in one piece from position 1.
        QTest::newRow("longer: one piece from the first change")
            << QStringLiteral("x鼠标y") << QStringLiteral("x滑鼠器y") << Starts{2}
            << Spans{{1, 2, QStringLiteral("滑鼠器")}};
        QTest::newRow("shorter") << QStringLiteral("信息技术") << QStringLiteral("資訊") << Starts{}
                                 << Spans{{0, 4, QStringLiteral("資訊")}};
        // A zero-length span inserts at its start.
        QTest::newRow("inserted only") << QStringLiteral("ab") << QStringLiteral("axb") << Starts{}
                                       << Spans{{1, 0, QStringLiteral("x")}};
        // An empty replacement removes the span's units.
        QTest::newRow("removed only") << QStringLiteral("axb") << QStringLiteral("ab") << Starts{} << Spans{{1, 1, QString()}};
        QTest::newRow("whole text") << QStringLiteral("体") << QStringLiteral("體") << Starts{} << Spans{{0, 1, QStringLiteral("體")}};
        // The first difference is in the low half at 2, but the span starts at the high half at 1
        // and covers both units.
        QTest::newRow("surrogate pair kept whole, same high half")
            << QStringLiteral("a") + grin << QStringLiteral("a") + other << Starts{} << Spans{{1, 2, other}};
        // The common start covers the whole pair, so the first difference is at 2.
        QTest::newRow("surrogate pair kept whole at the end of the common start")
            << grin + QStringLiteral("后") << grin + QStringLiteral("後") << Starts{} << Spans{{2, 1, QStringLiteral("後")}};
        // The span cannot end inside the pair against the 2-unit after, so all 3 units of before
        // are replaced.
        QTest::newRow("pair against a shorter text") << grin + QStringLiteral("x") << other << Starts{}
                                                     << Spans{{0, 3, other}};
        // A damaged text: a lone high half before a pair is a character of its own, and the
        // stretch after it does not end inside the pair.
        const QString lone(QChar(0xDADA));
        // The lone half at 0 becomes "b", the pair at 1..2 is kept, and "x" at 3 becomes "y".
        QTest::newRow("lone high half before a pair") << lone + grin + QStringLiteral("x") << QStringLiteral("b") + grin + QStringLiteral("y")
                                                      << Starts{} << Spans{{0, 1, QStringLiteral("b")}, {3, 1, QStringLiteral("y")}};
    }
    void spans()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(Starts, runStarts);
        QFETCH(Spans, spans);
        const Spans got = office::ChangedSpans(before, after, runStarts);
        QCOMPARE(got, spans);
        // The round trip shows that the spans rebuild the converted text, not just that they match
        // the expected list.
        QCOMPARE(Applied(before, got), after);
    }

    // Stretches of one run become one replacement; a run start between them or a change of
    // length keeps them apart, and the result is always the converted text.
    void joinedWithinRuns_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<Starts>("runStarts");
        QTest::addColumn<Spans>("spans");
        // One run starting at 0 covers everything, so the two stretches and the unchanged "和"
        // between them become one span {0, 5}.
        QTest::newRow("one run: the stretches and what lies between")
            << QStringLiteral("软件和鼠标") << QStringLiteral("軟體和滑鼠") << Starts{0}
            << Spans{{0, 5, QStringLiteral("軟體和滑鼠")}};
        // The run start at 2 lies on the unchanged "和" between the stretches.
        QTest::newRow("a run starting in the unchanged character keeps them apart")
            << QStringLiteral("软件和鼠标") << QStringLiteral("軟體和滑鼠") << Starts{0, 2}
            << Spans{{0, 2, QStringLiteral("軟體")}, {3, 2, QStringLiteral("滑鼠")}};
        // The run start at 3 is where the second stretch begins.
        QTest::newRow("a run starting with the second stretch keeps them apart")
            << QStringLiteral("软件和鼠标") << QStringLiteral("軟體和滑鼠") << Starts{3}
            << Spans{{0, 2, QStringLiteral("軟體")}, {3, 2, QStringLiteral("滑鼠")}};
        QTest::newRow("runs split inside a word stay split")
            << QStringLiteral("软件") << QStringLiteral("軟體") << Starts{0, 1}
            << Spans{{0, 1, QStringLiteral("軟")}, {1, 1, QStringLiteral("體")}};
        // With no run starts the stretches are still joined, "b" at 3 included, while the
        // unchanged "a" and "c" at the ends stay out: {1, 5}.
        QTest::newRow("unchanged ends stay out")
            << QStringLiteral("a这个b软件c") << QStringLiteral("a這個b軟體c") << Starts{}
            << Spans{{1, 5, QStringLiteral("這個b軟體")}};
    }
    void joinedWithinRuns()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(Starts, runStarts);
        QFETCH(Spans, spans);
        // The same run starts go both to the splitting step and to the joining step that follows
        // it.
        const Spans got = office::JoinedWithinRuns(before, office::ChangedSpans(before, after, runStarts), runStarts);
        QCOMPARE(got, spans);
        QCOMPARE(Applied(before, got), after);
    }

    // Objects and paragraph breaks keep the stretches apart: no span reaches across one, the
    // runs count within each stretch, and a conversion that dropped or changed one gives no
    // spans at all.
    void spansBetweenSeparators_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<Starts>("runStarts");
        QTest::addColumn<bool>("kept");
        QTest::addColumn<Spans>("spans");
        // U+FFFC is the object replacement character; it and "\n" are the separators passed in
        // below.
        const QChar field(0xFFFC);
        QTest::newRow("around a field") << QStringLiteral("软件") + field + QStringLiteral("鼠标")
                                        << QStringLiteral("軟體") + field + QStringLiteral("滑鼠") << Starts{0, 3} << true
                                        << Spans{{0, 2, QStringLiteral("軟體")}, {3, 2, QStringLiteral("滑鼠")}};
        // Spans are indexed in before: "盘" is at 4, after "网络" (0..1), the break (2) and the
        // unchanged "硬" (3).
        QTest::newRow("longer across a paragraph break")
            << QStringLiteral("网络\n硬盘") << QStringLiteral("網際網路\n硬碟") << Starts{0, 3} << true
            << Spans{{0, 2, QStringLiteral("網際網路")}, {4, 1, QStringLiteral("碟")}};
        // The after text has no field at all, so the call returns false and gives no spans.
        QTest::newRow("a field dropped") << QStringLiteral("软") + field + QStringLiteral("件") << QStringLiteral("軟體")
                                         << Starts{} << false << Spans{};
        // The count of separators matches, but the kind at 1 changed, so the call still returns
        // false.
        QTest::newRow("a break became a field") << QStringLiteral("a\nb") << QStringLiteral("a") + field + QStringLiteral("b")
                                                << Starts{} << false << Spans{};
    }
    void spansBetweenSeparators()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(Starts, runStarts);
        QFETCH(bool, kept);
        QFETCH(Spans, spans);
        Spans got;
        // The return value says whether the separators survived the conversion; the spans are
        // written into got.
        QCOMPARE(office::SpansBetweenSeparators(before, after, runStarts, QStringLiteral("\uFFFC\n"), got), kept);
        QCOMPARE(got, spans);
        // No spans come back when the separators did not survive, so there is nothing to apply.
        if (kept)
            QCOMPARE(Applied(before, got), after);
    }

    void spansOfOtherLengthsAreNotJoined()
    {
        // The first span turns 1 unit into 2. The "y" at 1 lies between the two spans, and with
        // the lengths differing they stay apart.
        const Spans spans{{0, 1, QStringLiteral("ab")}, {2, 1, QStringLiteral("c")}};
        // Called without run starts, the spans come back unchanged.
        QCOMPARE(office::JoinedWithinRuns(QStringLiteral("xyz"), spans), spans);
    }
};

TEZ_REGISTER_TEST(TestChangedSpans)
#include "test_changed_spans.moc"
