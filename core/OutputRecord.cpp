/*
 * Keeps a record file in the program folder of the outputs the program wrote, so that an existing
 * output is replaced only when it is a file a row itself wrote. Each line holds a written file's
 * mark (device, inode, size, modification time) with the input and output places. Record loads the
 * file under a mutex and keeps up to kMarksPerRow marks per input/output pair, appending lines or
 * rewriting the file. OutputReplaceRefusal and CheckOutputAt test an output against the record
 * before writing; RecordOutputs and NoteOutputWritten add lines after. Each check and each
 * addition reloads the record first when the file changed on disk.
 */
#include "core/OutputRecord.h"

#include "core/CheckedFileWrite.h"
#include "core/Err.h"
#include "core/FileIdentity.h"
#include "core/Log.h"
#include "core/RecordFile.h"
#include "platform/ProgramFolder.h"
#include "platform/SystemErrorText.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QList>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using file_placement::FileMark;

const QByteArray kHeader("tezdesk outputs 1\n");
const QString kRecordName = QStringLiteral("Outputs.lst");
// The files a row keeps recorded: the last one put in place, and those recorded after it by
// runs killed before they put theirs in place.
constexpr qsizetype kMarksPerRow = 4;
// A file with this many more lines than entries (rows written again and again) is written
// anew, without the lines that no longer count.
constexpr qsizetype kSpareLines = 1000;

// The place a path names: its folder as the system resolves it (links, "." and ".."
// followed), then its last name; a folder that does not resolve leaves the path as it is.
QByteArray PlaceOf(const QByteArray& path)
{
    // A relative path is joined to the current folder, and trailing slashes are dropped so the
    // last component is the name; "/" stays as it is.
    QByteArray absolute = path.startsWith('/') ? path : QFile::encodeName(QDir::currentPath()) + '/' + path;
    while (absolute.size() > 1 && absolute.endsWith('/'))
        absolute.chop(1);
    const qsizetype slash = absolute.lastIndexOf('/');
    // "/a/b.txt" splits into folder "/a" and name "b.txt"; "/x" has its slash at 0, so its folder
    // is "/".
    const QByteArray folder = slash <= 0 ? QByteArray("/") : absolute.left(slash);
    // Only the folder is resolved, so a link standing as the output itself is not followed, and
    // the checks can still see it as a link.
    char* resolved = ::realpath(folder.constData(), nullptr);
    if (!resolved)
        return absolute;
    QByteArray place(resolved);
    std::free(resolved);
    if (!place.endsWith('/'))
        place += '/';
    return place + absolute.mid(slash + 1);
}

// NUL separates the two places, since no path can contain it; rewrite splits keys at the first
// NUL.
QByteArray KeyOf(const QByteArray& inputPlace, const QByteArray& outputPlace)
{
    return inputPlace + '\0' + outputPlace;
}

// True only for a whole ".." component; a name such as "a..b" does not count.
bool GoesUp(const QByteArray& path)
{
    const QList<QByteArray> parts = path.split('/');
    return std::any_of(parts.begin(), parts.end(), [](const QByteArray& part) { return part == ".."; });
}

// The line reads "device inode size mtime TAB input TAB output". Percent-encoding everything but
// "/" keeps tabs, spaces and line breaks in paths from splitting fields or lines.
QByteArray RecordLine(const QByteArray& inputPlace, const QByteArray& outputPlace, const FileMark& w)
{
    return QByteArray::number(w.device) + ' ' + QByteArray::number(w.inode) + ' ' + QByteArray::number(w.size) + ' ' +
           QByteArray::number(static_cast<qlonglong>(w.mtimeNs)) + '\t' + inputPlace.toPercentEncoding("/") + '\t' +
           outputPlace.toPercentEncoding("/") + '\n';
}

// The record as the program holds it: the file's entries, read again when the file changed
// (another process of the program, or a hand, wrote it).
class Record {
public:
    static Record& instance()
    {
        static Record record;
        return record;
    }

    std::mutex lock;

    void load()
    {
        const QByteArray path = QFile::encodeName(OutputRecordPath());
        const FileState state = FileStateOf(path);
        // No reload when the path is the same and the file state is unchanged, or when the file
        // was absent both times.
        if (path == m_path && (state == m_state || (!state.valid && !m_state.valid)))
            return;
        m_path = path;
        m_entries.clear();
        m_lines = 0;
        QByteArray bytes;
        // A non-empty refusal blocks every later check and addition until a reload clears it.
        m_refusal = ReadRecordFile(path, bytes);
        m_state = FileStateOf(path);
        // A file that is no record is written anew from what is kept.
        const bool record = bytes.startsWith(kHeader);
        // Every non-empty line is counted, malformed ones included, so they also push toward a
        // rewrite.
        for (const QByteArray& line : (record ? bytes.mid(kHeader.size()) : QByteArray()).split('\n')) {
            if (line.isEmpty())
                continue;
            ++m_lines;
            takeLine(line);
        }
        // Content without the header marks the file stale, so the next add writes it anew.
        m_stale = !bytes.isEmpty() && !record;
    }

