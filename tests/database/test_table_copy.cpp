// The data layer's table copy under the windows: the values of the Access reader's rows come
// back as they were sent; blocks of rows are written in the order they were read whatever
// thread converted them, and a failure stops them where it happened; a value whose conversion
// fails stops the copy naming the table, the column and the row, and leaves no table behind.
#include "AccessFixtures.h"
#include "common/TestMain.h"

#include "platform/data/AccessWire.h"
#include "platform/data/BlockPipeline.h"
#include "platform/data/Connection.h"
#include "platform/data/DataError.h"
#include "platform/data/TableCopy.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <chrono>
#include <climits>
#include <thread>

namespace {

struct NumberedBlock : data::PipelineBlock {
    int number = 0;
    bool marked = false; // by the conversion
};

// A pipeline over count numbered blocks; the conversion marks each block, after waiting a
// little for the odd ones, and throws at block failAt (reading throws after readFails blocks).
struct NumberedBlocks {
    int count = 0;
    int failAt = -1;
    int readFails = -1;
    int threads = 0;
    std::atomic<int> read {0};

    data::BlockPipeline::Convert conversion() const
    {
        return [this](data::PipelineBlock& b) {
            auto& block = static_cast<NumberedBlock&>(b);
            if (block.number % 2)
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            if (block.number == failAt)
                throw data::DataError(QStringLiteral("block %1 failed").arg(block.number));
            block.marked = true;
        };
    }

    std::unique_ptr<data::BlockPipeline> start()
    {
        std::vector<data::BlockPipeline::Convert> forThreads(static_cast<std::size_t>(threads), conversion());
        return std::make_unique<data::BlockPipeline>(
            [this]() -> data::BlockPipeline::BlockPtr {
                const int n = read++;
                if (n == readFails)
                    throw data::DataError(QStringLiteral("reading failed"));
                if (n >= count)
                    return nullptr;
                auto block = std::make_shared<NumberedBlock>();
                block->number = n;
                return block;
            },
            conversion(), forThreads);
    }
};

data::ConnectionParams FileParams(data::Engine engine, const QString& path)
{
    data::ConnectionParams p;
    p.engine = engine;
    p.server = path;
    return p;
}

} // namespace

