// The program's database runs against the databases' own dump-and-load pipes, both as whole
// processes, in one run: each round runs the pipe and the program once each, in turns (the
// order swapped every round, after one round that is not counted), so that a busy machine
// weighs on both alike. Prints for each side the median wall time of the rounds, its CPU time
// (user and system, of the process and every process it waited for) and its peak resident
// memory (the largest of those processes), then the ratio of the medians and the spread of
// the rounds' own ratios.
//
//   db_speed access [-r ROUNDS] FILE...
//     Every table of each Access file into a fresh SQLite file: the program (tezdesk_db_run,
//     text converted Simplified to Traditional with vocabulary) against
//     mdb-schema | sqlite3, then for each table { BEGIN; mdb-export -I sqlite; COMMIT; } | sqlite3.
//     Ratio: the program's time over the pipe's (below 1: the program is faster).
//
//   db_speed postgresql [-r ROUNDS] ROWS distinct|repeated
//     A table of ROWS rows (an integer and three Chinese text columns: in every row different
//     texts, or the same three texts in every row) on a private server: the program's run
//     into a table beside it against psql -c "\copy src to stdout" | psql -c "\copy dst from stdin"
//     (into another database of the same server). Ratio: the program's rows per second over
//     the pipe's (above 1: the program is faster).
#include "common/PgServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

struct Measure {
    double seconds = 0;
    double cpu = 0;
    double run = -1; // the program's own account of its run (from the Run command to its end)
    long peakKb = 0;
    bool ok = false;
};

