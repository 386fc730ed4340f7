#include "core/OutputRecord.h"

#include "core/CheckedFileWrite.h"
#include "core/Err.h"
#include "core/FileIdentity.h"
#include "core/Log.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray kHeader("tezdesk outputs 1\n");
const QString kRecordName = QStringLiteral("Outputs.lst");
// Records waiting in memory beyond this many bytes go to the file at once.
constexpr qsizetype kPendingLimit = 64 * 1024;
// A file with this many more lines than entries (rows written again and again) is written
// anew, without the lines that no longer count.
constexpr qsizetype kSpareLines = 1000;

struct Written {
    unsigned long long device = 0;
    unsigned long long inode = 0;
    long long size = 0;
    long long mtimeNs = 0;
    bool operator==(const Written&) const = default;
};

Written WrittenOf(const struct stat& st)
{
    return {static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino),
            static_cast<long long>(st.st_size),
            static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec};
}

// The place a path names: its folder as the system resolves it (links, "." and ".."
// followed), then its last name; a folder that does not resolve leaves the path as it is.
QByteArray PlaceOf(const QByteArray& path)
{
    QByteArray absolute = path.startsWith('/') ? path : QFile::encodeName(QDir::currentPath()) + '/' + path;
    while (absolute.size() > 1 && absolute.endsWith('/'))
        absolute.chop(1);
    const qsizetype slash = absolute.lastIndexOf('/');
    const QByteArray folder = slash <= 0 ? QByteArray("/") : absolute.left(slash);
    char* resolved = ::realpath(folder.constData(), nullptr);
    if (!resolved)
        return absolute;
    QByteArray place(resolved);
    std::free(resolved);
    if (!place.endsWith('/'))
        place += '/';
    return place + absolute.mid(slash + 1);
}

QByteArray KeyOf(const QByteArray& inputPlace, const QByteArray& outputPlace)
{
    return inputPlace + '\0' + outputPlace;
}

bool GoesUp(const QByteArray& path)
{
    const QList<QByteArray> parts = path.split('/');
    return std::any_of(parts.begin(), parts.end(), [](const QByteArray& part) { return part == ".."; });
}

QByteArray RecordLine(const QByteArray& inputPlace, const QByteArray& outputPlace, const Written& w)
{
    return QByteArray::number(w.device) + ' ' + QByteArray::number(w.inode) + ' ' + QByteArray::number(w.size) + ' ' +
           QByteArray::number(w.mtimeNs) + '\t' + inputPlace.toPercentEncoding("/") + '\t' +
           outputPlace.toPercentEncoding("/") + '\n';
}

void LogRecordFailure(const QString& what)
{
    Err().Set(errPathFileAccess, what);
    ErrorLogQuiet(QStringLiteral("NoteOutputWritten"));
    Err().Clear();
}

// The record as the program holds it: the file's entries (the last line of a row wins) and
// the lines not written to it yet.
class Record {
public:
    static Record& instance()
    {
        static Record record;
        return record;
    }

    std::mutex lock;
    int scopes = 0;

    // Reads the file when it is not the one read last, or changed since (by another process
    // of the program, or by hand).
    void load()
    {
        const QByteArray path = QFile::encodeName(OutputRecordPath());
        const FileState state = FileStateOf(path);
        if (path == m_path && (state == m_state || (!state.valid && !m_state.valid)))
            return;
        if (path != m_path && !m_pending.isEmpty())
            flush(); // what waits belongs to the folder it was written for
        m_path = path;
        m_entries.clear();
        m_lines = 0;
        QByteArray bytes;
        if (const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW); fd >= 0) {
            char buffer[65536];
            ssize_t n = 0;
            while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
                bytes.append(buffer, n);
            ::close(fd);
        }
        m_state = FileStateOf(path);
        // A file that is no record is written anew from what is kept in memory.
        const bool record = bytes.startsWith(kHeader);
        const QByteArray lines = (record ? bytes.mid(kHeader.size()) : QByteArray()) + m_pending;
        // The lines not written yet count after the file's.
        for (const QByteArray& line : lines.split('\n')) {
            if (line.isEmpty())
                continue;
            ++m_lines;
            takeLine(line);
        }
        m_stale = (!bytes.isEmpty() && !record) || m_lines > 2 * m_entries.size() + kSpareLines;
    }

    const Written* find(const QByteArray& key) const
    {
        const auto it = m_entries.constFind(key);
        return it == m_entries.constEnd() ? nullptr : &it.value();
    }

    void note(const QByteArray& inputPlace, const QByteArray& outputPlace, const Written& written)
    {
        m_entries.insert(KeyOf(inputPlace, outputPlace), written);
        m_pending += RecordLine(inputPlace, outputPlace, written);
        ++m_lines;
        m_stale = m_stale || m_lines > 2 * m_entries.size() + kSpareLines;
        if (scopes == 0 || m_pending.size() > kPendingLimit)
            flush();
    }

    // Writes what waits: appended to the file, or the whole record anew when the file holds
    // many lines that no longer count (or is no record).
    void flush()
    {
        if (m_pending.isEmpty() && !m_stale)
            return;
        const bool written = m_stale ? rewrite() : append();
        if (!written)
            LogRecordFailure(QStringLiteral("The record of the outputs written cannot be saved: %1 (%2)")
                                 .arg(ShownPath(m_path), QString::fromLocal8Bit(std::strerror(errno))));
        m_pending.clear();
        m_state = FileStateOf(m_path);
    }

