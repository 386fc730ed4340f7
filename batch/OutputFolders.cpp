/*
 * Opens output folders as descriptors reached one name at a time without following links, and
 * remembers each under its path so items share one open folder. A folder whose last holder let go
 * is reopened only if its device and inode still match. Each OutputFolder can hold a private
 * temporary folder inside it, recorded in the run's temporaries until it is removed. RunStage
 * makes one temporary folder per run with numbered sub-folders, and an OutputSlot takes one of
 * these when its writer needs a path, then renames or copies the staged output into the output
 * folder under the slot's name.
 */
#include "batch/OutputFolders.h"

#include "batch/MakeDir.h"
#include "batch/SafeCopy.h"
#include "core/CheckedFileWrite.h"
#include "core/Err.h"
#include "platform/FilePlacement.h"
#include "platform/ProgramFolder.h"
#include "platform/SystemErrorText.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray Joined(const QByteArray& folder, const QByteArray& name)
{
    // Adds a slash only where folder lacks one: "/" and "a" give "/a", "/x" and "a" give "/x/a".
    return (folder.endsWith('/') ? folder : folder + '/') + name;
}

// Why the folder name at place cannot be opened or made, from the system's error.
RuntimeError FolderFailure(const QByteArray& place, int error)
{
    const QString shown = ShownPath(place);
    // ELOOP here means a link stood at a name that is opened without following links.
    if (error == ELOOP)
        return RuntimeError(errPathNotFound, QStringLiteral("a symbolic link stands in place of the folder %1").arg(shown));
    if (error == ENOTDIR)
        return RuntimeError(errPathNotFound, QStringLiteral("%1 is not a folder").arg(shown));
    return RuntimeError(FolderErrorNumber(error), QStringLiteral("the folder %1 cannot be made (%2)").arg(shown, SystemErrorText(error)));
}

// Opens (and makes where missing, with create) the names of relative one at a time below
// the folder fd at place, without following a link; takes fd over. The descriptor of the
// last; place is moved on with it. The folders on the way are only passed through (they need
// not be readable); the last is opened for reading where it can be (else only as a place).
int WalkDown(int fd, QByteArray& place, const QByteArray& relative, bool create)
{
    QList<QByteArray> names = relative.split('/');
    // Empty names (from doubled or trailing slashes) and "." are dropped, so "a//./b/" walks a,
    // then b.
    names.removeAll(QByteArray());
    names.removeAll(QByteArray("."));
    for (qsizetype n = 0; n < names.size(); ++n) {
        const QByteArray& name = names[n];
        // ".." is refused rather than walked, so the walk cannot leave the folder it started from;
        // fd is closed first because the function owns it.
        if (name == "..") {
            ::close(fd);
            throw RuntimeError(errPathNotFound, QStringLiteral("its path goes up a folder (\"..\")"));
        }
        const bool last = n + 1 == names.size();
        int next = file_placement::openFolder(fd, name.constData(), create, !last);
        // The last folder, when it cannot be opened for reading, is opened again only as a place,
        // without creating it.
        if (last && next == -EACCES)
            next = file_placement::openFolder(fd, name.constData(), false, true);
        ::close(fd);
        place = Joined(place, name);
        if (next < 0)
            throw FolderFailure(place, -next);
        fd = next;
    }
    return fd;
}

// The longest part of an absolute path that resolves, resolved (links followed), and the
// names after it.
QByteArray ResolvedPart(const QByteArray& absolute, QByteArray& rest)
{
    QByteArray existing = absolute;
    for (;;) {
        // Names are cut off the end until realpath succeeds.
        if (char* resolved = ::realpath(existing.constData(), nullptr)) {
            QByteArray result(resolved);
            std::free(resolved);
            return result;
        }
        const qsizetype slash = existing.lastIndexOf('/');
        // The cut names go to the front of rest: for "/a/b/c" where only /a exists, rest becomes
        // "b/c" and the resolved /a is returned.
        rest = existing.mid(slash + 1) + (rest.isEmpty() ? QByteArray() : '/' + rest);
        existing = slash <= 0 ? QByteArray("/") : existing.left(slash);
    }
}

} // namespace

OutputFolder::OutputFolder(int fd, QByteArray place, RunTemporaries& temporaries, std::atomic<int>& live)
    : m_fd(fd), m_place(std::move(place)), m_live(live), m_temporaries(temporaries)
{
    // Counts itself among the live folders, and keeps the folder's device and inode for replaced
    // and for reopening.
    ++m_live;
    struct stat st {};
    if (::fstat(m_fd, &st) == 0) {
        m_device = st.st_dev;
        m_inode = st.st_ino;
        m_programFolder = IsProgramFolder(st.st_dev, st.st_ino);
    }
}

OutputFolder::~OutputFolder()
{
    // The private folder is removed before m_fd is closed, because its removal goes through m_fd.
    removePrivateFolder();
    ::close(m_fd);
    --m_live;
}

