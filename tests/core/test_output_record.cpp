// Which existing files a run may write over: only the same row's own earlier output,
// unchanged since the program wrote it, as the program's record of its outputs tells. The
// record outlasts the process, and no project can make it vouch for another file.
#include "common/FileBytes.h"
#include "common/TestMain.h"
#include "core/OutputRecord.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

// A program folder of its own (TEZDESK_HOME) and a folder of files beside it.
class RecordFixture {
public:
    RecordFixture() : m_old(qgetenv("TEZDESK_HOME")) { useProgramFolder(QStringLiteral("program")); }
    ~RecordFixture() { qputenv("TEZDESK_HOME", m_old); }
    void useProgramFolder(const QString& name)
    {
        QDir().mkpath(path(name));
        qputenv("TEZDESK_HOME", QFile::encodeName(path(name)));
    }
    QString path(const QString& relative) const { return m_dir.path() + QLatin1Char('/') + relative; }
    QString make(const QString& relative, const QByteArray& bytes = "x") const
    {
        QDir().mkpath(QFileInfo(path(relative)).absolutePath());
        WriteFileBytes(path(relative), bytes);
        return path(relative);
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_old;
};

// The output as a run writes it: a new file under a temporary name, renamed into place.
void WriteAsARun(const QString& output, const QByteArray& bytes)
{
    WriteFileBytes(output + QStringLiteral(".new"), bytes);
    QVERIFY(::rename(QFile::encodeName(output + QStringLiteral(".new")).constData(), QFile::encodeName(output).constData()) == 0);
}

} // namespace

class OutputRecordTest : public QObject {
    Q_OBJECT
private slots:
    void whichOutputsARowMayWrite_data()
    {
        QTest::addColumn<QString>("setUp");    // what stands at the output before the check
        QTest::addColumn<QString>("output");   // relative to the fixture
        QTest::addColumn<QString>("refusal");  // the end of the refusal; "" when the row may write
        const QString notReplaced = QStringLiteral(" is not replaced: ");
        QTest::newRow("a new file") << "" << "out/a.txt" << "";
        QTest::newRow("a new file in a new folder") << "" << "out/new/a.txt" << "";
        QTest::newRow("a file of the user's") << "user" << "out/a.txt"
                                              << notReplaced + "it was there before and this row did not write it; move it away or choose another output";
        QTest::newRow("the row's own output") << "own" << "out/a.txt" << "";
        QTest::newRow("its own output through a link to its folder") << "own" << "via/a.txt" << "";
        QTest::newRow("its own output, changed since") << "own, changed" << "out/a.txt"
                                                       << notReplaced + "it was changed after this row wrote it; move it away or choose another output";
        QTest::newRow("its own output, replaced by the same bytes") << "own, replaced" << "out/a.txt"
                                                                    << notReplaced + "it was changed after this row wrote it; move it away or choose another output";
        QTest::newRow("another row's output") << "other row" << "out/a.txt"
                                              << notReplaced + "it was there before and this row did not write it; move it away or choose another output";
        QTest::newRow("a link to the user's file") << "link" << "out/a.txt"
                                                   << notReplaced + "a symbolic link stands there; move it away or choose another output";
        QTest::newRow("a link to nothing") << "dangling" << "out/a.txt"
                                           << notReplaced + "a symbolic link stands there; move it away or choose another output";
        QTest::newRow("a folder") << "folder" << "out/a.txt"
                                  << notReplaced + "a folder stands there; move it away or choose another output";
        QTest::newRow("a pipe") << "pipe" << "out/a.txt"
                                << notReplaced + "it is no regular file; move it away or choose another output";
        QTest::newRow("a path that goes up") << "" << "out/../b.txt" << " is not written: its path goes up a folder (\"..\")";
        QTest::newRow("the record") << "" << "program/Outputs.lst"
                                    << " is not written: it is the program's record of the outputs it wrote";
    }
    void whichOutputsARowMayWrite()
    {
        QFETCH(QString, setUp);
        QFETCH(QString, output);
        QFETCH(QString, refusal);
        RecordFixture f;
        const QString input = f.make(QStringLiteral("in/a.txt"));
        const QString target = f.path(QStringLiteral("out/a.txt"));
        QDir().mkpath(f.path(QStringLiteral("out")));
        QVERIFY(QFile::link(f.path(QStringLiteral("out")), f.path(QStringLiteral("via"))));
        if (setUp == QLatin1String("user")) {
            f.make(QStringLiteral("out/a.txt"), "mine");
        } else if (setUp.startsWith(QLatin1String("own")) || setUp == QLatin1String("other row")) {
            WriteAsARun(target, "converted");
            NoteOutputWritten(setUp == QLatin1String("other row") ? f.make(QStringLiteral("in/b.txt")) : input, target);
            if (setUp == QLatin1String("own, changed")) {
                QFile file(target);
                QVERIFY(file.open(QIODevice::Append));
                file.write("!");
            } else if (setUp == QLatin1String("own, replaced")) {
                QTest::qWait(20); // a later modification time
                QFile::remove(target);
                WriteFileBytes(target, "converted");
            }
        } else if (setUp == QLatin1String("link")) {
            QVERIFY(QFile::link(f.make(QStringLiteral("user/.bashrc")), target));
        } else if (setUp == QLatin1String("dangling")) {
            QVERIFY(QFile::link(f.path(QStringLiteral("user/.config/autostart/x.desktop")), target));
        } else if (setUp == QLatin1String("folder")) {
            QDir().mkpath(target);
        } else if (setUp == QLatin1String("pipe")) {
            QCOMPARE(::mkfifo(QFile::encodeName(target).constData(), 0600), 0);
        }
        const QString why = OutputReplaceRefusal(input, f.path(output));
        QCOMPARE(why, refusal.isEmpty() ? QString() : f.path(output) + refusal);
    }