    // Why the record cannot be read or written ("" when it can).
    const QString& refusal() const { return m_refusal; }

    // Whether mark is one of the files recorded for the key; false with none recorded.
    bool vouches(const QByteArray& key, const FileMark& mark, bool& any) const
    {
        const auto it = m_entries.constFind(key);
        any = it != m_entries.constEnd();
        return any && it->contains(mark);
    }

    QString add(const std::vector<OutputRecordLine>& lines, bool sync)
    {
        if (!m_refusal.isEmpty())
            return m_refusal;
        // A record grown long (rows written again and again) is written anew first, without
        // the lines that no longer count.
        QString why;
        // Example: with 10 keys a rewrite happens once more than 1020 lines are counted; keys are
        // counted, not marks.
        if (m_stale || m_lines > 2 * m_entries.size() + kSpareLines)
            why = rewrite();
        QByteArray bytes;
        for (const OutputRecordLine& line : lines) {
            const QByteArray inputPlace = PlaceOf(line.input);
            bytes += RecordLine(inputPlace, line.outputPlace, line.written);
            takeMark(KeyOf(inputPlace, line.outputPlace), line.written);
            ++m_lines;
        }
        // The state is taken after the program's own append so the next load does not read it
        // again. An append failure is returned in preference to a rewrite failure.
        const QString appended = AppendRecordFile(m_path, kHeader, bytes, sync);
        m_state = FileStateOf(m_path);
        return appended.isEmpty() ? why : appended;
    }

private:
    // A repeated mark moves to the end and the oldest is dropped past kMarksPerRow, so the list
    // runs from oldest to newest.
    void takeMark(const QByteArray& key, const FileMark& mark)
    {
        QList<FileMark>& marks = m_entries[key];
        marks.removeAll(mark);
        marks.append(mark);
        if (marks.size() > kMarksPerRow)
            marks.removeFirst();
    }

    void takeLine(const QByteArray& line)
    {
        const QList<QByteArray> fields = line.split('\t');
        const QList<QByteArray> numbers = fields.value(0).split(' ');
        // Malformed lines are skipped silently.
        if (fields.size() != 3 || numbers.size() != 4)
            return;
        bool ok[4] = {};
        const FileMark written{numbers[0].toULongLong(&ok[0]), numbers[1].toULongLong(&ok[1]),
                               numbers[2].toULongLong(&ok[2]), numbers[3].toLongLong(&ok[3])};
        if (std::find(std::begin(ok), std::end(ok), false) != std::end(ok))
            return;
        takeMark(KeyOf(QByteArray::fromPercentEncoding(fields[1]), QByteArray::fromPercentEncoding(fields[2])), written);
    }

    // The whole record anew: for each row the file that still stands as it was written, and
    // the files recorded after it (by a run killed before it put them in place).
    QString rewrite()
    {
        QByteArray bytes = kHeader;
        qsizetype kept = 0;
        for (auto it = m_entries.begin(); it != m_entries.end();) {
            const qsizetype zero = it.key().indexOf('\0');
            const QByteArray input = it.key().left(zero);
            const QByteArray output = it.key().mid(zero + 1);
            struct stat st {};
            const bool stands = ::lstat(output.constData(), &st) == 0 && S_ISREG(st.st_mode);
            // Marks older than the file that still stands are dropped; newer ones stay. A pair
            // whose standing file matches no mark, or whose output is gone or not a regular file,
            // is dropped whole.
            const qsizetype standing = stands ? it->indexOf(file_placement::markOf(st)) : -1;
            if (standing < 0) {
                it = m_entries.erase(it);
                continue;
            }
            it->remove(0, standing);
            for (const FileMark& mark : *it)
                bytes += RecordLine(input, output, mark);
            kept += it->size();
            ++it;
        }
        try {
            // On failure the description is returned and m_lines and m_stale stay as they were, so
            // the next add tries the rewrite again.
            CheckedFileWrite file(m_path, 0600);
            file.write(bytes);
            file.commit();
        } catch (const RuntimeError& e) {
            return e.description();
        }
        m_lines = kept;
        m_stale = false;
        return QString();
    }

    QByteArray m_path;
    FileState m_state;
    QString m_refusal;
    QHash<QByteArray, QList<FileMark>> m_entries;
    qsizetype m_lines = 0;
    bool m_stale = false;
};

QString NotReplaced(const QString& shown, const QString& why)
{
    return QStringLiteral("%1 is not replaced: %2; move it away or choose another output").arg(shown, why);
}