QString OutputFolder::replaced() const
{
    struct stat st {};
    // Compares what the path names now with the identity kept at opening, so a folder that was
    // moved away, removed or swapped for another folder of the same name gives the message; a
    // failing stat gives it too.
    if (::stat(m_place.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_dev == m_device && st.st_ino == m_inode)
        return QString();
    return QStringLiteral("the folder %1 was replaced, moved or removed while the run wrote into it").arg(ShownPath(m_place));
}

int OutputFolder::privateFolder()
{
    // Made once, on first use; later calls return the same descriptor.
    if (m_private >= 0)
        return m_private;
    std::string name;
    // Made through m_fd, so it lands in this very folder even if the folder's path has changed
    // since.
    if (const int error = file_placement::createTemporaryFolder(m_fd, ".tezc-", name))
        throw RuntimeError(FolderErrorNumber(error), SystemErrorText(error));
    const int fd = file_placement::openFolder(m_fd, name.c_str(), false);
    struct stat st {};
    try {
        if (fd < 0 || ::fstat(fd, &st) != 0)
            throw RuntimeError(errPathFileAccess, SystemErrorText(fd < 0 ? -fd : errno));
        // Recorded with its identity before use; on any failure the empty folder is removed again
        // and the error is raised again.
        m_temporaries.add(Joined(m_place, QByteArray::fromStdString(name)), st.st_dev, st.st_ino);
    } catch (...) {
        if (fd >= 0)
            ::close(fd);
        ::unlinkat(m_fd, name.c_str(), AT_REMOVEDIR);
        throw;
    }
    m_private = fd;
    m_privateName = QByteArray::fromStdString(name);
    return m_private;
}

void OutputFolder::removePrivateFolder()
{
    if (m_private < 0)
        return;
    ::close(m_private);
    m_private = -1;
    // A folder that cannot be removed stays recorded: a later run removes it.
    const int error = file_placement::removeFolderTree(m_fd, m_privateName.constData());
    if (error == 0 || error == ENOENT)
        m_temporaries.removed(Joined(m_place, m_privateName));
}

std::shared_ptr<OutputFolder> OutputFolders::made(int fd, const QByteArray& place)
{
    return std::shared_ptr<OutputFolder>(new OutputFolder(fd, place, m_temporaries, m_live));
}

std::shared_ptr<OutputFolder> OutputFolders::reopened(const Known& known)
{
    // The message is built first, so a missing step, a link on the way or another folder now at
    // the path all read the same way.
    const QString replaced = QStringLiteral("the folder %1 was replaced, moved or removed while the run wrote into it")
                                 .arg(ShownPath(known.place));
    QByteArray place = "/";
    int fd = -1;
    try {
        // Walks from "/" without creating anything, so a folder that was removed is not made anew.
        fd = WalkDown(::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC), place, known.place, false);
    } catch (const RuntimeError&) {
        throw RuntimeError(errPathNotFound, replaced);
    }
    std::shared_ptr<OutputFolder> folder = made(fd, place);
    if (folder->m_device != known.device || folder->m_inode != known.inode)
        throw RuntimeError(errPathNotFound, replaced);
    return folder;
}

std::shared_ptr<OutputFolder> OutputFolders::remembered(const QByteArray& key,
                                                        const std::function<std::shared_ptr<OutputFolder>()>& open)
{
    const auto it = m_known.find(key);
    if (it != m_known.end()) {
        // A remembered failure is raised again without trying the folder again.
        if (!it->failure.isNull())
            throw RuntimeError(it->number, it->failure);
        if (std::shared_ptr<OutputFolder> folder = it->folder.lock())
            return folder;
        // The remembered folder is closed: it is reopened by its recorded place and identity, and
        // the new one is kept for later callers.
        std::shared_ptr<OutputFolder> folder = reopened(*it);
        it->folder = folder;
        return folder;
    }
    try {
        std::shared_ptr<OutputFolder> folder = open();
        m_known.insert(key, {folder, folder->place(), folder->m_device, folder->m_inode, 0, QString()});
        return folder;
    } catch (const RuntimeError& e) {
        // A first failure is remembered with its number and text.
        m_known.insert(key, {{}, {}, 0, 0, e.number(), e.description()});
        throw;
    }
}

std::shared_ptr<OutputFolder> OutputFolders::open(const QByteArray& folder)
{
    // The "\1" prefix keeps these keys apart from those of below, which are joined absolute paths.
    return remembered("\1" + folder, [&] {
        QByteArray absolute = folder.startsWith('/') ? folder : QFile::encodeName(QDir::currentPath()) + '/' + folder;
        QByteArray rest;
        QByteArray place = ResolvedPart(absolute, rest);
        try {
            // The part that exists, opened again one name at a time: none of them is a link.
            const QByteArray resolved = place;
            place = "/";
            int fd = ::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            fd = WalkDown(fd, place, resolved, true);
            // Then the missing names after it are made: for /out/new/sub where only /out exists,
            // /out is walked again, then new and sub are made.
            return made(WalkDown(fd, place, rest, true), place);
        } catch (const RuntimeError& e) {
            throw RuntimeError(e.number(),
                               QStringLiteral("its folder %1 cannot be made: %2").arg(ShownPath(folder), e.description()));
        }
    });
}

