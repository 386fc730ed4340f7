// Folder-tree runs in other processes, each in its own program folder: two program folders
// converting one tree into one output folder at the same time (every output put in place by
// one run only and recorded as its own by it; every row of the other run failed with a
// message, none lost), and a run killed mid-way, after which the next run replaces the
// program's own outputs without refusing one and removes what the killed run left.
#include "RunFixture.h"
#include "batch/BatchRuns.h"
#include "common/TestMain.h"
#include "core/ConvertOptions.h"
#include "platform/ModalScript.h"
#include "platform/MsgBox.h"

#include <QDirIterator>
#include <QHash>
#include <QProcess>

#include <sys/stat.h>

namespace {

const QString kSimplified = QStringLiteral("软件和鼠标，头发发展。\r\n");

// The folder row run of tree_run_main in the program folder home.
class TreeRun {
public:
    TreeRun(const QString& home, const QString& in, const QString& out, bool stop = false)
    {
        QDir().mkpath(home);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TEZDESK_HOME"), home);
        m_process.setProcessEnvironment(environment);
        QStringList arguments{in, out};
        if (stop)
            arguments << QStringLiteral("stop");
        m_process.start(QStringLiteral(TEZDESK_BATCH_TREE_RUN), arguments);
    }
    ~TreeRun()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    // The next line the program prints (empty when it ended or took too long).
    QByteArray line()
    {
        while (!m_process.canReadLine())
            if (!m_process.waitForReadyRead(120000))
                return QByteArray();
        return m_process.readLine().trimmed();
    }
    void go()
    {
        m_process.write("go\n");
        m_process.waitForBytesWritten();
    }
    void killNow()
    {
        m_process.kill(); // SIGKILL
        m_process.waitForFinished();
    }

private:
    QProcess m_process;
};

// The files under a folder (relative paths), hidden ones included.
QStringList FilesUnder(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

// The outputs a program folder's record says its runs wrote: each row's files by their marks.
QHash<QByteArray, QList<QByteArray>> Recorded(const QString& home)
{
    QHash<QByteArray, QList<QByteArray>> marks;
    QFile record(QDir(home).filePath(QStringLiteral("Outputs.lst")));
    if (!record.open(QIODevice::ReadOnly))
        return marks;
    for (const QByteArray& line : record.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() == 3)
            marks[QByteArray::fromPercentEncoding(fields[1]) + '\0' + QByteArray::fromPercentEncoding(fields[2])] << fields[0];
    }
    return marks;
}

// Whether the file now at output is the one the record says the row reading input wrote.
bool RecordedAsWritten(const QHash<QByteArray, QList<QByteArray>>& record, const QString& input, const QString& output)
{
    struct stat st {};
    if (::stat(QFile::encodeName(output).constData(), &st) != 0)
        return false;
    const QByteArray mark = QByteArray::number(qulonglong(st.st_dev)) + ' ' + QByteArray::number(qulonglong(st.st_ino)) + ' ' +
                            QByteArray::number(qlonglong(st.st_size)) + ' ' +
                            QByteArray::number(qlonglong(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec);
    const auto place = [](const QString& path) {
        const QFileInfo info(path);
        return QFile::encodeName(info.dir().canonicalPath() + QLatin1Char('/') + info.fileName());
    };
    return record.value(place(input) + '\0' + place(output)).contains(mark);
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class TestConcurrentRuns : public QObject {
    Q_OBJECT

private slots:
    // Two program folders run one tree into one output folder at once. Each output is the
    // one file one of them put in place and recorded as its own; the other one's row for it
    // failed with a message naming it; no row is lost; no run removed the other's files.
    void twoProgramFoldersIntoOneFolder()
    {
        RunFixture f;
        QStringList inputs;
        for (int d = 0; d < 3; ++d)
            for (int n = 0; n < 300; ++n)
                inputs << f.makeFile(QStringLiteral("in/d%1/f%2.txt").arg(d).arg(n), Gb(kSimplified));
        const QString in = f.path(QStringLiteral("in"));
        const QString out = f.path(QStringLiteral("out"));
        const QStringList homes{f.path(QStringLiteral("homeA")), f.path(QStringLiteral("homeB"))};
        TreeRun a(homes[0], in, out), b(homes[1], in, out);
        QCOMPARE(a.line(), QByteArray("ready"));
        QCOMPARE(b.line(), QByteArray("ready"));
        a.go();
        b.go();
        QVERIFY(!a.line().isEmpty());
        QVERIFY(!b.line().isEmpty());

        const QByteArray converted = Big5(QStringLiteral("軟體和滑鼠，頭髮發展。\r\n"));
        const QHash<QByteArray, QList<QByteArray>> records[2] = {Recorded(homes[0]), Recorded(homes[1])};
        QByteArray logs[2];
        for (int r = 0; r < 2; ++r)
            logs[r] = ReadAll(QDir(homes[r]).filePath(QStringLiteral("tezdesk.ERR")));
        int placed[2] = {0, 0};
        for (const QString& input : inputs) {
            const QString output = out + input.mid(in.size());
            QCOMPARE(ReadAll(output), converted);
            bool written[2];
            for (int r = 0; r < 2; ++r) {
                written[r] = RecordedAsWritten(records[r], input, output);
                placed[r] += written[r] ? 1 : 0;
                // A row that did not write its output failed with a record naming it.
                QVERIFY2(written[r] || logs[r].contains(QFile::encodeName(input) + ": "), qPrintable(input));
            }
            QVERIFY2(written[0] != written[1], qPrintable(output));
        }
        QCOMPARE(placed[0] + placed[1], int(inputs.size()));
        for (const QByteArray& log : logs)
            QVERIFY2(!log.contains("No such file"), log.constData());
        QCOMPARE(FilesUnder(out).filter(QStringLiteral(".tezc-")), QStringList());
    }

    // A run killed mid-way (stopped at a workbook once the outputs before it are in place),
    // then run again in the same program folder: every output the killed run wrote is
    // replaced as the row's own, none refused; what the killed run left (its private folders
    // beside the outputs and in the temporary folder) is gone.
    void killedRunThenRerun()
    {
        RunFixture f;
        for (int d = 0; d < 2; ++d)
            for (int n = 0; n < 300; ++n)
                f.makeFile(QStringLiteral("in/d%1/f%2.txt").arg(d).arg(n), Gb(kSimplified));
        f.makeFile(QStringLiteral("in/d2/book.xls"), "XLS");
        for (int n = 0; n < 20; ++n)
            f.makeFile(QStringLiteral("in/d2/g%1.txt").arg(n), Gb(kSimplified));
        const QString in = f.path(QStringLiteral("in"));
        const QString out = f.path(QStringLiteral("out"));
        QString stage;
        {
            TreeRun killed(f.path(QStringLiteral("home")), in, out, true);
            QCOMPARE(killed.line(), QByteArray("ready"));
            killed.go();
            const QByteArray writing = killed.line();
            QVERIFY2(writing.startsWith("writing "), writing.constData());
            stage = QFileInfo(QFile::decodeName(writing.mid(8))).path();
            killed.killNow();
        }
        QCOMPARE(FilesUnder(out + QStringLiteral("/d0")).filter(QStringLiteral(".txt")).size(), 300);
        QVERIFY(QFileInfo::exists(stage));

        Office().InitExcelApp = [] { return true; };
        Office().ExitExcelApp = [] {};
        Office().ConvertXLS = [](DlgProgress&, const QString&, const QString& output, ConvFlags) {
            WriteFileBytes(output, "converted");
            return true;
        };
        auto grid = MakeEmptyFileGrid(QStringLiteral("lstPath"));
        AddRow(grid.get(), in, out, FileRowText);
        ModalScript modal;
        modal.answer(vbOK);
        QVERIFY(ExecutePathConv(grid.get(), ConvFlags{true, true, false, false}, gcolHtmlExt, true, true));
        QCOMPARE(f.errorRecords(QStringLiteral("ExecutePathConv")), 0);
        QCOMPARE(f.read(QStringLiteral("out/d2/book.xls")), QByteArray("converted"));
        QCOMPARE(f.read(QStringLiteral("out/d0/f7.txt")), Big5(QStringLiteral("軟體和滑鼠，頭髮發展。\r\n")));
        QCOMPARE(FilesUnder(out).filter(QStringLiteral(".tezc-")), QStringList());
        QVERIFY(!QFileInfo::exists(stage));
        QCOMPARE(f.read(QStringLiteral("home/Temporaries.lst")), QByteArray("tezdesk temporaries 1\n"));
    }
};

TEZ_REGISTER_TEST(TestConcurrentRuns)
#include "test_concurrent_runs.moc"
