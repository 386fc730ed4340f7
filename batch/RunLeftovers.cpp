/*
 * Keeps a record file in the program folder of the private folders each run makes, so that a later
 * run can remove the folders of a run that was killed. Each line ties a folder to its run by boot
 * id, process number and start time, and to the folder itself by device and inode.
 * RemoveStaleTemporaries keeps the lines of runs still alive and removes the other folders only if
 * they are still the same directories. A run's destructor drops the lines of the folders it
 * reported removed. Separately, the office lock files beside an input are noted before a row, and
 * new ones are removed after it.
 */
#include "batch/RunLeftovers.h"

#include "core/CheckedFileWrite.h"
#include "core/Err.h"
#include "core/OfficeLeftoverNames.h"
#include "core/RecordFile.h"
#include "platform/FilePlacement.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Lines are read only after this exact header. A record without it yields no lines.
const QByteArray kHeader("tezdesk temporaries 1\n");

// The running process as the record names it: the boot, the process number and its start
// time, so that a number taken again by another process after a reboot or an exit does not
// count as the same run.
QByteArray ProcessRun(const QByteArray& pid)
{
    // If boot_id cannot be read, the boot part is empty and the run is told apart only by process
    // number and start time.
    QByteArray boot;
    QFile bootId(QStringLiteral("/proc/sys/kernel/random/boot_id"));
    if (bootId.open(QIODevice::ReadOnly))
        boot = bootId.readAll().trimmed();
    QFile stat(QStringLiteral("/proc/%1/stat").arg(QString::fromLatin1(pid)));
    if (!stat.open(QIODevice::ReadOnly))
        return QByteArray();
    // The start time is the 20th field after the name (which may hold spaces and ")").
    const QByteArray text = stat.readAll();
    // Searching for the last ")" skips a name such as "a) b", and +2 skips ") ". fields[0] is then
    // the process state, so fields[19] is the start time.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 20)
        return QByteArray();
    // For example "<boot> 1234 98765". An empty result never equals a recorded three-part run.
    return boot + ' ' + pid + ' ' + fields.at(19);
}

const QByteArray& OwnRun()
{
    // Computed once per process and reused for every line this run adds or removes.
    static const QByteArray run = ProcessRun(QByteArray::number(::getpid()));
    return run;
}

// One line of the record: run, device, inode, percent-encoded path.
struct Line {
    QByteArray run;
    unsigned long long device = 0;
    unsigned long long inode = 0;
    QByteArray path;
    QByteArray text;
};

QList<Line> ReadLines(QByteArray& bytes)
{
    const QString why = ReadRecordFile(QFile::encodeName(TemporariesRecordPath()), bytes);
    if (!why.isEmpty())
        throw RuntimeError(errPathFileAccess, why);
    QList<Line> lines;
    // Each line is split at tabs. Any line without exactly four fields is skipped, including the
    // empty piece after the final newline.
    for (const QByteArray& text : bytes.mid(bytes.startsWith(kHeader) ? kHeader.size() : bytes.size()).split('\n')) {
        const QList<QByteArray> fields = text.split('\t');
        if (fields.size() != 4)
            continue;
        // The raw text is kept so that WriteLines writes kept lines back unchanged.
        lines.append({fields[0], fields[1].toULongLong(), fields[2].toULongLong(),
                      QByteArray::fromPercentEncoding(fields[3]), text});
    }
    return lines;
}

void WriteLines(const QList<Line>& lines)
{
    QByteArray bytes = kHeader;
    for (const Line& line : lines)
        bytes += line.text + '\n';
    // The record is always rewritten whole, with mode 0600.
    CheckedFileWrite file(QFile::encodeName(TemporariesRecordPath()), 0600);
    file.write(bytes);
    file.commit();
}

// Whether the run that made a line's folder still runs.
bool Running(const Line& line)
{
    const QList<QByteArray> parts = line.run.split(' ');
    // A dead process gives an empty string, and a number reused by a later process gives a
    // different start time, so either line counts as not running.
    return parts.size() == 3 && ProcessRun(parts[1]) == line.run;
}