std::shared_ptr<OutputFolder> OutputFolders::below(const std::shared_ptr<OutputFolder>& base, const QByteArray& relative)
{
    // An empty relative path is base itself.
    if (relative.isEmpty())
        return base;
    return remembered(Joined(base->place(), relative), [&] {
        // From the nearest folder above it that is open.
        QByteArray from = relative;
        std::shared_ptr<OutputFolder> start = base;
        // Tries the remembered folders above it, nearest first: for "a/b/c" it tries base/a/b,
        // then base/a, and stops at the first one still open.
        for (qsizetype slash = from.lastIndexOf('/'); slash > 0; slash = from.lastIndexOf('/')) {
            from = from.left(slash);
            const auto known = m_known.constFind(Joined(base->place(), from));
            if (std::shared_ptr<OutputFolder> open = known != m_known.constEnd() ? known->folder.lock() : nullptr) {
                start = open;
                break;
            }
        }
        // For "a/b/c" started from base/a/b, only "c" is left to walk.
        const QByteArray down = start == base ? relative : relative.mid(from.size() + 1);
        QByteArray place = start->place();
        // WalkDown takes the descriptor over and closes it, so it is given a duplicate and start
        // keeps its own.
        return made(WalkDown(::dup(start->fd()), place, down, true), place);
    });
}

RunStage::~RunStage()
{
    if (m_path.isEmpty())
        return;
    // The recorded entry is dropped only when the folder is gone; otherwise it stays recorded.
    const int error = file_placement::removeFolderTree(AT_FDCWD, m_path.constData());
    if (error == 0 || error == ENOENT)
        m_temporaries.removed(m_path);
}

QString RunStage::newFolder()
{
    // The lock keeps the one-time creation and the numbering right when several threads ask at
    // once.
    const std::lock_guard hold(m_lock);
    if (m_path.isEmpty()) {
        std::string path;
        const QByteArray temporary = QFile::encodeName(QDir::tempPath());
        if (const int error = file_placement::createTemporaryFolder(AT_FDCWD, Joined(temporary, "tezdesk-stage-").toStdString(), path))
            throw RuntimeError(FolderErrorNumber(error), QStringLiteral("Cannot make a folder in %1 (%2)")
                                                         .arg(ShownPath(temporary), SystemErrorText(error)));
        struct stat st {};
        try {
            // Its identity is recorded; if that fails, the empty folder is removed again.
            if (::lstat(path.c_str(), &st) != 0)
                throw RuntimeError(errPathFileAccess, QStringLiteral("Cannot make a folder in %1").arg(ShownPath(temporary)));
            m_temporaries.add(QByteArray::fromStdString(path), st.st_dev, st.st_ino);
        } catch (...) {
            ::rmdir(path.c_str());
            throw;
        }
        m_path = QByteArray::fromStdString(path);
    }
    // Sub-folders are numbered 1, 2, 3 and so on, and only the owner can reach them (0700).
    const QByteArray folder = Joined(m_path, QByteArray::number(++m_folders));
    if (::mkdir(folder.constData(), 0700) != 0)
        throw RuntimeError(FolderErrorNumber(errno), QStringLiteral("Cannot make a folder in %1 (%2)")
                                                     .arg(ShownPath(m_path), SystemErrorText(errno)));
    return QFile::decodeName(folder);
}

OutputSlot::~OutputSlot()
{
    // The slot's staging folder goes with all its contents when the slot ends, whether or not
    // collect ran.
    if (!m_stageFolder.isEmpty())
        file_placement::removeFolderTree(AT_FDCWD, QFile::encodeName(m_stageFolder).constData());
}

QString OutputSlot::stageFolder()
{
    if (m_stageFolder.isEmpty())
        m_stageFolder = m_stage.newFolder();
    return m_stageFolder;
}

QString OutputSlot::stagedOutput(const QString& fileName)
{
    // Each call replaces the staged path that an earlier call chose.
    m_staged = stageFolder() + QLatin1Char('/') + fileName;
    m_stagedName = std::make_unique<StagedOutputName>(m_staged, m_shown);
    return m_staged;
}

QString OutputSlot::intermediate(const QString& fileName)
{
    // The leading dot keeps an intermediate file apart from a staged output of the same file name.
    return stageFolder() + QStringLiteral("/.") + fileName;
}

void OutputSlot::collect()
{
    // A slot that staged nothing has nothing to bring.
    if (m_staged.isEmpty())
        return;
    const QByteArray staged = QFile::encodeName(m_staged);
    struct stat st {};
    // The staged output must be a regular file; a link or a folder counts as no output.
    if (::lstat(staged.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        throw RuntimeError(errPathFileAccess, QStringLiteral("The office wrote no output"));
    // A rename puts it in place under the slot's name; only EXDEV, a different file system, falls
    // back to copying.
    if (::renameat(AT_FDCWD, staged.constData(), m_folder, m_name.constData()) == 0)
        return;
    if (errno != EXDEV)
        throw RuntimeError(FolderErrorNumber(errno), SystemErrorText(errno));
    CopyNativeFileInto(staged, m_folder, m_name);
}
