// Table conversion speed of the data layer: one generated table with three Chinese text
// columns, copied and converted (Simplified to Traditional with vocabulary, through the
// library) SQLite to SQLite and PostgreSQL to PostgreSQL. The PostgreSQL copy is measured in
// the same run beside the server's own tools piping the table into another one
// (psql "\copy ... to stdout" | psql "\copy ... from stdin"), and the ratio of the two rows
// per second is printed. Memory: the peak resident size after each engine, and for PostgreSQL
// the resident size at the start of the copy and the highest seen while it ran.
//   db_copy_bench [rows]      (default 1000000)
#include "BenchLibrary.h"
#include "common/PgServer.h"
#include "platform/data/Connection.h"
#include "platform/data/TableCopy.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <unistd.h>

#include <algorithm>

namespace {

void Fill(data::Connection& c, qint64 rows)
{
    c.exec(QStringLiteral("CREATE TABLE src (id integer, a varchar(40), b varchar(40), c text)"));
    c.beginTransaction();
    QStringList names{"id", "a", "b", "c"};
    const int per = c.dialect().rowsPerInsert(4);
    QSqlQuery q(c.database());
    q.prepare(c.dialect().insertRows(QStringLiteral("src"), names, per));
    for (qint64 r = 0; r < rows; r += per) {
        int k = 0;
        for (int i = 0; i < per; ++i) {
            q.bindValue(k++, r + i);
            q.bindValue(k++, QStringLiteral("软件与鼠标%1").arg(r + i));
            q.bindValue(k++, QStringLiteral("头发和发展"));
            q.bindValue(k++, QStringLiteral("这是一段简体中文的说明文字，用于测试转换速度。"));
        }
        q.exec();
    }
    c.commit();
}

// The resident size now, in KB.
long ResidentKb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

// Rows per second of the data layer's copy.
double Measure(const char* label, data::Connection& in, data::Connection& out, qint64 rows)
{
    // As the database window converts: on the library statement, or on clones of it in threads.
    data::CopyOptions options;
    options.convertTexts = BenchConvert;
    options.threadConversions = [](int count) {
        std::vector<data::TextConversion> conversions;
        for (const int32_t statement : ConversionClones(count))
            conversions.push_back([statement](data::TextBatch& texts) {
                qsizetype failed = -1;
                ConvertUStringsOn(statement, texts, giConvType, giConvOption, &failed);
                return failed;
            });
        return conversions;
    };
    const long startKb = ResidentKb();
    long highestKb = startKb;
    data::SetCopyBatchObserver([&](qint64) { highestKb = std::max(highestKb, ResidentKb()); });
    QElapsedTimer timer;
    timer.start();
    const qint64 written = data::CopyTable(in, QStringLiteral("src"), out, QStringLiteral("dst"), options);
    const double seconds = timer.elapsed() / 1000.0;
    data::SetCopyBatchObserver({});
    std::printf("%-24s %10lld rows  %8.2f s  %10.0f rows/s  peak %ld KB  resident %ld KB at start, at most %ld KB "
                "while copying\n",
                label, static_cast<long long>(written), seconds, written / seconds, PeakKb(), startKb, highestKb);
    if (written != rows)
        std::printf("  (%lld rows expected)\n", static_cast<long long>(rows));
    return written / seconds;
}

// Rows per second of psql "\copy src to stdout" piped into psql "\copy pipe from stdin".
double MeasurePipeline(const PgServer& pg, const QString& database, qint64 rows)
{
    if (!pg.psql(database, QStringLiteral("CREATE TABLE pipe (LIKE src)")))
        return 0;
    const QStringList common{QStringLiteral("-h"), pg.socketDir(), QStringLiteral("-p"), QString::number(pg.port()),
                             QStringLiteral("-U"), PgServer::user(), QStringLiteral("-d"), database,
                             QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"),
                             QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-c")};
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGPASSWORD"), PgServer::password());
    QProcess reader, writer;
    reader.setProcessEnvironment(env);
    writer.setProcessEnvironment(env);
    reader.setStandardOutputProcess(&writer);
    QElapsedTimer timer;
    timer.start();
    reader.start(QStringLiteral("psql"), common + QStringList{QStringLiteral("\\copy src to stdout")});
    writer.start(QStringLiteral("psql"), common + QStringList{QStringLiteral("\\copy pipe from stdin")});
    reader.waitForFinished(-1);
    writer.waitForFinished(-1);
    const double seconds = timer.elapsed() / 1000.0;
    QString count;
    pg.psql(database, QStringLiteral("SELECT count(*) FROM pipe"), &count);
    std::printf("%-24s %10s rows  %8.2f s  %10.0f rows/s\n", "psql \\copy | psql \\copy", qPrintable(count), seconds,
                rows / seconds);
    return count.toLongLong() == rows ? rows / seconds : 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const qint64 rows = argc > 1 ? QString::fromLatin1(argv[1]).toLongLong() : 1000000;
    OpenBenchLibrary();
    {
        QTemporaryDir dir;
        data::ConnectionParams p;
        p.engine = data::Engine::Sqlite;
        p.server = dir.filePath(QStringLiteral("in.db"));
        data::Connection in;
        in.open(p, 5, data::Connection::FileMode::Create);
        Fill(in, rows);
        p.server = dir.filePath(QStringLiteral("out.db"));
        data::Connection out;
        out.open(p, 5, data::Connection::FileMode::Create);
        std::printf("filled SQLite (peak %ld KB)\n", PeakKb());
        Measure("SQLite -> SQLite", in, out, rows);
    }
    PgServer pg;
    if (!pg.start() || !pg.psql(QStringLiteral("postgres"), QStringLiteral("CREATE DATABASE b"))) {
        std::printf("PostgreSQL not started: %s\n", qPrintable(pg.why()));
        return 1;
    }
    data::ConnectionParams p;
    p.engine = data::Engine::PostgreSql;
    p.server = pg.socketDir();
    p.port = pg.port();
    p.database = QStringLiteral("b");
    p.user = PgServer::user();
    p.password = PgServer::password();
    data::Connection in, out;
    in.open(p, 5);
    out.open(p, 5);
    Fill(in, rows);
    std::printf("filled PostgreSQL (peak %ld KB)\n", PeakKb());
    const double ours = Measure("PostgreSQL -> PostgreSQL", in, out, rows);
    const double pipeline = MeasurePipeline(pg, p.database, rows);
    if (pipeline <= 0) {
        std::printf("the psql pipeline failed\n");
        return 1;
    }
    std::printf("PostgreSQL ratio (conversion / psql pipeline): %.2f\n", ours / pipeline);
    return 0;
}