// The name is looked at through folderFd without following links. Nothing standing there gives an
// empty refusal and no mark, because there is nothing to replace.
OutputCheck CheckAt(const QByteArray& input, int folderFd, const QByteArray& folderPlace, const QByteArray& name,
                    const QString& shown)
{
    const QByteArray outputPlace = (folderPlace.endsWith('/') ? folderPlace : folderPlace + '/') + name;
    struct stat st {};
    if (::fstatat(folderFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT)
            return {};
        return {QStringLiteral("%1 is not written: it cannot be looked at (%2)")
                    .arg(shown, SystemErrorText(errno)),
                {}};
    }
    if (S_ISLNK(st.st_mode))
        return {NotReplaced(shown, QStringLiteral("a symbolic link stands there")), {}};
    if (S_ISDIR(st.st_mode))
        return {NotReplaced(shown, QStringLiteral("a folder stands there")), {}};
    if (!S_ISREG(st.st_mode))
        return {NotReplaced(shown, QStringLiteral("it is no regular file")), {}};
    // The lock is held across load and vouches, so the check uses one consistent state.
    Record& record = Record::instance();
    const std::lock_guard hold(record.lock);
    record.load();
    if (!record.refusal().isEmpty())
        return {NotReplaced(shown, record.refusal()), {}};
    const FileMark mark = file_placement::markOf(st);
    bool any = false;
    if (record.vouches(KeyOf(PlaceOf(input), outputPlace), mark, any))
        return {QString(), mark};
    // The two refusals tell apart a pair that has marks but none matching from a pair never
    // recorded.
    return {NotReplaced(shown, any ? QStringLiteral("it was changed after this row wrote it")
                                   : QStringLiteral("it was there before and this row did not write it")),
            {}};
}

QString AddRecordLines(const std::vector<OutputRecordLine>& lines, bool sync)
{
    Record& record = Record::instance();
    const std::lock_guard hold(record.lock);
    record.load();
    return record.add(lines, sync);
}

} // namespace

QString OutputRecordPath()
{
    return PathJoin(ProgramFolder(), kRecordName);
}

QString ProgramFolderRefusal(const QString& shown)
{
    return QStringLiteral("%1 is not written: it lies in the program folder, where the program keeps its own files").arg(shown);
}

QString OutputRecordRefusal()
{
    return RecordFileRefusal(QFile::encodeName(OutputRecordPath()));
}

OutputCheck CheckOutputAt(const QByteArray& input, int folderFd, const QByteArray& folderPlace, const QByteArray& name,
                          const QString& shown)
{
    return CheckAt(input, folderFd, folderPlace, name, shown);
}

QString OutputReplaceRefusal(const QByteArray& input, const QByteArray& output)
{
    const QString shown = ShownPath(output);
    // ".." is refused before anything is resolved.
    if (GoesUp(output))
        return QStringLiteral("%1 is not written: its path goes up a folder (\"..\")").arg(shown);
    const QByteArray place = PlaceOf(output);
    const qsizetype slash = place.lastIndexOf('/');
    const QByteArray folder = slash <= 0 ? QByteArray("/") : place.left(slash);
    if (place == PlaceOf(QFile::encodeName(OutputRecordPath())))
        return QStringLiteral("%1 is not written: it is the program's record of the outputs it wrote").arg(shown);
    // A folder that does not exist gives no refusal, because no file stands there to be replaced.
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR
                   ? QString()
                   : QStringLiteral("%1 is not written: it cannot be looked at (%2)")
                         .arg(shown, SystemErrorText(errno));
    struct stat st {};
    // The program folder is found by the opened folder's device and inode, so any path or link
    // that leads to it is caught.
    if (::fstat(fd, &st) == 0 && IsProgramFolder(st.st_dev, st.st_ino)) {
        ::close(fd);
        return ProgramFolderRefusal(shown);
    }
    // The name is checked through the same descriptor, so the folder checked is the one that was
    // opened.
    const QString refusal = CheckAt(input, fd, folder, place.mid(slash + 1), shown).refusal;
    ::close(fd);
    return refusal;
}

QString OutputReplaceRefusal(const QString& input, const QString& output)
{
    return OutputReplaceRefusal(QFile::encodeName(input), QFile::encodeName(output));
}

QString RecordOutputs(const std::vector<OutputRecordLine>& lines)
{
    // Recorded with sync on, unlike NoteOutputWritten's additions.
    return AddRecordLines(lines, true);
}

void NoteOutputWritten(const QByteArray& input, const QByteArray& output)
{
    struct stat st {};
    // Nothing is recorded unless a regular file stands at the output.
    if (::lstat(output.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return;
    const QString why = AddRecordLines({{input, PlaceOf(output), file_placement::markOf(st)}}, false);
    // A failure to record is logged quietly and cleared rather than raised, so the finished write
    // is not turned into a failure.
    if (!why.isEmpty()) {
        Err().Set(errPathFileAccess, why);
        ErrorLogQuiet(QStringLiteral("NoteOutputWritten"));
        Err().Clear();
    }
}

void NoteOutputWritten(const QString& input, const QString& output)
{
    NoteOutputWritten(QFile::encodeName(input), QFile::encodeName(output));
}