// Runs the command to its end as a process of its own, with the environment's additions;
// what it writes is shown only when it fails.
Measure RunProcess(const QStringList& command, const QStringList& environment)
{
    static QTemporaryDir logs;
    const QByteArray log = QFile::encodeName(logs.filePath(QStringLiteral("stderr")));
    std::vector<QByteArray> args, env;
    for (const QString& a : command)
        args.push_back(a.toLocal8Bit());
    QStringList all = QProcessEnvironment::systemEnvironment().toStringList();
    for (const QString& e : environment) {
        const QString key = e.section(QLatin1Char('='), 0, 0) + QLatin1Char('=');
        all.erase(std::remove_if(all.begin(), all.end(), [&](const QString& s) { return s.startsWith(key); }),
                  all.end());
        all << e;
    }
    for (const QString& e : all)
        env.push_back(e.toLocal8Bit());
    std::vector<char*> argv, envp;
    for (QByteArray& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (QByteArray& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    Measure m;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int r = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (r != 0) {
        std::fprintf(stderr, "cannot start %s\n", argv[0]);
        return m;
    }
    int status = 0;
    rusage usage {};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    m.cpu = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6;
    m.peakKb = usage.ru_maxrss;
    m.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    QFile f(QFile::decodeName(log));
    f.open(QIODevice::ReadOnly);
    const QByteArray written = f.readAll();
    if (!m.ok)
        std::fprintf(stderr, "failed: %s\n%s\n", qPrintable(command.join(QLatin1Char(' '))), written.constData());
    // tezdesk_db_run says "..., run 1.234 s".
    const qsizetype run = written.lastIndexOf(", run ");
    if (run >= 0)
        m.run = written.mid(run + 6).split(' ').value(0).toDouble();
    return m;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n == 0 ? 0 : (n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2);
}

struct Side {
    Side(const char* n, std::function<Measure()> r) : name(n), run(std::move(r)) {}
    const char* name;
    std::function<Measure()> run;
    std::vector<double> seconds, cpu, runs;
    long peakKb = 0;
};

// Runs the rounds, the two sides in turns; false when a run failed.
bool RunRounds(int rounds, Side& program, Side& pipe, const std::function<void()>& beforeEach)
{
    for (int round = 0; round <= rounds; ++round) {
        Side* order[2] = {&program, &pipe};
        if (round % 2)
            std::swap(order[0], order[1]);
        for (Side* side : order) {
            if (beforeEach)
                beforeEach();
            const Measure m = side->run();
            if (!m.ok)
                return false;
            // The first round fills the page cache and the program folder: not counted.
            if (round == 0)
                continue;
            side->seconds.push_back(m.seconds);
            side->cpu.push_back(m.cpu);
            if (m.run >= 0)
                side->runs.push_back(m.run);
            side->peakKb = std::max(side->peakKb, m.peakKb);
        }
    }
    return true;
}

void PrintSide(const Side& s, double work, const char* unit)
{
    const double median = Median(s.seconds);
    std::printf("  %-28s median %7.3f s (%.3f to %.3f)", s.name, median,
                *std::min_element(s.seconds.begin(), s.seconds.end()),
                *std::max_element(s.seconds.begin(), s.seconds.end()));
    if (work > 0)
        std::printf(", %9.0f %s", work / median, unit);
    std::printf(", CPU %6.3f s, peak %6.1f MB\n", Median(s.cpu), s.peakKb / 1024.0);
    if (!s.runs.empty())
        std::printf("  %-28s median %7.3f s of it the run itself (from the Run command to its end)\n", "",
                    Median(s.runs));
}

// The rounds' own ratios of the program's time to the pipe's.
std::vector<double> RoundRatios(const Side& program, const Side& pipe)
{
    std::vector<double> r;
    for (std::size_t i = 0; i < program.seconds.size(); ++i)
        r.push_back(program.seconds[i] / pipe.seconds[i]);
    return r;
}

// The program's command: tezdesk_db_run beside this program, after the words of DB_SPEED_WRAP
// when it is set (for instance "perf record -g -o program.perf --" to see where its time goes).
QStringList ProgramCommand(const QStringList& arguments)
{
    QStringList command = qEnvironmentVariable("DB_SPEED_WRAP").split(QLatin1Char(' '), Qt::SkipEmptyParts);
    command << QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("tezdesk_db_run"));
    return command + arguments;
}

// The environment both sides run in: UTF-8 text, no display, the program's own folder.
QStringList CommonEnvironment(const QString& home)
{
    return {QStringLiteral("LC_ALL=C.UTF-8"), QStringLiteral("QT_QPA_PLATFORM=offscreen"),
            QStringLiteral("TEZDESK_HOME=") + home, QStringLiteral("PGCLIENTENCODING=UTF8")};
}

int RunAccess(int rounds, const QStringList& files)
{
    QTemporaryDir home;
    const QStringList env = CommonEnvironment(home.path());
    static const char* const pipeScript =
        "set -e; f=\"$1\"; o=\"$2\"; mdb-schema --no-indexes --no-relations \"$f\" sqlite | sqlite3 \"$o\"; "
        "mdb-tables -1 \"$f\" | while IFS= read -r t; do "
        "{ echo 'BEGIN;'; mdb-export -I sqlite -b hex \"$f\" \"$t\"; echo 'COMMIT;'; } | sqlite3 \"$o\"; done";
    std::printf("Access to SQLite, whole processes, median of %d rounds each, in turns\n", rounds);
    for (const QString& file : files) {
        QTemporaryDir work;
        const QString pipeOut = work.filePath(QStringLiteral("pipe.db"));
        const QString programOut = work.filePath(QStringLiteral("program.db"));
        Side program{"program (tezdesk_db_run)", [&] {
                         return RunProcess(ProgramCommand({QStringLiteral("access"), file, programOut}), env);
                     }};
        Side pipe{"mdb-export | sqlite3", [&] {
                      return RunProcess({QStringLiteral("sh"), QStringLiteral("-c"), QString::fromLatin1(pipeScript),
                                         QStringLiteral("sh"), file, pipeOut},
                                        env);
                  }};
        const bool ok = RunRounds(rounds, program, pipe, [&] {
            QFile::remove(pipeOut);
            QFile::remove(programOut);
        });
        std::printf("%s\n", qPrintable(QFileInfo(file).fileName()));
        if (!ok) {
            std::printf("  a run failed\n");
            return 1;
        }
        PrintSide(program, 0, "");
        PrintSide(pipe, 0, "");
        const std::vector<double> ratios = RoundRatios(program, pipe);
        std::printf("  time ratio program/pipe: %.2f (rounds %.2f to %.2f)\n", Median(program.seconds) / Median(pipe.seconds),
                    *std::min_element(ratios.begin(), ratios.end()), *std::max_element(ratios.begin(), ratios.end()));
    }
    return 0;
}

// The source table: ROWS rows of an integer and three texts of common Simplified words.
QString FillStatement(qint64 rows, bool distinct)
{
    const QString words = QStringLiteral(
        "ARRAY['软件','鼠标','头发','发展','网络','信息','数据库','程序','计算机','服务器','打印机','内存','硬盘',"
        "'显示器','键盘','文件','系统','用户','简体','中文','说明','文字','测试','转换','速度','里面','干净','后来',"
        "'面条','出发','公司','银行','学校','医院','电话','邮件','地址','城市','国家','历史','经济','文化','音乐',"
        "'电影','图书馆','博物馆','飞机','火车','汽车','自行车','天气','温度','颜色','声音','问题','答案']");
    if (!distinct)
        return QStringLiteral("INSERT INTO src SELECT i, '软件与鼠标' || i, '头发和发展', "
                              "'这是一段简体中文的说明文字，用于测试转换速度。' FROM generate_series(1, %1) i")
            .arg(rows);
    // Every row its own texts: words picked by the row's number, and the number itself.
    const QString w = QStringLiteral("w[1 + (i * %1) % array_length(w, 1)]");
    return QStringLiteral("INSERT INTO src SELECT i, %2 || %3 || i, %4 || '和' || %5 || %6 || i, "
                          "%7 || '的' || %8 || '，' || %9 || %10 || '与' || %11 || '。第' || i || '条' "
                          "FROM generate_series(1, %1) i, (SELECT %12 AS w) words")
        .arg(rows)
        .arg(w.arg(3), w.arg(13), w.arg(31), w.arg(37), w.arg(41), w.arg(53), w.arg(59), w.arg(61), w.arg(67),
             w.arg(71))
        .arg(words);
}

int RunPostgreSql(int rounds, qint64 rows, bool distinct)
{
    PgServer pg;
    if (!pg.start() || !pg.psql(QStringLiteral("postgres"), QStringLiteral("CREATE DATABASE b"))
        || !pg.psql(QStringLiteral("postgres"), QStringLiteral("CREATE DATABASE pipe"))) {
        std::printf("PostgreSQL not started: %s\n", qPrintable(pg.why()));
        return 1;
    }
    const QString create = QStringLiteral("CREATE TABLE %1 (id integer, a varchar(40), b varchar(40), c text)");
    if (!pg.psql(QStringLiteral("b"), create.arg(QStringLiteral("src"))) || !pg.psql(QStringLiteral("b"), FillStatement(rows, distinct))
        || !pg.psql(QStringLiteral("b"), QStringLiteral("VACUUM ANALYZE src"))) {
        std::printf("the source table could not be made\n");
        return 1;
    }
    QString count;
    pg.psql(QStringLiteral("b"), QStringLiteral("SELECT count(*), count(DISTINCT c) FROM src"), &count);
    QTemporaryDir home;
    QStringList env = CommonEnvironment(home.path());
    env << QStringLiteral("PGPASSWORD=") + PgServer::password();
    const QString connection = QStringLiteral("-h '%1' -p %2 -U %3 -X -q -v ON_ERROR_STOP=1")
                                   .arg(pg.socketDir())
                                   .arg(pg.port())
                                   .arg(PgServer::user());
    const QString pipeScript = QStringLiteral("psql %1 -d b -c '\\copy src to stdout' | psql %1 -d pipe -c '\\copy dst "
                                              "from stdin'")
                                   .arg(connection);
    Side program{"program (tezdesk_db_run)", [&] {
                     return RunProcess(ProgramCommand({QStringLiteral("postgresql"), pg.socketDir(),
                                                       QString::number(pg.port()), QStringLiteral("b"),
                                                       PgServer::user(), PgServer::password()}),
                                       env);
                 }};
    Side pipe{"psql \\copy | psql \\copy", [&] {
                  return RunProcess({QStringLiteral("sh"), QStringLiteral("-c"), QStringLiteral("set -e; ") + pipeScript}, env);
              }};
    // Each run writes into a table that is not there yet.
    const bool ok = RunRounds(rounds, program, pipe, [&] {
        pg.psql(QStringLiteral("b"), QStringLiteral("DROP TABLE IF EXISTS \"S2Tsrc\""));
        pg.psql(QStringLiteral("pipe"), QStringLiteral("DROP TABLE IF EXISTS dst; ") + create.arg(QStringLiteral("dst")));
    });
    std::printf("PostgreSQL to PostgreSQL, %s texts, rows and distinct texts: %s; whole processes, median of %d rounds "
                "each, in turns\n",
                distinct ? "distinct" : "repeated", qPrintable(count.simplified()), rounds);
    if (!ok) {
        std::printf("  a run failed\n");
        return 1;
    }
    PrintSide(program, static_cast<double>(rows), "rows/s");
    PrintSide(pipe, static_cast<double>(rows), "rows/s");
    // Rows per second: the inverse of the time ratio.
    const std::vector<double> ratios = RoundRatios(program, pipe);
    std::printf("  rows per second ratio program/pipe: %.2f (rounds %.2f to %.2f)\n",
                Median(pipe.seconds) / Median(program.seconds), 1 / *std::max_element(ratios.begin(), ratios.end()),
                1 / *std::min_element(ratios.begin(), ratios.end()));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    int rounds = 7;
    const int r = args.indexOf(QStringLiteral("-r"));
    if (r >= 0 && r + 1 < args.size()) {
        rounds = std::max(1, args[r + 1].toInt());
        args.remove(r, 2);
    }
    if (args.size() >= 2 && args[0] == QLatin1String("access")) {
        QStringList files;
        for (const QString& f : args.mid(1))
            files << QFileInfo(f).absoluteFilePath();
        return RunAccess(rounds, files);
    }
    if (args.size() == 3 && args[0] == QLatin1String("postgresql")
        && (args[2] == QLatin1String("distinct") || args[2] == QLatin1String("repeated")))
        return RunPostgreSql(rounds, args[1].toLongLong(), args[2] == QLatin1String("distinct"));
    std::fprintf(stderr, "usage: db_speed access [-r ROUNDS] FILE...\n"
                         "       db_speed postgresql [-r ROUNDS] ROWS distinct|repeated\n");
    return 2;
}
