#include "platform/data/IsolatedAccessFile.h"

#include "platform/data/AccessReaderMode.h"
#include "platform/data/AccessWire.h"
#include "platform/data/DataError.h"

#include "platform/ProgramFolder.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <thread>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace data {

namespace {

IsolatedAccessFile::CodePageChooser& Chooser()
{
    static IsolatedAccessFile::CodePageChooser chooser;
    return chooser;
}

std::chrono::milliseconds& SilenceLimit()
{
    static std::chrono::milliseconds limit = IsolatedAccessFile::kDefaultSilenceLimit;
    return limit;
}

// What a thread does while it waits for a reader, and that thread.
struct WhileWaiting {
    std::function<void()> hook;
    std::thread::id thread;
};

WhileWaiting& Waiting()
{
    static WhileWaiting waiting;
    return waiting;
}

// One reader process and its two pipes.
class ReaderChild {
public:
    ReaderChild(pid_t pid, int toChild, int fromChild)
        : m_pid(pid), m_toChild(toChild), m_fromChild(fromChild), m_out(toChild), m_in(fromChild)
    {
    }
    ~ReaderChild()
    {
        ::close(m_toChild);
        ::close(m_fromChild);
        // Only a reader not yet waited for is still there to end.
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            waitForEnd();
        }
    }
    ReaderChild(const ReaderChild&) = delete;
    ReaderChild& operator=(const ReaderChild&) = delete;

    bool send(char kind, const QByteArray& body) { return m_out.send(kind, body); }
    bool receive(char& kind, QByteArray& body)
    {
        m_in.setSilenceLimit(SilenceLimit());
        const WhileWaiting& waiting = Waiting();
        m_in.setWhileWaiting(waiting.thread == std::this_thread::get_id() ? waiting.hook : nullptr);
        return m_in.receive(kind, body);
    }

