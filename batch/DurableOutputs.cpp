#include "batch/DurableOutputs.h"

#include "core/CheckedFileWrite.h"
#include "core/Err.h"
#include "core/OutputRecord.h"
#include "platform/ReplaceFile.h"
#include "platform/SystemErrorText.h"

#include <cerrno>
#include <fcntl.h>
#include <map>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Entry = DurableOutputs::Entry;

// The permission bits of the input (-1 when it cannot be looked at).
int InputPermissions(const QByteArray& input)
{
    struct stat st {};
    return ::stat(input.constData(), &st) == 0 ? static_cast<int>(st.st_mode & 0777) : -1;
}
using Group = std::map<dev_t, std::vector<Entry*>>;

// Below this many outputs on a file system, each file is flushed by itself: cheaper than a
// flush of the whole file system, which may hold much else that waits.
constexpr std::size_t kFewEntries = 8;

QString NotWritten(const Entry& entry, const QString& why)
{
    return QStringLiteral("%1 is not written: %2").arg(entry.shown, why);
}

void Fail(Entry& entry, const QString& why)
{
    DurableOutputs::discard(entry);
    entry.failure = why;
}

int FlushAt(int folder, const QByteArray& name)
{
    const int fd = ::openat(folder, name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return error;
}

// The written files of each file system on the disk: a few one by one, else the file system
// at once (followed, when that reports an error, by one flush per file, which tells the
// files that failed). The file system is reached through a private folder (an output folder
// may be open only as a place).
void FlushWritten(const Group& group)
{
    for (const auto& [device, entries] : group) {
        if (entries.size() >= kFewEntries && ::syncfs(entries.front()->folder->privateFd()) == 0)
            continue;
        for (Entry* entry : entries)
            if (entry->failure.isNull())
                if (const int error = FlushAt(entry->folder->privateFd(), entry->temporary))
                    Fail(*entry, NotWritten(*entry, SystemErrorText(error)));
    }
}

// The new names on the disk, in the same way (the folders flushed; one open only as a place
// through its file system).
void FlushNames(const Group& group)
{
    for (const auto& [device, entries] : group) {
        if (entries.size() >= kFewEntries && ::syncfs(entries.front()->folder->privateFd()) == 0)
            continue;
        std::map<const OutputFolder*, int> folders;
        for (Entry* entry : entries) {
            auto [it, fresh] = folders.try_emplace(entry->folder.get(), 0);
            const OutputFolder& folder = *entry->folder;
            if (fresh && ::fsync(folder.fd()) != 0)
                it->second = errno == EBADF && ::syncfs(folder.privateFd()) == 0 ? 0 : errno;
            if (it->second)
                entry->failure = QStringLiteral("Written but not made safe on the disk (%1): %2")
                                     .arg(SystemErrorText(it->second), entry->shown);
        }
    }
}

// Gives the written file its owner and mode (those of the file it replaces, which must still
// be the one the plan saw, or a new output's), and takes its mark; "" or why not.
QString TakeAttributes(Entry& entry, mode_t umask)
{
    const int fd = ::openat(entry.folder->privateFd(), entry.temporary.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return NotWritten(entry, SystemErrorText(errno));
    int error = 0;
    struct stat st {};
    if (entry.replaces) {
        if (::fstatat(entry.folder->fd(), entry.name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
            file_placement::markOf(st) == *entry.replaces) {
            error = file_placement::takeOverAttributes(fd, &st, 0);
        } else {
            ::close(fd);
            return QStringLiteral("%1 is not replaced: it was changed while this run wrote it").arg(entry.shown);
        }
    } else {
        // Never more readable than its input.
        const int mode = entry.newMode >= 0 ? entry.newMode : InputPermissions(entry.input);
        error = file_placement::takeOverAttributes(fd, nullptr, NewFileModeLessUmask(mode, umask));
    }
    if (!error && ::fstat(fd, &st) != 0)
        error = errno;
    ::close(fd);
    if (error)
        return NotWritten(entry, SystemErrorText(error));
    entry.written = file_placement::markOf(st);
    return QString();
}

// Puts the written file in place; "" or why not.
QString Place(Entry& entry)
{
    const int from = entry.folder->privateFd();
    const int error =
        entry.replaces
            ? file_placement::replaceExpected(from, entry.temporary.constData(), entry.folder->fd(), entry.name.constData(),
                                              *entry.replaces)
            : file_placement::placeNew(from, entry.temporary.constData(), entry.folder->fd(), entry.name.constData());
    if (error == EEXIST)
        return entry.replaces ? QStringLiteral("%1 is not replaced: it was changed while this run wrote it").arg(entry.shown)
                              : NotWritten(entry, QStringLiteral("a file appeared in its place while this run wrote it"));
    return error ? NotWritten(entry, SystemErrorText(error)) : QString();
}

QByteArray PlaceOf(const Entry& entry)
{
    const QByteArray& folder = entry.folder->place();
    return (folder.endsWith('/') ? folder : folder + '/') + entry.name;
}

} // namespace

void DurableOutputs::reserve(Entry& entry)
{
    try {
        entry.folder->privateFolder();
    } catch (const RuntimeError& e) {
        throw RuntimeError(e.number(), NotWritten(entry, QStringLiteral("no file can be made in its folder (%1)").arg(e.description())));
    }
    entry.temporary = entry.folder->newName();
}

void DurableOutputs::discard(Entry& entry)
{
    if (!entry.temporary.isEmpty() && entry.folder && entry.folder->privateFd() >= 0)
        ::unlinkat(entry.folder->privateFd(), entry.temporary.constData(), 0);
    entry.temporary.clear();
}

QString DurableOutputs::takeRecordFailure()
{
    const std::lock_guard hold(m_lock);
    QString failure;
    failure.swap(m_recordFailure);
    return failure;
}

void DurableOutputs::commit(std::vector<Entry*>& entries)
{
    // Each folder still at its place, owner and mode given (the umask read once for the
    // group: reading it costs more than the rest), and the marks taken for the record.
    const mode_t umask = ProcessUmask();
    std::map<const OutputFolder*, QString> folders;
    std::vector<OutputRecordLine> lines;
    Group written;
    for (Entry* entry : entries) {
        if (!entry->failure.isNull())
            continue;
        auto [it, fresh] = folders.try_emplace(entry->folder.get());
        if (fresh)
            it->second = entry->folder->replaced();
        QString why = it->second.isEmpty() ? TakeAttributes(*entry, umask) : NotWritten(*entry, it->second);
        if (!why.isEmpty()) {
            Fail(*entry, why);
            continue;
        }
        lines.push_back({entry->input, PlaceOf(*entry), entry->written});
        written[entry->folder->device()].push_back(entry);
    }
    // Recorded before they are put in place: a run killed after that finds them its own.
    if (!lines.empty()) {
        const QString why = RecordOutputs(lines);
        if (!why.isEmpty()) {
            const std::lock_guard hold(m_lock);
            m_recordFailure = why;
        }
    }
    FlushWritten(written);
    Group placed;
    for (Entry* entry : entries) {
        if (!entry->failure.isNull())
            continue;
        if (const QString why = Place(*entry); !why.isEmpty()) {
            Fail(*entry, why);
            continue;
        }
        entry->temporary.clear();
        placed[entry->folder->device()].push_back(entry);
    }
    FlushNames(placed);
}
