// Replacing a file by one written beside it: the mode and owner of the file replaced are
// kept, a new name gets the mode asked for, and a step that fails is reported with the target
// left as it was. Putting a file in place through open folders: a new one never over a file
// that appeared, a replacement only over the file expected.
#include "common/TestMain.h"
#include "platform/FilePlacement.h"
#include "platform/ReplaceFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The system calls the replacement makes, each made to fail while a test asks for it: the
// real ones do not fail on demand (and never for root). Every other call goes through.
namespace {

const char* gFailing = nullptr; // the name of the call to fail
int gFailWith = 0;

template <class F>
F Real(const char* name)
{
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

bool Fails(const char* name)
{
    if (!gFailing || std::strcmp(gFailing, name) != 0)
        return false;
    errno = gFailWith;
    return true;
}

} // namespace

extern "C" {
int fchmod(int fd, mode_t mode) noexcept
{
    return Fails("fchmod") ? -1 : Real<int (*)(int, mode_t)>("fchmod")(fd, mode);
}
int fchown(int fd, uid_t owner, gid_t group) noexcept
{
    return Fails("fchown") ? -1 : Real<int (*)(int, uid_t, gid_t)>("fchown")(fd, owner, group);
}
int fsync(int fd)
{
    return Fails("fsync") ? -1 : Real<int (*)(int)>("fsync")(fd);
}
int renameat(int fromFolder, const char* from, int toFolder, const char* to) noexcept
{
    return Fails("renameat") ? -1
                             : Real<int (*)(int, const char*, int, const char*)>("renameat")(fromFolder, from, toFolder, to);
}
}

namespace {

struct FailingCall {
    FailingCall(const char* name, int error)
    {
        gFailing = name;
        gFailWith = error;
    }
    ~FailingCall() { gFailing = nullptr; }
};

struct FileState {
    QByteArray bytes;
    int mode = -1;
    uid_t owner = 0;
    bool operator==(const FileState&) const = default;
};

FileState StateOf(const QString& path)
{
    FileState state;
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return state;
    state.mode = int(st.st_mode & 07777);
    state.owner = st.st_uid;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        state.bytes = file.readAll();
    return state;
}

bool Write(const QString& path, const QByteArray& bytes, int mode)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush() &&
           ::chmod(QFile::encodeName(path).constData(), mode_t(mode)) == 0;
}

// A target and the file written beside it, in a folder of their own.
struct Beside {
    QTemporaryDir dir;
    QString target = dir.filePath(QStringLiteral("out.txt"));
    QString written = dir.filePath(QStringLiteral(".out.new"));
    QByteArray nativeTarget() const { return QFile::encodeName(target); }
    QByteArray nativeWritten() const { return QFile::encodeName(written); }
    int openWritten() const { return ::open(nativeWritten().constData(), O_RDONLY | O_CLOEXEC); }
    // The target as a file of another user (root only).
    bool giveTargetAway() const { return ::chown(nativeTarget().constData(), 4242, 4243) == 0; }
};

} // namespace

class ReplaceFileTest : public QObject {
    Q_OBJECT
private slots:
    // What the target is afterwards: the new bytes with the old file's mode, or for a new
    // name the mode asked for (none asked: the written file's own), by name or through an
    // open file that is flushed.
    void replacedKeepsModeNewGetsAsked_data()
    {
        QTest::addColumn<int>("oldMode"); // -1: no target before
        QTest::addColumn<int>("newMode"); // -1: none asked
        QTest::addColumn<bool>("open");
        QTest::addColumn<int>("expected");
        QTest::newRow("replaced, by name") << 0751 << 0600 << false << 0751;
        QTest::newRow("replaced, open, flushed") << 0640 << 0666 << true << 0640;
        QTest::newRow("replaced, set-group bit") << 02750 << 0644 << false << 02750;
        QTest::newRow("new, mode asked") << -1 << 0640 << true << 0640;
        QTest::newRow("new, written's own") << -1 << -1 << false << 0604;
    }
    void replacedKeepsModeNewGetsAsked()
    {
        QFETCH(int, oldMode);
        QFETCH(int, newMode);
        QFETCH(bool, open);
        QFETCH(int, expected);
        Beside f;
        if (oldMode >= 0)
            QVERIFY(Write(f.target, "old", oldMode));
        QVERIFY(Write(f.written, "new", 0604));
        const int fd = open ? f.openWritten() : -1;
        QCOMPARE(ReplaceFile(f.nativeWritten(), f.nativeTarget(),
                             newMode >= 0 ? std::optional<mode_t>(mode_t(newMode)) : std::nullopt,
                             open ? ReplaceFlush::BeforeRename : ReplaceFlush::No, fd),
                 0);
        if (open)
            QCOMPARE(::fcntl(fd, F_GETFD), -1); // closed
        QCOMPARE(StateOf(f.target).bytes, QByteArray("new"));
        QCOMPARE(StateOf(f.target).mode, expected);
        QCOMPARE(QDir(f.dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("out.txt")});
    }

    // Another user's file stays that user's (only root can make one to replace).
    void ownerKept()
    {
        if (::geteuid() != 0)
            QSKIP("only root can give a file to another user");
        Beside f;
        QVERIFY(Write(f.target, "old", 0640));
        QVERIFY(f.giveTargetAway());
        QVERIFY(Write(f.written, "new", 0600));
        QCOMPARE(ReplaceFile(f.nativeWritten(), f.nativeTarget(), 0666), 0);
        struct stat st {};
        QCOMPARE(::stat(f.nativeTarget().constData(), &st), 0);
        QCOMPARE(int(st.st_uid), 4242);
        QCOMPARE(int(st.st_gid), 4243);
        QCOMPARE(int(st.st_mode & 07777), 0640);
    }

