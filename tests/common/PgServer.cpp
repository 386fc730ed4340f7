/*
 * Starts a throwaway PostgreSQL server in a temporary folder for tests and runs commands against
 * it. Every program here goes through RunToEnd, which spawns it with posix_spawnp, collects its
 * output through a pipe and waits against a deadline. start() checks the folder and the installed
 * binaries, writes a password file, runs initdb and then startServer(), which runs pg_ctl start
 * and sets m_running. kill() stops the server in immediate mode, and the destructor calls it only
 * while m_running is set. When running as root, run() hands each command to nobody through
 * runuser.
 */
#include "common/PgServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

// The calling process's environment; RunToEnd copies every entry so the child inherits it, with
// the extra entries appended after.
extern char** environ;

namespace {

const QString kBin = QStringLiteral("/usr/lib/postgresql/15/bin/");

// The texts as the null-ended array of pointers that a new process is given.
std::vector<char*> NullEnded(std::vector<QByteArray>& texts)
{
    // The pointers point into the buffers of texts, so texts must outlive the result and stay
    // unchanged meanwhile.
    std::vector<char*> pointers;
    for (QByteArray& t : texts)
        pointers.push_back(t.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Runs a program (looked up in PATH) to its end with the extra environment entries ("NAME=value"),
// collecting what it writes to its output (and to its errors, with errorsToo); false when it
// cannot start, does not end within ms (it is killed then) or ends with another status than 0.
// It is started with posix_spawn, not by forking this process: ThreadSanitizer cannot follow
// the clone Qt's process class forks with.
bool RunToEnd(const QString& program, const QStringList& args, const QStringList& environment, int ms,
              QString* output, bool errorsToo)
{
    std::vector<QByteArray> words{QFile::encodeName(program)};
    for (const QString& a : args)
        words.push_back(a.toUtf8());
    std::vector<QByteArray> entries;
    for (char** e = environ; *e; ++e)
        entries.emplace_back(*e);
    for (const QString& e : environment)
        entries.push_back(e.toUtf8());
    std::vector<char*> argv = NullEnded(words);
    std::vector<char*> envp = NullEnded(entries);

    int pipeFds[2];
    // O_CLOEXEC keeps both pipe ends out of the child; only the dup2 copies onto its output or
    // errors survive the exec.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    if (errorsToo)
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // On failure spawned holds an error number, and reaped starts true so the wait loop is
    // skipped.
    const int spawned = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    ::fcntl(pipeFds[0], F_SETFL, O_NONBLOCK);
    QByteArray bytes;
    // Takes what the program wrote so far.
    const auto readOutput = [&] {
        char chunk[4096];
        ssize_t got = 0;
        // Reading stops at end of file or at any error but EINTR; on EINTR got is -1, so the max
        // appends zero bytes.
        while ((got = ::read(pipeFds[0], chunk, sizeof chunk)) > 0 || (got < 0 && errno == EINTR))
            bytes.append(chunk, std::max<ssize_t>(got, 0));
    };
    const QDeadlineTimer deadline(ms);
    bool late = false;
    int status = 0;
    bool reaped = spawned != 0;
    // Until the program ends (a server it starts may keep the output open), or the time is up.
    while (!reaped) {
        pollfd readable{pipeFds[0], POLLIN, 0};
        ::poll(&readable, 1, 100);
        readOutput();
        reaped = ::waitpid(pid, &status, WNOHANG) == pid;
        if (!reaped && deadline.hasExpired()) {
            late = true;
            ::kill(pid, SIGKILL);
            // Blocking wait after SIGKILL reaps the child so no zombie is left; it retries when
            // interrupted.
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            reaped = true;
        }
    }
    // Takes what was written between the last poll and the exit.
    readOutput();
    ::close(pipeFds[0]);
    if (spawned != 0)
        return false;
    if (output)
        *output = QString::fromUtf8(bytes);
    // A killed program fails even if its status reads clean; an exit code of 1 returns false, yet
    // output is still filled.
    return !late && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

// QTemporaryDir replaces the XXXXXX with random characters, so each server gets a fresh folder.
PgServer::PgServer() : m_dir(QDir::tempPath() + QStringLiteral("/tezpg.XXXXXX")) {}

PgServer::~PgServer()
{
    if (m_running)
        kill();
}

QString PgServer::server() const
{
    return socketDir() + QStringLiteral(":") + QString::number(port());
}

bool PgServer::run(const QStringList& command, QString* output) const
{
    QStringList args = command;
    QString program = args.takeFirst();
    // initdb and the server refuse to run as root, so the command is rewritten as runuser -u
    // nobody -- program args.
    if (geteuid() == 0) {
        args = QStringList{QStringLiteral("-u"), QStringLiteral("nobody"), QStringLiteral("--"), program} + args;
        program = QStringLiteral("runuser");
    }
    return RunToEnd(program, args, {}, 60000, output, true);
}

bool PgServer::start()
{
    if (!m_dir.isValid()) {
        m_why = QStringLiteral("no temporary folder");
        return false;
    }
    if (!QFile::exists(kBin + QStringLiteral("initdb"))) {
        m_why = QStringLiteral("PostgreSQL 15 is not installed (scripts/install-deps.sh)");
        return false;
    }
    if (geteuid() == 0) {
        // The server's user must own its folder.
        RunToEnd(QStringLiteral("chown"), {QStringLiteral("nobody"), m_dir.path()}, {}, 60000, nullptr, true);
    }
    const QString pwfile = m_dir.filePath(QStringLiteral("pw"));
    {
        QFile f(pwfile);
        f.open(QIODevice::WriteOnly);
        f.write(password().toUtf8() + "\n");
    }
    // ReadOther lets nobody read the file when initdb runs under runuser.
    QFile::setPermissions(pwfile, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    QString out;
    // Every connection must authenticate with scram-sha-256; --no-sync skips waiting for the data
    // files to reach the disk.
    if (!run({kBin + QStringLiteral("initdb"), QStringLiteral("-D"), m_dir.filePath(QStringLiteral("data")),
              QStringLiteral("-U"), user(), QStringLiteral("--pwfile=") + pwfile, QStringLiteral("-A"),
              QStringLiteral("scram-sha-256"), QStringLiteral("-E"), QStringLiteral("UTF8"),
              QStringLiteral("--locale=C.UTF-8"), QStringLiteral("--no-sync")},
             &out)) {
        m_why = QStringLiteral("initdb failed: ") + out;
        return false;
    }
    return startServer();
}

bool PgServer::startServer()
{
    QString out;
    // An empty listen_addresses disables TCP, leaving only the Unix socket in the folder given to
    // -k.
    const QString options = QStringLiteral("-k %1 -p %2 -c listen_addresses='' -c fsync=off").arg(m_dir.path()).arg(port());
    // -w makes pg_ctl return only once the server accepts connections; the server's own messages
    // go to the log file.
    if (!run({kBin + QStringLiteral("pg_ctl"), QStringLiteral("-D"), m_dir.filePath(QStringLiteral("data")),
              QStringLiteral("-o"), options, QStringLiteral("-w"), QStringLiteral("-l"),
              m_dir.filePath(QStringLiteral("log")), QStringLiteral("start")},
             &out)) {
        m_why = QStringLiteral("pg_ctl start failed: ") + out;
        return false;
    }
    m_running = true;
    return true;
}

void PgServer::kill()
{
    // Its result is ignored: m_running is cleared even if the stop fails.
    run({kBin + QStringLiteral("pg_ctl"), QStringLiteral("-D"), m_dir.filePath(QStringLiteral("data")),
         QStringLiteral("-m"), QStringLiteral("immediate"), QStringLiteral("-w"), QStringLiteral("stop")});
    m_running = false;
}

bool PgServer::psql(const QString& database, const QString& sql, QString* output) const
{
    QString out;
    // ON_ERROR_STOP turns a failing statement into a nonzero exit; -X skips the startup file, -A
    // -t -q leave bare rows, and errors are discarded.
    const bool ok = RunToEnd(QStringLiteral("psql"),
                             {QStringLiteral("-h"), socketDir(), QStringLiteral("-p"), QString::number(port()),
                              QStringLiteral("-U"), user(), QStringLiteral("-d"), database, QStringLiteral("-v"),
                              QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-X"), QStringLiteral("-A"),
                              QStringLiteral("-t"), QStringLiteral("-q"), QStringLiteral("-c"), sql},
                             {QStringLiteral("PGPASSWORD=") + password()}, 30000, &out, false);
    if (output)
        *output = out.trimmed();
    return ok;
}