private:
    void takeLine(const QByteArray& line)
    {
        const QList<QByteArray> fields = line.split('\t');
        const QList<QByteArray> numbers = fields.value(0).split(' ');
        if (fields.size() != 3 || numbers.size() != 4)
            return;
        bool ok[4] = {};
        const Written written{numbers[0].toULongLong(&ok[0]), numbers[1].toULongLong(&ok[1]),
                              numbers[2].toLongLong(&ok[2]), numbers[3].toLongLong(&ok[3])};
        if (std::find(std::begin(ok), std::end(ok), false) != std::end(ok))
            return;
        m_entries.insert(KeyOf(QByteArray::fromPercentEncoding(fields[1]), QByteArray::fromPercentEncoding(fields[2])),
                         written);
    }

    bool append()
    {
        const int fd = ::open(m_path.constData(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0)
            return false;
        // A new file starts with the header; a line cut short (the program stopped while it
        // wrote) is ended, so that it costs only itself.
        struct stat st {};
        char last = '\n';
        if (::fstat(fd, &st) == 0 && st.st_size > 0 && ::pread(fd, &last, 1, st.st_size - 1) != 1)
            last = '\n';
        const QByteArray bytes = st.st_size == 0 ? kHeader + m_pending : last == '\n' ? m_pending : '\n' + m_pending;
        bool good = true;
        for (qsizetype done = 0; good && done < bytes.size();) {
            const ssize_t n = ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
            good = n > 0 || (n < 0 && errno == EINTR);
            done += std::max<ssize_t>(n, 0);
        }
        const int error = errno;
        ::close(fd);
        errno = error;
        return good;
    }

    // The entries whose file still stands as it was written, the whole file at once.
    bool rewrite()
    {
        QByteArray bytes = kHeader;
        qsizetype kept = 0;
        for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it) {
            const qsizetype zero = it.key().indexOf('\0');
            const QByteArray input = it.key().left(zero);
            const QByteArray output = it.key().mid(zero + 1);
            struct stat st {};
            if (::lstat(output.constData(), &st) != 0 || !S_ISREG(st.st_mode) || !(WrittenOf(st) == it.value()))
                continue;
            bytes += RecordLine(input, output, it.value());
            ++kept;
        }
        try {
            CheckedFileWrite file(m_path, 0600);
            file.write(bytes);
            file.commit();
        } catch (const RuntimeError&) {
            return false;
        }
        m_lines = kept;
        m_stale = false;
        return true;
    }

    QByteArray m_path;
    FileState m_state;
    QHash<QByteArray, Written> m_entries;
    QByteArray m_pending;
    qsizetype m_lines = 0;
    bool m_stale = false;
};

} // namespace

QString OutputRecordPath()
{
    return PathJoin(ProgramFolder(), kRecordName);
}

QString OutputReplaceRefusal(const QByteArray& input, const QByteArray& output)
{
    const QString shown = ShownPath(output);
    if (GoesUp(output))
        return QStringLiteral("%1 is not written: its path goes up a folder (\"..\")").arg(shown);
    const QByteArray outputPlace = PlaceOf(output);
    if (outputPlace == PlaceOf(QFile::encodeName(OutputRecordPath())))
        return QStringLiteral("%1 is not written: it is the program's record of the outputs it wrote").arg(shown);
    struct stat st {};
    if (::lstat(output.constData(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return QString();
        return QStringLiteral("%1 is not written: it cannot be looked at (%2)")
            .arg(shown, QString::fromLocal8Bit(std::strerror(errno)));
    }
    const QString notReplaced = QStringLiteral("%1 is not replaced: %2; move it away or choose another output");
    if (S_ISLNK(st.st_mode))
        return notReplaced.arg(shown, QStringLiteral("a symbolic link stands there"));
    if (S_ISDIR(st.st_mode))
        return notReplaced.arg(shown, QStringLiteral("a folder stands there"));
    if (!S_ISREG(st.st_mode))
        return notReplaced.arg(shown, QStringLiteral("it is no regular file"));
    Record& record = Record::instance();
    const std::lock_guard hold(record.lock);
    record.load();
    const Written* written = record.find(KeyOf(PlaceOf(input), outputPlace));
    if (!written)
        return notReplaced.arg(shown, QStringLiteral("it was there before and this row did not write it"));
    if (!(*written == WrittenOf(st)))
        return notReplaced.arg(shown, QStringLiteral("it was changed after this row wrote it"));
    return QString();
}

QString OutputReplaceRefusal(const QString& input, const QString& output)
{
    return OutputReplaceRefusal(QFile::encodeName(input), QFile::encodeName(output));
}

void NoteOutputWritten(const QByteArray& input, const QByteArray& output)
{
    struct stat st {};
    if (::lstat(output.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return;
    Record& record = Record::instance();
    const std::lock_guard hold(record.lock);
    record.load();
    record.note(PlaceOf(input), PlaceOf(output), WrittenOf(st));
}

void NoteOutputWritten(const QString& input, const QString& output)
{
    NoteOutputWritten(QFile::encodeName(input), QFile::encodeName(output));
}

OutputRecordScope::OutputRecordScope()
{
    Record& record = Record::instance();
    const std::lock_guard hold(record.lock);
    ++record.scopes;
}

OutputRecordScope::~OutputRecordScope()
{
    Record& record = Record::instance();
    const std::lock_guard hold(record.lock);
    if (--record.scopes == 0)
        record.flush();
}
