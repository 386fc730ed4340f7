// What an office conversion left unconverted: each part's run-log line written with the
// run-log switch off, and one quiet error-log record per document naming its output, how many
// of each kind were left and the first of them; nothing recorded when nothing was left.
#include "common/OfficeTestSupport.h"
#include "common/TestMain.h"

#include "office/LeftUnconverted.h"

#include <QTest>

class TestLeftUnconverted : public QObject {
    Q_OBJECT
private slots:
    void eachPartLoggedAndTheDocumentRecordedOnce()
    {
        office_tests::RunLogFile runLog(false);
        office_tests::ErrorLogFile errorLog;
        LeftUnconverted left;
        QStringList lines;
        for (int story = 1; story <= LeftUnconverted::kNamed + 2; ++story) {
            const QString name = QStringLiteral("story %1").arg(story);
            lines << QStringLiteral(" ..Text not converted, ") + name + QStringLiteral(": refused");
            left.Note(QStringLiteral("stories whose text the office does not give"), name, lines.last());
        }
        lines << QStringLiteral(" ..Font not set, story table 1: refused");
        left.Note(QStringLiteral("stories the office does not give the font"), QStringLiteral("table 1"), lines.last());
        QCOMPARE(runLog.lines(), lines);
        QCOMPARE(errorLog.procedures(), QStringList{});
        left.Record(QStringLiteral("ConvertDOC"), QStringLiteral("/out/a.doc"));
        QCOMPARE(errorLog.procedures(), QStringList{QStringLiteral("ConvertDOC")});
        const QString expected = QStringLiteral(
            "/out/a.doc: left unconverted: stories whose text the office does not give: 7 (story 1, story 2, story 3, "
            "story 4, story 5, ...); stories the office does not give the font: 1 (table 1)");
        QVERIFY2(errorLog.records().contains(expected), qPrintable(errorLog.records()));
    }

    void nothingLeftNothingRecorded()
    {
        office_tests::RunLogFile runLog(false);
        office_tests::ErrorLogFile errorLog;
        LeftUnconverted().Record(QStringLiteral("ConvertDOC"), QStringLiteral("/out/a.doc"));
        QCOMPARE(errorLog.procedures(), QStringList{});
        QCOMPARE(runLog.lines(), QStringList{});
    }
};

TEZ_REGISTER_TEST(TestLeftUnconverted)
#include "test_left_unconverted.moc"