class TableCopyTest : public QObject {
    Q_OBJECT
private slots:
    void readerValuesComeBackAsSent_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::newRow("null") << QVariant();
        QTest::newRow("false") << QVariant(false);
        QTest::newRow("true") << QVariant(true);
        QTest::newRow("int zero") << QVariant(0);
        QTest::newRow("int -1") << QVariant(-1);
        QTest::newRow("smallest int") << QVariant(INT_MIN);
        QTest::newRow("largest int") << QVariant(INT_MAX);
        QTest::newRow("smallest long") << QVariant(qint64(LLONG_MIN));
        QTest::newRow("largest long") << QVariant(qint64(LLONG_MAX));
        QTest::newRow("long of seven bits") << QVariant(qint64(127));
        QTest::newRow("long of eight bits") << QVariant(qint64(128));
        QTest::newRow("negative zero") << QVariant(-0.0);
        QTest::newRow("large double") << QVariant(1.5e300);
        QTest::newRow("empty text") << QVariant(QString(""));
        QTest::newRow("text") << QVariant(QStringLiteral("软件与鼠标"));
        QTest::newRow("text with a NUL") << QVariant(QStringLiteral("软件") + QChar(0) + QStringLiteral("件"));
        QTest::newRow("text beyond the basic plane") << QVariant(QStringLiteral("𠀀😀"));
        QTest::newRow("empty bytes") << QVariant(QByteArray(""));
        QTest::newRow("bytes") << QVariant(QByteArray("\0\xff\x80", 3));
    }

    void readerValuesComeBackAsSent()
    {
        QFETCH(QVariant, value);
        // Each value alone and between two others in one row.
        const QVariantList row{QVariant(7), value, QVariant(QStringLiteral("後"))};
        data::wire::Body body;
        body.putRow(row);
        body.putRow({value});
        data::wire::BodyReader reader(body.bytes());
        QVariantList back;
        reader.takeRow(back);
        QCOMPARE(back.size(), row.size());
        for (int i = 0; i < row.size(); ++i) {
            QCOMPARE(back[i].isValid(), row[i].isValid());
            if (!row[i].isValid())
                continue;
            QCOMPARE(back[i].typeId(), row[i].typeId());
            QCOMPARE(back[i], row[i]);
        }
        reader.takeRow(back);
        QCOMPARE(back.size(), 1);
        QCOMPARE(back[0], value);
        QVERIFY(reader.atEnd());
    }

    void readerRowCutShortIsRefused()
    {
        data::wire::Body body;
        body.putRow({QVariant(QStringLiteral("软件与鼠标")), QVariant(qint64(1) << 40)});
        for (qsizetype cut = 1; cut < body.bytes().size(); ++cut) {
            const QByteArray part = body.bytes().left(cut);
            data::wire::BodyReader reader(part);
            QVariantList row;
            QVERIFY_THROWS_EXCEPTION(data::DataError, reader.takeRow(row));
        }
    }

    void blocksComeInTheOrderRead_data()
    {
        QTest::addColumn<int>("threads");
        QTest::newRow("converted by the writing thread") << 0;
        QTest::newRow("converting threads") << 4;
    }

    void blocksComeInTheOrderRead()
    {
        QFETCH(int, threads);
        NumberedBlocks source;
        source.count = 300;
        source.threads = threads;
        const auto blocks = source.start();
        int expected = 0;
        while (const auto taken = blocks->take()) {
            const auto& block = static_cast<const NumberedBlock&>(*taken);
            QCOMPARE(block.number, expected++);
            QVERIFY(block.marked);
        }
        QCOMPARE(expected, 300);
        QVERIFY(blocks->threads() <= threads);
    }

    void blocksStopWhereTheyFail_data()
    {
        QTest::addColumn<int>("threads");
        QTest::addColumn<int>("failAt");
        QTest::addColumn<int>("readFails");
        QTest::addColumn<QString>("message");
        QTest::newRow("a conversion fails") << 0 << 37 << -1 << "block 37 failed";
        QTest::newRow("a thread's conversion fails") << 4 << 37 << -1 << "block 37 failed";
        QTest::newRow("the reading fails") << 4 << -1 << 20 << "reading failed";
    }

    void blocksStopWhereTheyFail()
    {
        QFETCH(int, threads);
        QFETCH(int, failAt);
        QFETCH(int, readFails);
        QFETCH(QString, message);
        NumberedBlocks source;
        source.count = 100;
        source.threads = threads;
        source.failAt = failAt;
        source.readFails = readFails;
        const auto blocks = source.start();
        int taken = 0;
        try {
            while (blocks->take())
                ++taken;
            QFAIL("the failure was not passed on");
        } catch (const data::DataError& e) {
            QCOMPARE(e.description(), message);
        }
        QCOMPARE(taken, failAt >= 0 ? failAt : readFails);
    }

    // A table of one block is converted without a thread, and a table of a few blocks starts
    // no more threads than it has blocks after the first, however many it may have (each
    // thread's conversion holds tables of its own). How many of those start depends on how
    // fast the writer takes the blocks, so only the bounds are certain.
    void fewBlocksStartFewThreads_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("mostThreads");
        QTest::newRow("one block") << 1 << 0;
        QTest::newRow("three blocks") << 3 << 2;
    }

    void fewBlocksStartFewThreads()
    {
        QFETCH(int, count);
        QFETCH(int, mostThreads);
        NumberedBlocks source;
        source.count = count;
        source.threads = 7;
        const auto blocks = source.start();
        int taken = 0;
        while (blocks->take())
            ++taken;
        QCOMPARE(taken, count);
        QVERIFY2(blocks->threads() <= mostThreads, qPrintable(QString::number(blocks->threads())));
    }

    void failedConversionStopsTheCopy_data()
    {
        QTest::addColumn<QString>("fixture"); // an Access file; empty: an SQLite source made here
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("failing");
        QTest::newRow("SQLite source") << "" << "客户" << "名称" << "坏";
        QTest::newRow("Access source") << "testUnicodeCompV2003.mdb" << "Table" << "Unicode" << "Мир";
    }

    void failedConversionStopsTheCopy()
    {
        QFETCH(QString, fixture);
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QString, failing);
        QTemporaryDir dir;
        const QString source = dir.filePath(fixture.isEmpty() ? QStringLiteral("in.db") : fixture);
        data::Connection in;
        if (fixture.isEmpty()) {
            in.open(FileParams(data::Engine::Sqlite, source), 5, data::Connection::FileMode::Create);
            in.exec(QStringLiteral("CREATE TABLE \"客户\" (id integer, \"名称\" text)"));
            in.exec(QStringLiteral("INSERT INTO \"客户\" VALUES (1, '软件'), (2, NULL), (3, '坏'), (4, '鼠标')"));
        } else {
            CopyAccessFixture(fixture, source);
            in.open(FileParams(data::Engine::Access, source), 5);
        }
        data::Connection out;
        out.open(FileParams(data::Engine::Sqlite, dir.filePath(QStringLiteral("out.db"))), 5,
                 data::Connection::FileMode::Create);
        // A conversion beside the library's: every text but the failing one gets a mark.
        data::CopyOptions options;
        options.convertTexts = [&](data::TextBatch& texts) {
            data::TextBatch converted;
            for (qsizetype i = 0; i < texts.size(); ++i) {
                if (texts.text(i) == failing)
                    return i;
                converted.append(texts.text(i).toString() + QStringLiteral("!"));
            }
            texts = converted;
            return qsizetype(-1);
        };
        try {
            data::CopyTable(in, table, out, QStringLiteral("output"), options);
            QFAIL("the copy did not fail");
        } catch (const data::DataError& e) {
            const QString why = e.description();
            QVERIFY2(why.contains(table) && why.contains(column) && why.contains(QStringLiteral("row 3")),
                     qPrintable(why));
        }
        QVERIFY(!out.userTables().contains(QStringLiteral("output")));
        // Without the failing value the same connections copy the table.
        failing = QStringLiteral("(none)");
        QCOMPARE(data::CopyTable(in, table, out, QStringLiteral("output"), options), qint64(fixture.isEmpty() ? 4 : 8));
        QSqlQuery q = out.select(QStringLiteral("SELECT count(*) FROM output WHERE \"%1\" LIKE '%!'").arg(column));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), fixture.isEmpty() ? 3 : 8);
    }
};

TEZ_REGISTER_TEST(TableCopyTest)

#include "test_table_copy.moc"
