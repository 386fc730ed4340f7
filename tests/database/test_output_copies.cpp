// The hidden copy an Access-type run writes beside an output it replaces: a run killed while
// writing it (a child process, killed as a user or the system would) leaves it behind, and the
// next start of the program removes it, and only such copies of this user.
#include "DbTestSupport.h"
#include "common/ProgramFolderFixture.h"
#include "common/TestMain.h"

#include "core/Globals.h"
#include "core/Log.h"
#include "database/DBConvRun.h"
#include "database/HiddenOutputCopies.h"
#include "database/frmDBConv.h"
#include "platform/FlexGrid.h"
#include "platform/ModalScript.h"
#include "platform/MsgBox.h"

#include <QDir>
#include <QProcess>
#include <QComboBox>
#include <QTest>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QStringList HiddenFiles(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral(".tezc-*")}, QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

class OutputCopiesTest : public QObject {
    Q_OBJECT
private slots:
    void killedRunsCopyIsRemovedAtNextStart()
    {
        ProgramFolderFixture fx;
        const QString src = fx.path("big.mdb");
        Sqlite(src, {"CREATE TABLE t (id INTEGER, v TEXT)",
                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
                     "INSERT INTO t SELECT i, '软件' || i FROM n"});
        // The earlier output the run was replacing.
        fx.writeFile("DBOUT.MDB", "an earlier output");
        // A file of the user's that only looks like a copy, and was never listed.
        fx.writeFile(".tezc-Ab12Cd", "the user's");

        QProcess child;
        child.setProcessChannelMode(QProcess::SeparateChannels);
        child.start(QStringLiteral(TEZDESK_DB_KILLED_RUN), {src});
        QVERIFY(child.waitForStarted(30000));
        QByteArray said;
        while (!said.contains("writing") && child.state() == QProcess::Running && child.waitForReadyRead(60000))
            said += child.readAllStandardOutput();
        QVERIFY2(said.contains("writing"), child.readAllStandardError().constData());
        child.kill();
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);

        // The killed run's copy (with the journal of its open transaction) beside the user's file.
        const QStringList left = HiddenFiles(fx.folder());
        QCOMPARE(left.size(), 3);
        QVERIFY(left.filter(QStringLiteral("-journal")).size() == 1);
        QCOMPARE(fx.readFile("DBOUT.MDB"), QByteArray("an earlier output"));

        // Listed entries that are no copy of this program's, or not this user's, stay.
        fx.writeFile("notes.txt", "the user's");
        QFile list(fx.path("DBCopies.lst"));
        QVERIFY(list.open(QIODevice::Append));
        list.write(QFile::encodeName(fx.path("notes.txt")).toPercentEncoding() + '\n');
        list.close();
        QString foreign;
        if (::geteuid() == 0) {
            foreign = NewHiddenCopyBeside(fx.path("DBOUT.MDB"));
            QVERIFY(!foreign.isEmpty());
            const passwd* nobody = ::getpwnam("nobody");
            QVERIFY(nobody);
            QCOMPARE(::chown(QFile::encodeName(foreign).constData(), nobody->pw_uid, nobody->pw_gid), 0);
        }

        ModalScript script;
        fx.start();
        QStringList expected{QStringLiteral(".tezc-Ab12Cd")};
        if (!foreign.isEmpty())
            expected << QFileInfo(foreign).fileName();
        expected.sort();
        QCOMPARE(HiddenFiles(fx.folder()), expected);
        QCOMPARE(fx.readFile("notes.txt"), QByteArray("the user's"));
        QCOMPARE(fx.readFile("DBOUT.MDB"), QByteArray("an earlier output"));
        QVERIFY(!QFile::exists(fx.path("DBCopies.lst")));
        fx.stop();
    }

    // A list of copies that is no regular file (a FIFO blocks whoever opens it to read) gives a
    // record at start-up, and a run replacing an output fails its table saying why: the earlier
    // output stays as it was and no copy is left.
    void copiesListThatIsNoRegularFile()
    {
        ProgramFolderFixture fx;
        QCOMPARE(::mkfifo(QFile::encodeName(fx.path("DBCopies.lst")).constData(), 0600), 0);
        ModalScript script;
        fx.start();
        const QString refusal = QStringLiteral("DBCopies.lst cannot be used: it is no regular file");
        QCOMPARE(ErrorLogText(gsErrFile).count(refusal), 1);
        const QString src = fx.path("src.mdb");
        Sqlite(src, {"CREATE TABLE t (v TEXT)", "INSERT INTO t VALUES ('软件')"});
        fx.writeFile("DBOUT.MDB", "an earlier output");
        FrmDBConv& db = frmDBConv();
        gbOutputSettingOK = true;
        db.cboDBType->setCurrentIndex(0);
        db.lstTables_OLEDragDrop({src});
        QCOMPARE(db.lstTables->Rows(), 2);
        script.answer(vbYes); // replace the existing output
        db.MenuProc(QStringLiteral("IDM_FILE_RUN"));
        QCOMPARE(db.LastRunOutcome(), RunOutcome::Failed);
        QCOMPARE(fx.readFile("DBOUT.MDB"), QByteArray("an earlier output"));
        QCOMPARE(HiddenFiles(fx.folder()), QStringList());
        const QString log = ErrorLogText(gsErrFile);
        const QString record = QStringLiteral("The table %1 was not converted: the run ended: The program's record %2 "
                                              "cannot be used: it is no regular file")
                                   .arg(db.lstTables->TextMatrix(1, 2), fx.path("DBCopies.lst"));
        QVERIFY2(log.contains(record), qPrintable(log));
        fx.stop();
    }
};

TEZ_REGISTER_TEST(OutputCopiesTest)
#include "test_output_copies.moc"