    // The record is a file of the program folder: another process (another fixture folder
    // holding a copy of it) finds the row's own output in it; an entry made up by hand for
    // a file the program did not write vouches for nothing.
    void recordOutlivesTheProcess()
    {
        RecordFixture f;
        const QString input = f.make(QStringLiteral("in/a.txt"));
        const QString output = f.path(QStringLiteral("out/a.txt"));
        QDir().mkpath(f.path(QStringLiteral("out")));
        WriteAsARun(output, "converted");
        NoteOutputWritten(input, output);
        const QString user = f.make(QStringLiteral("home/.bashrc"), "# mine\n");
        const QByteArray record = ReadFileBytes(f.path(QStringLiteral("program/Outputs.lst")));
        QVERIFY(record.startsWith("tezdesk outputs 1\n"));

        f.useProgramFolder(QStringLiteral("later"));
        QVERIFY(!OutputReplaceRefusal(input, output).isEmpty()); // a program folder without the record
        const QByteArray forged = "1 2 7 0\t" + QFile::encodeName(input) + '\t' + QFile::encodeName(user) + '\n';
        WriteFileBytes(f.path(QStringLiteral("later/Outputs.lst")), record + forged);
        QCOMPARE(OutputReplaceRefusal(input, output), QString());
        QVERIFY(OutputReplaceRefusal(input, user).startsWith(user + QStringLiteral(" is not replaced: ")));
    }

    // A record cut short in its last line (the program stopped while it wrote) loses that
    // line only; a row written again and again keeps the record short.
    void recordStaysReadable()
    {
        RecordFixture f;
        const QString input = f.make(QStringLiteral("in/a.txt"));
        const QString output = f.path(QStringLiteral("out/a.txt"));
        QDir().mkpath(f.path(QStringLiteral("out")));
        WriteFileBytes(f.path(QStringLiteral("program/Outputs.lst")), "tezdesk outputs 1\n12 34 5 6\t/in/x.t");
        WriteAsARun(output, "converted");
        NoteOutputWritten(input, output);
        f.useProgramFolder(QStringLiteral("later"));
        QFile::copy(f.path(QStringLiteral("program/Outputs.lst")), f.path(QStringLiteral("later/Outputs.lst")));
        QCOMPARE(OutputReplaceRefusal(input, output), QString());

        for (int i = 0; i < 2500; ++i)
            NoteOutputWritten(input, output);
        const QByteArray record = ReadFileBytes(f.path(QStringLiteral("later/Outputs.lst")));
        QVERIFY2(record.count('\n') < 1100, QByteArray::number(record.count('\n')));
        QCOMPARE(OutputReplaceRefusal(input, output), QString());
    }
};

TEZ_REGISTER_TEST(OutputRecordTest)
#include "test_output_record.moc"
