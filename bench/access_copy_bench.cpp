// Access to SQLite speed against MDBTools' own pipeline, in one run: every table of each
// given Access file is copied into a new SQLite file by the data layer (read in the reader
// process, text converted Simplified to Traditional with vocabulary through the library,
// one prepared insert per table in a transaction), and by `mdb-schema | sqlite3` and
// `mdb-export -I sqlite -b hex | sqlite3` (one transaction per table), the best of five rounds
// each. Prints rows, both times and the pipeline's time over ours (above 1: we are faster).
//   access_copy_bench FILE.mdb [TABLE ...]     (no table: every user table of the file)
#include "BenchLibrary.h"
#include "platform/data/AccessReaderMode.h"
#include "platform/data/Connection.h"
#include "platform/data/TableCopy.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

double CopyWithDataLayer(const QString& file, const QStringList& tables, const QString& output, qint64& rows)
{
    QElapsedTimer timer;
    timer.start();
    data::ConnectionParams p;
    p.engine = data::Engine::Access;
    p.server = file;
    data::Connection in;
    in.open(p, 5);
    p.server = output;
    data::Connection out;
    out.open(p, 5, data::Connection::FileMode::Create);
    data::CopyOptions options;
    options.convertTexts = BenchConvert;
    options.convertNames = BenchConvert;
    rows = 0;
    for (const QString& t : tables)
        rows += data::CopyTable(in, t, out, t, options);
    return timer.elapsed() / 1000.0;
}

// The same tables through the tools' pipeline, by the shell.
double CopyWithPipeline(const QString& file, const QStringList& tables, const QString& output)
{
    QString script = QStringLiteral("set -e; f=\"$1\"; o=\"$2\"; shift 2; mdb-schema \"$f\" sqlite | sqlite3 \"$o\"; "
                                    "for t in \"$@\"; do { echo 'BEGIN;'; mdb-export -I sqlite -b hex \"$f\" \"$t\"; "
                                    "echo 'COMMIT;'; } | sqlite3 \"$o\"; done");
    QProcess sh;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    sh.setProcessEnvironment(env);
    QElapsedTimer timer;
    timer.start();
    sh.start(QStringLiteral("sh"), QStringList{QStringLiteral("-c"), script, QStringLiteral("sh"), file, output} + tables);
    sh.waitForFinished(-1);
    const double seconds = timer.elapsed() / 1000.0;
    if (sh.exitCode() != 0)
        std::fprintf(stderr, "pipeline failed: %s\n", sh.readAllStandardError().constData());
    return seconds;
}

QStringList UserTables(const QString& file)
{
    data::ConnectionParams p;
    p.engine = data::Engine::Access;
    p.server = file;
    data::Connection in;
    in.open(p, 5);
    return in.userTables();
}

} // namespace

int main(int argc, char** argv)
{
    // The data layer reads Access files in readers that are this program.
    if (data::IsAccessReaderCall(argc, argv))
        return data::RunAccessReader(argc, argv);
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: access_copy_bench FILE.mdb [TABLE ...]\n");
        return 2;
    }
    OpenBenchLibrary();
    const QString file = QString::fromLocal8Bit(argv[1]);
    QStringList tables;
    for (int i = 2; i < argc; ++i)
        tables << QString::fromLocal8Bit(argv[i]);
    if (tables.isEmpty())
        tables = UserTables(file);
    qint64 rows = 0;
    // The best of a few rounds each, taken in turns, so that both find the file in the page
    // cache and a busy machine hurts neither more.
    double theirs = 1e9;
    double ours = 1e9;
    for (int round = 0; round < 5; ++round) {
        QTemporaryDir dir;
        theirs = std::min(theirs, CopyWithPipeline(file, tables, dir.filePath(QStringLiteral("pipeline.db"))));
        ours = std::min(ours, CopyWithDataLayer(file, tables, dir.filePath(QStringLiteral("ours.db")), rows));
    }
    std::printf("%s: %lld tables, %lld rows: data layer %.3f s, mdb-export | sqlite3 %.3f s, ratio %.2f\n",
                qPrintable(QFileInfo(file).fileName()), static_cast<long long>(tables.size()),
                static_cast<long long>(rows), ours, theirs, theirs / ours);
    return 0;
}
