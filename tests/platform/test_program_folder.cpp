/*
 * Tests the program-folder helpers and the single-instance lock. The helpers covered are joining a
 * folder and a file name, reading the folder from TEZDESK_HOME, and deciding whether a path stands
 * directly in that folder. They also cover filling the folder from a data folder without
 * overwriting user files, and refreshing the help page by modification time. Cases that set
 * TEZDESK_HOME unset it after their check. The lock is tried a second time from the same process
 * and from a forked child.
 */
#include "common/FileBytes.h"
#include "common/TestMain.h"
#include "platform/ProgramFolder.h"
#include "platform/SingleInstance.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/wait.h>
#include <unistd.h>

namespace {
// QVERIFY returns from this helper, not from the calling test, so the caller carries on after a
// failure, though the test is already marked failed.
void SetModified(const QString& path, const QDateTime& time)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(time, QFileDevice::FileModificationTime));
}
} // namespace

class ProgramFolderTest : public QObject {
    Q_OBJECT
private slots:
    // The "root" row shows that joining "/" gives "/PCTS.LST", not a path with two leading
    // slashes.
    void pathJoinNeverDoublesSeparator_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "/home/u/tezdesk" << "/home/u/tezdesk/PCTS.LST";
        QTest::newRow("trailing slash") << "/home/u/tezdesk/" << "/home/u/tezdesk/PCTS.LST";
        QTest::newRow("root") << "/" << "/PCTS.LST";
    }
    void pathJoinNeverDoublesSeparator()
    {
        QFETCH(QString, folder);
        QFETCH(QString, expected);
        QCOMPARE(PathJoin(folder, QStringLiteral("PCTS.LST")), expected);
    }

    // ProgramFolder must return the TEZDESK_HOME value exactly as set. The temporary folder is
    // removed when dir goes out of scope.
    void homeFromEnvironment()
    {
        QTemporaryDir dir;
        qputenv("TEZDESK_HOME", dir.path().toLocal8Bit());
        QCOMPARE(ProgramFolder(), dir.path());
        qunsetenv("TEZDESK_HOME");
    }

    // The program folder itself and what stands directly in it, by whatever path (a link to
    // it, "..") count as in it; a folder below it and a folder beside it do not.
    void inTheProgramFolder_data()
    {
        // Paths are relative to the temporary folder. Only the folders home, home/sub and beside
        // and the link are made; none of the named files exist, so the check cannot depend on them
        // existing.
        QTest::addColumn<QString>("path"); // below the temporary folder holding "home"
        QTest::addColumn<bool>("inside");
        QTest::newRow("the folder") << "home" << true;
        QTest::newRow("a file in it") << "home/Sched.lst" << true;
        QTest::newRow("through a link") << "link/default.wsp" << true;
        QTest::newRow("through ..") << "home/sub/../DBCopies.lst" << true;
        QTest::newRow("a file below it") << "home/sub/out.db" << false;
        QTest::newRow("a folder beside it") << "beside/out.db" << false;
    }
    void inTheProgramFolder()
    {
        QFETCH(QString, path);
        QFETCH(bool, inside);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("home/sub")) && QDir(dir.path()).mkpath(QStringLiteral("beside")));
        // On Unix, QFile::link makes a symbolic link, so "link/default.wsp" names a file in home
        // by another path.
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("home")), dir.filePath(QStringLiteral("link"))));
        qputenv("TEZDESK_HOME", dir.filePath(QStringLiteral("home")).toLocal8Bit());
        QCOMPARE(IsInProgramFolder(dir.filePath(path)), inside);
        qunsetenv("TEZDESK_HOME");
    }

    // The first fill copies the missing data files into home but leaves the existing region.pct
    // with the user's bytes.
    void fillKeepsUserFiles()
    {
        QTemporaryDir data, home;
        WriteFileBytes(data.filePath("gb-big5.cct"), "table");
        WriteFileBytes(data.filePath("PCTS.LST"), "shipped list");
        WriteFileBytes(data.filePath("region.pct"), "shipped table");
        WriteFileBytes(home.filePath("region.pct"), "user table");

        FillProgramFolder(home.path(), data.path());
        QFile userTable(home.filePath("region.pct"));
        QVERIFY(userTable.open(QIODevice::ReadOnly));
        QCOMPARE(userTable.readAll(), QByteArray("user table"));
        QVERIFY(QFile::exists(home.filePath("PCTS.LST")));
        QVERIFY(QFile::exists(home.filePath("gb-big5.cct")));

        // Once the user has a list, deleted vocabulary tables are not brought back.
        QFile::remove(home.filePath("region.pct"));
        // Removing both tables shows the difference on a later fill. The .cct table is copied
        // back, while region.pct stays gone once home holds PCTS.LST.
        QFile::remove(home.filePath("gb-big5.cct"));
        FillProgramFolder(home.path(), data.path());
        QVERIFY(!QFile::exists(home.filePath("region.pct")));
        QVERIFY(QFile::exists(home.filePath("gb-big5.cct")));
    }

    void helpPageFollowsTheInstalledOne_data()
    {
        // The copy is dated installedTime minus this value. For example, 3600 makes the copy an
        // hour older than the installed page, and -3600 makes it an hour newer.
        QTest::addColumn<QByteArray>("copy");      // the program folder's page; empty: none
        QTest::addColumn<int>("copyAgeSeconds");    // how much older than the installed page
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("missing on a later fill") << QByteArray() << 0 << QByteArray("new help");
        QTest::newRow("older copy is replaced") << QByteArray("old help") << 3600 << QByteArray("new help");
        QTest::newRow("copy as new is kept") << QByteArray("same time") << 0 << QByteArray("same time");
        QTest::newRow("newer copy is kept") << QByteArray("newer help") << -3600 << QByteArray("newer help");
    }
    void helpPageFollowsTheInstalledOne()
    {
        QFETCH(QByteArray, copy);
        QFETCH(int, copyAgeSeconds);
        QFETCH(QByteArray, expected);
        QTemporaryDir data, home;
        WriteFileBytes(data.filePath("PCTS.LST"), "shipped list");
        // A PCTS.LST already in home makes this a later fill; the check at the end confirms it is
        // left as the user's.
        WriteFileBytes(home.filePath("PCTS.LST"), "user list"); // not the first fill
        WriteFileBytes(data.filePath("tezhelp.html"), "new help");
        // The installed page is dated two hours back, so that even the newest copy (one hour
        // later) is still in the past.
        const QDateTime installedTime = QDateTime::currentDateTime().addSecs(-7200);
        SetModified(data.filePath("tezhelp.html"), installedTime);
        if (!copy.isEmpty()) {
            WriteFileBytes(home.filePath("tezhelp.html"), copy);
            SetModified(home.filePath("tezhelp.html"), installedTime.addSecs(-copyAgeSeconds));
        }
        FillProgramFolder(home.path(), data.path());
        QCOMPARE(ReadFileBytes(home.filePath("tezhelp.html")), expected);
        // Nothing written beside the page, such as a ".new" file, may remain after the fill.
        QVERIFY(!QFile::exists(home.filePath("tezhelp.html.new")));
        QCOMPARE(ReadFileBytes(home.filePath("PCTS.LST")), QByteArray("user list"));
        // A second fill changes nothing more.
        FillProgramFolder(home.path(), data.path());
        QCOMPARE(ReadFileBytes(home.filePath("tezhelp.html")), expected);
    }

    // Both lock objects live until the end of the function, so first still holds the lock while
    // second tries. A lock folder under a regular file cannot be made, which gives
    // FolderNotWritable.
    void lockOutcomes()
    {
        QTemporaryDir dir;
        SingleInstance first(dir.path());
        QCOMPARE(first.take(), SingleInstance::Outcome::Acquired);
        SingleInstance second(dir.path());
        QCOMPARE(second.take(), SingleInstance::Outcome::AnotherCopyRuns);
        WriteFileBytes(dir.filePath("file"), "x");
        SingleInstance underFile(dir.filePath("file/sub"));
        QCOMPARE(underFile.take(), SingleInstance::Outcome::FolderNotWritable);
    }

    void secondProcessLearnsThatOneRuns()
    {
        QTemporaryDir dir;
        SingleInstance first(dir.path());
        QVERIFY(first.acquire());
        // The child exits with status 1 when PrevInstance reports a running copy. It uses _exit,
        // which skips the forked test framework's cleanup and static destructors.
        pid_t child = fork();
        if (child == 0) {
            SingleInstance second(dir.path());
            _exit(second.PrevInstance() ? 1 : 0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 1);
        // After the child has exited, acquire on the first object still succeeds.
        QVERIFY(first.acquire());
    }
};

TEZ_REGISTER_TEST(ProgramFolderTest)
#include "test_program_folder.moc"