    // Each step that fails is reported by its error; the target is as it was and the written
    // file is still there for the caller to remove.
    void failedStepLeavesTheTarget_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<bool>("open");
        QTest::addColumn<bool>("otherOwner");
        QTest::newRow("fchmod, by name") << QStringLiteral("fchmod") << false << false;
        QTest::newRow("fchmod, open") << QStringLiteral("fchmod") << true << false;
        QTest::newRow("fchown, by name") << QStringLiteral("fchown") << false << true;
        QTest::newRow("fchown, open") << QStringLiteral("fchown") << true << true;
        QTest::newRow("fsync, by name") << QStringLiteral("fsync") << false << false;
        QTest::newRow("fsync, open") << QStringLiteral("fsync") << true << false;
        QTest::newRow("renameat") << QStringLiteral("renameat") << false << false;
    }
    void failedStepLeavesTheTarget()
    {
        QFETCH(QString, call);
        QFETCH(bool, open);
        QFETCH(bool, otherOwner);
        if (otherOwner && ::geteuid() != 0)
            QSKIP("only root can give a file to another user");
        Beside f;
        QVERIFY(Write(f.target, "old", 0640));
        if (otherOwner)
            QVERIFY(f.giveTargetAway());
        QVERIFY(Write(f.written, "new", 0600));
        const FileState before = StateOf(f.target);
        const int fd = open ? f.openWritten() : -1;
        const QByteArray name = call.toLatin1();
        int result = 0;
        {
            FailingCall failing(name.constData(), EIO);
            result = ReplaceFile(f.nativeWritten(), f.nativeTarget(), 0666, ReplaceFlush::BeforeRename, fd);
        }
        QCOMPARE(result, EIO);
        if (open)
            QCOMPARE(::fcntl(fd, F_GETFD), -1);
        QVERIFY(StateOf(f.target) == before);
        QCOMPARE(StateOf(f.written).bytes, QByteArray("new"));
    }

    // Without any injected fault: a folder in the target's place cannot be replaced.
    void folderInThePlaceIsReported()
    {
        Beside f;
        QVERIFY(QDir().mkpath(f.target + QStringLiteral("/inside")));
        QVERIFY(Write(f.written, "new", 0600));
        QVERIFY(ReplaceFile(f.nativeWritten(), f.nativeTarget(), 0666) != 0);
        QVERIFY(QFileInfo(f.target + QStringLiteral("/inside")).isDir());
        QCOMPARE(StateOf(f.written).bytes, QByteArray("new"));
    }

    // A file put in place through open folders: a new one only where nothing stands (what
    // stands there is left as it was), a replacement only over the file expected (another
    // one that took its place is put back); the file written stays for the caller then.
    void placedOnlyWhereExpected_data()
    {
        QTest::addColumn<QString>("there");   // what stands at the target: "", "expected", "other"
        QTest::addColumn<bool>("replacing");  // put in place as a replacement of the expected file
        QTest::addColumn<int>("result");
        QTest::addColumn<QByteArray>("target"); // the target's bytes afterwards
        QTest::newRow("new, nothing there") << "" << false << 0 << QByteArray("new");
        QTest::newRow("new, a file appeared") << "other" << false << EEXIST << QByteArray("other");
        QTest::newRow("replacing the file expected") << "expected" << true << 0 << QByteArray("new");
        QTest::newRow("replacing, another file there") << "other" << true << EEXIST << QByteArray("other");
        QTest::newRow("replacing, the file expected gone") << "" << true << 0 << QByteArray("new");
    }
    void placedOnlyWhereExpected()
    {
        QFETCH(QString, there);
        QFETCH(bool, replacing);
        QFETCH(int, result);
        QFETCH(QByteArray, target);
        Beside f;
        QVERIFY(Write(f.written, "new", 0600));
        QVERIFY(Write(f.target, "expected", 0640));
        struct stat st {};
        QCOMPARE(::stat(f.nativeTarget().constData(), &st), 0);
        const file_placement::FileMark mark = file_placement::markOf(st);
        if (there != QLatin1String("expected"))
            QVERIFY(QFile::remove(f.target));
        if (there == QLatin1String("other"))
            QVERIFY(Write(f.target, "other", 0640));
        const int folder = ::open(QFile::encodeName(f.dir.path()).constData(), O_RDONLY | O_DIRECTORY);
        QVERIFY(folder >= 0);
        const int placed = replacing ? file_placement::replaceExpected(folder, ".out.new", folder, "out.txt", mark)
                                     : file_placement::placeNew(folder, ".out.new", folder, "out.txt");
        ::close(folder);
        QCOMPARE(placed, result);
        QCOMPARE(StateOf(f.target).bytes, target);
        QCOMPARE(QFileInfo::exists(f.written), result != 0);
    }

    void newOutputModeIsLessTheUmask()
    {
        QCOMPARE(NewFileModeLessUmask(0666, 022), mode_t(0644));
        QCOMPARE(NewFileModeLessUmask(-1, 077), mode_t(0600));
    }
};

TEZ_REGISTER_TEST(ReplaceFileTest)
#include "test_replace_file.moc"