// Removes a killed run's folder when it still is the folder recorded and this user's.
void RemoveFolder(const Line& line)
{
    struct stat st {};
    // lstat does not follow a link at the path. The folder must be a directory owned by this
    // effective user, with the recorded device and inode.
    if (::lstat(line.path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() ||
        static_cast<unsigned long long>(st.st_dev) != line.device || static_cast<unsigned long long>(st.st_ino) != line.inode)
        return;
    const qsizetype slash = line.path.lastIndexOf('/');
    const QByteArray parent = slash <= 0 ? QByteArray("/") : line.path.left(slash);
    // The parent is opened and the name is checked again relative to it, so the tree removed is
    // the directory just identified. "/tmp/x" gives parent "/tmp" and name "x"; "/x" gives "/".
    const int folder = ::open(parent.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return;
    struct stat again {};
    const QByteArray name = line.path.mid(slash + 1);
    if (::fstatat(folder, name.constData(), &again, AT_SYMLINK_NOFOLLOW) == 0 && again.st_dev == st.st_dev &&
        again.st_ino == st.st_ino)
        file_placement::removeFolderTree(folder, name.constData());
    ::close(folder);
}

// The office's lock files beside the input.
QStringList LockNames(const QString& input)
{
    QStringList names;
    const QFileInfo info(input);
    for (const QString& lock : OfficeLockNames())
        names << QDir(info.path()).filePath(lock.arg(info.fileName()));
    return names;
}

bool EntryExists(const QString& path)
{
    const QFileInfo info(path);
    // A dangling link counts as present, because exists() follows the link and fails.
    return info.exists() || info.isSymLink();
}

} // namespace

QString TemporariesRecordPath()
{
    return PathJoin(ProgramFolder(), QStringLiteral("Temporaries.lst"));
}

RunTemporaries::~RunTemporaries()
{
    if (m_removed.isEmpty())
        return;
    try {
        QByteArray bytes;
        QList<Line> lines = ReadLines(bytes);
        // Drops only this run's lines for paths it reported removed. Other runs' lines stay.
        lines.removeIf([&](const Line& line) { return line.run == OwnRun() && m_removed.contains(line.path); });
        WriteLines(lines);
    } catch (const RuntimeError&) {
        // The lines stay; they name folders that are gone, which the next run passes over.
    }
}

void RunTemporaries::add(const QByteArray& path, unsigned long long device, unsigned long long inode)
{
    // Percent-encoding keeps "/" but encodes tabs and newlines, so no path can break a line's four
    // fields.
    const QByteArray line = OwnRun() + '\t' + QByteArray::number(device) + '\t' + QByteArray::number(inode) + '\t' +
                            path.toPercentEncoding("/") + '\n';
    const QString why = AppendRecordFile(QFile::encodeName(TemporariesRecordPath()), kHeader, line, false);
    if (!why.isEmpty())
        throw RuntimeError(errPathFileAccess, why);
}

void RunTemporaries::removed(const QByteArray& path)
{
    // m_lock serialises appends to m_removed.
    const std::lock_guard hold(m_lock);
    m_removed.append(path);
}

void RemoveStaleTemporaries()
{
    QByteArray bytes;
    const QList<Line> lines = ReadLines(bytes);
    if (lines.isEmpty())
        return;
    QList<Line> kept;
    for (const Line& line : lines) {
        if (Running(line))
            kept.append(line);
        else
            RemoveFolder(line);
    }
    // The record is rewritten only when at least one line was dropped.
    if (kept.size() != lines.size())
        WriteLines(kept);
}

RowLeftovers LeftoversBefore(const QString& input, bool officeRoute)
{
    RowLeftovers leftovers;
    // Rows not on the office route watch nothing, and RemoveRowLeftovers then returns at once.
    if (!officeRoute)
        return leftovers;
    leftovers.watched = true;
    for (const QString& path : LockNames(input))
        if (EntryExists(path))
            leftovers.before.insert(path);
    return leftovers;
}

void RemoveRowLeftovers(const QString& input, const RowLeftovers& before)
{
    if (!before.watched)
        return;
    for (const QString& path : LockNames(input)) {
        if (before.before.contains(path))
            continue;
        const QByteArray native = QFile::encodeName(path);
        struct stat st {};
        // Only regular files are removed. A link or a folder under a lock name stays.
        if (::lstat(native.constData(), &st) == 0 && S_ISREG(st.st_mode))
            ::unlink(native.constData());
    }
}