    // How the reader ended, once its output has ended or it has been silent too long (then
    // it is ended here).
    QString howItEnded()
    {
        if (m_pid <= 0)
            return QStringLiteral("it stopped");
        if (m_in.silent()) {
            ::kill(m_pid, SIGKILL);
            waitForEnd();
            return QStringLiteral("it gave no sign of life for %1 s and was ended")
                .arg(std::chrono::duration<double>(SilenceLimit()).count());
        }
        // A reader whose output has ended is ending; one that lingers longer than a silent
        // reader may is ended.
        using Clock = std::chrono::steady_clock;
        const Clock::time_point end = Clock::now() + SilenceLimit();
        int status = 0;
        pid_t r = 0;
        while ((r = ::waitpid(m_pid, &status, WNOHANG)) == 0 || (r < 0 && errno == EINTR)) {
            if (Clock::now() >= end) {
                ::kill(m_pid, SIGKILL);
                waitForEnd();
                return QStringLiteral("it closed its output but did not end, and was ended");
            }
            ::usleep(2000);
        }
        m_pid = -1;
        if (r < 0)
            return QStringLiteral("it stopped");
        if (WIFSIGNALED(status))
            return QStringLiteral("it crashed (signal %1: %2)").arg(WTERMSIG(status)).arg(QString::fromLocal8Bit(strsignal(WTERMSIG(status))));
        return QStringLiteral("it ended (exit code %1)").arg(WEXITSTATUS(status));
    }

private:
    // Collects the ended reader, so that it leaves no zombie behind.
    void waitForEnd()
    {
        while (::waitpid(m_pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        m_pid = -1;
    }

    pid_t m_pid;
    int m_toChild;
    int m_fromChild;
    wire::Writer m_out;
    wire::Reader m_in;
};

QString Stopped(const QString& path, const QString& doing, ReaderChild& child)
{
    return QStringLiteral("The file '%1' cannot be read as an Access database: its reader stopped while %2; %3.")
        .arg(path, doing, child.howItEnded());
}

QString CannotStart(const QString& path, int error)
{
    return QStringLiteral("Could not start the reader of '%1': %2").arg(path, QString::fromLocal8Bit(strerror(error)));
}

// The reader program beside the program's library; without one, this very program (even
// when its file has been replaced or removed since it started), which reads as a reader too.
const QByteArray& ReaderProgram()
{
    static const QByteArray program = [] {
        for (const QString& candidate : ProgramLibraryCandidates(QStringLiteral("tezdesk-access-reader"))) {
            const QFileInfo info(candidate);
            if (info.isFile() && info.isExecutable())
                return QFile::encodeName(info.absoluteFilePath());
        }
        return QByteArray("/proc/self/exe");
    }();
    return program;
}

std::unique_ptr<ReaderChild> Spawn(const QString& path)
{
    // A request to a reader that has crashed fails with EPIPE; it must not end the program.
    // Every child the program starts gets the default back (Qt's processes, the office,
    // the readers below).
    static const bool pipeSignalIgnored = [] {
        std::signal(SIGPIPE, SIG_IGN);
        return true;
    }();
    (void)pipeSignalIgnored;
    int toChild[2];
    int fromChild[2];
    if (::pipe2(toChild, O_CLOEXEC) != 0)
        throw DataError(CannotStart(path, errno));
    if (::pipe2(fromChild, O_CLOEXEC) != 0) {
        const int error = errno;
        ::close(toChild[0]);
        ::close(toChild[1]);
        throw DataError(CannotStart(path, error));
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
    // The reader starts with the default signal actions and none blocked.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigset_t pipeSignal;
    sigemptyset(&none);
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &pipeSignal);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    const QByteArray& reader = ReaderProgram();
    const QByteArray file = QFile::encodeName(path);
    char* argv[] = {const_cast<char*>(reader.constData()), const_cast<char*>(kAccessReaderOption),
                    const_cast<char*>(file.constData()), nullptr};
    pid_t pid = 0;
    const int r = posix_spawn(&pid, reader.constData(), &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ::close(toChild[0]);
    ::close(fromChild[1]);
    if (r != 0) {
        ::close(toChild[1]);
        ::close(fromChild[0]);
        throw DataError(CannotStart(path, r));
    }
    return std::make_unique<ReaderChild>(pid, toChild[1], fromChild[0]);
}

QString MessageOf(const QByteArray& body)
{
    wire::BodyReader r(body);
    return r.takeText();
}

// The answer to a request of kind `expected`; throws DataError when the reader failed or stopped.
QByteArray Expect(ReaderChild& child, char expected, const QString& path, const QString& doing)
{
    char kind = 0;
    QByteArray body;
    if (!child.receive(kind, body))
        throw DataError(Stopped(path, doing, child));
    if (kind == wire::Failed)
        throw DataError(MessageOf(body));
    if (kind != expected)
        throw DataError(QStringLiteral("The reader of '%1' answered out of turn").arg(path));
    return body;
}

wire::OpenedFile ExpectOpened(ReaderChild& child, const QString& path)
{
    const QByteArray body = Expect(child, wire::Opened, path, QStringLiteral("opening it"));
    wire::BodyReader r(body);
    return r.takeOpened();
}

QByteArray CodePageBody(int codePage)
{
    wire::Body body;
    body.putInt(codePage);
    return body.bytes();
}

} // namespace

// The readers of one file: the idle one, kept for the next request, and the code page the
// file's text is read in.
struct IsolatedAccessFile::Pool {
    QString path;
    int codePage = 0; // 0: the header's
    std::mutex idleGuard; // rows may end, and give their reader back, on another thread
    std::unique_ptr<ReaderChild> idle;

    // An idle reader, started (and told the code page) when there is none.
    std::unique_ptr<ReaderChild> take()
    {
        {
            const std::lock_guard<std::mutex> lock(idleGuard);
            if (idle)
                return std::move(idle);
        }
        std::unique_ptr<ReaderChild> child = Spawn(path);
        const wire::OpenedFile opened = ExpectOpened(*child, path);
        if (opened.jet3 && codePage != 0 && codePage != opened.codePage) {
            if (!child->send(wire::CodePage, CodePageBody(codePage)))
                throw DataError(Stopped(path, QStringLiteral("opening it"), *child));
            ExpectOpened(*child, path);
        }
        return child;
    }

    void giveBack(std::unique_ptr<ReaderChild> child)
    {
        const std::lock_guard<std::mutex> lock(idleGuard);
        if (!idle)
            idle = std::move(child);
    }

    // Sends a request and waits for its answer; the reader goes back to the pool unless
    // it stopped.
    QByteArray ask(char kind, const QByteArray& request, char answer, const QString& doing)
    {
        std::unique_ptr<ReaderChild> child = take();
        char replyKind = 0;
        QByteArray reply;
        if (!child->send(kind, request) || !child->receive(replyKind, reply))
            throw DataError(Stopped(path, doing, *child));
        giveBack(std::move(child));
        if (replyKind == wire::Failed)
            throw DataError(MessageOf(reply));
        if (replyKind != answer)
            throw DataError(QStringLiteral("The reader of '%1' answered out of turn").arg(path));
        return reply;
    }
};

namespace {

class ReaderMessages : public IsolatedAccessFile::RowMessages {
public:
    ReaderMessages(std::shared_ptr<IsolatedAccessFile::Pool> pool, std::unique_ptr<ReaderChild> child, QString table)
        : m_pool(std::move(pool)), m_child(std::move(child)), m_table(std::move(table))
    {
    }

    bool next(QByteArray& body) override
    {
        if (!m_child)
            return false;
        char kind = 0;
        if (!m_child->receive(kind, body)) {
            const QString why = Stopped(m_pool->path, QStringLiteral("reading table %1").arg(m_table), *m_child);
            m_child.reset();
            throw DataError(why);
        }
        if (kind == wire::Rows)
            return true;
        m_pool->giveBack(std::move(m_child));
        if (kind == wire::End)
            return false;
        if (kind == wire::Failed)
            throw DataError(MessageOf(body));
        throw DataError(QStringLiteral("The reader of '%1' answered out of turn").arg(m_pool->path));
    }

private:
    std::shared_ptr<IsolatedAccessFile::Pool> m_pool;
    std::unique_ptr<ReaderChild> m_child; // until the last row: a reader left in the middle is ended
    QString m_table;
};

class ReaderCursor : public AccessFile::Cursor {
public:
    explicit ReaderCursor(std::unique_ptr<IsolatedAccessFile::RowMessages> messages) : m_messages(std::move(messages))
    {
    }

    bool next() override
    {
        while (!m_batch || m_batch->atEnd()) {
            m_batch.reset();
            if (!m_messages->next(m_body))
                return false;
            m_batch = std::make_unique<wire::BodyReader>(m_body);
        }
        m_batch->takeRow(m_row);
        return true;
    }

    const QVariantList& row() const override { return m_row; }

private:
    std::unique_ptr<IsolatedAccessFile::RowMessages> m_messages;
    QByteArray m_body;
    std::unique_ptr<wire::BodyReader> m_batch;
    QVariantList m_row;
};

} // namespace

IsolatedAccessFile::IsolatedAccessFile(const QString& path) : m_pool(std::make_shared<Pool>())
{
    m_pool->path = path;
    std::unique_ptr<ReaderChild> child = Spawn(path);
    wire::OpenedFile opened = ExpectOpened(*child, path);
    if (opened.jet3 && Chooser()) {
        const int codePage = Chooser()(opened.textSample, opened.headerCodePage);
        if (codePage != 0 && codePage != opened.codePage) {
            if (!child->send(wire::CodePage, CodePageBody(codePage)))
                throw DataError(Stopped(path, QStringLiteral("opening it"), *child));
            opened = ExpectOpened(*child, path);
        }
    }
    m_pool->codePage = opened.codePage;
    m_tables = opened.tables;
    m_pool->giveBack(std::move(child));
}

IsolatedAccessFile::~IsolatedAccessFile() = default;

const QString& IsolatedAccessFile::path() const
{
    return m_pool->path;
}

QStringList IsolatedAccessFile::userTables() const
{
    return m_tables;
}

QList<Column> IsolatedAccessFile::columns(const QString& table) const
{
    wire::Body request;
    request.putText(table);
    const QByteArray reply = m_pool->ask(wire::Columns, request.bytes(), wire::ColumnList,
                                         QStringLiteral("reading the columns of table %1").arg(table));
    wire::BodyReader r(reply);
    return r.takeColumns();
}

std::unique_ptr<IsolatedAccessFile::RowMessages> IsolatedAccessFile::readMessages(const QString& table,
                                                                                const QStringList& columns) const
{
    wire::Body request;
    request.putText(table);
    request.putTexts(columns);
    std::unique_ptr<ReaderChild> child = m_pool->take();
    if (!child->send(wire::Read, request.bytes()))
        throw DataError(Stopped(m_pool->path, QStringLiteral("reading table %1").arg(table), *child));
    return std::make_unique<ReaderMessages>(m_pool, std::move(child), table);
}

std::unique_ptr<AccessFile::Cursor> IsolatedAccessFile::read(const QString& table, const QStringList& columns) const
{
    return std::make_unique<ReaderCursor>(readMessages(table, columns));
}

void IsolatedAccessFile::setCodePageChooser(CodePageChooser chooser)
{
    Chooser() = std::move(chooser);
}

void IsolatedAccessFile::setSilenceLimit(std::chrono::milliseconds limit)
{
    SilenceLimit() = limit;
}

void IsolatedAccessFile::setWhileWaiting(std::function<void()> hook)
{
    Waiting() = {std::move(hook), std::this_thread::get_id()};
}

} // namespace data
