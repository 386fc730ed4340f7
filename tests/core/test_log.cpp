#include "common/FileBytes.h"
#include "common/TestMain.h"
#include "core/Err.h"
#include "core/Log.h"
#include "platform/App.h"
#include "platform/CodePage.h"
#include "platform/ModalScript.h"
#include "platform/MsgBox.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

class LogTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

    // Writes through every writer: scheduleLine into a fresh schedule log (WriteTEXT), runLine
    // into the run log (WriteLog, switched on), and an error record of procName with the
    // description. Returns the schedule log's path.
    QString writeEveryLog(const QString& scheduleLine, const QString& runLine, const QString& procName,
                          const QString& description)
    {
        const QString path = dir.filePath("SchedLog.txt");
        QFile::remove(path);
        WriteTEXT(scheduleLine, path);
        gbRunLog = true;
        WriteLog(runLine);
        gbRunLog = false;
        Err().Set(53, description);
        ErrorLogQuiet(procName);
        return path;
    }

private slots:
    void init()
    {
        gsLogFile = dir.filePath("tezdesk.LOG");
        gsErrFile = dir.filePath("tezdesk.ERR");
        QFile::remove(gsLogFile);
        QFile::remove(gsErrFile);
        gbRunLog = false;
    }

    void errorRecordLayout_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("codeLine");
        QTest::newRow("positive") << 53 << QStringLiteral("运行错误, 代码:  53");
        QTest::newRow("negative") << -5 << QStringLiteral("运行错误, 代码: -5");
        QTest::newRow("zero") << 0 << QStringLiteral("运行错误, 代码:  0");
    }
    void errorRecordLayout()
    {
        QFETCH(int, number);
        QFETCH(QString, codeLine);
        try {
            throw RuntimeError(number, QStringLiteral("File not found"));
        } catch (...) {
            ErrorLog(QStringLiteral("InitMain"));
        }
        const QByteArray bytes = ReadFileBytes(gsErrFile);
        const QString text = FromGB(bytes);
        const QStringList lines = text.split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 7); // six lines, each ended by CR LF
        QVERIFY(QRegularExpression(QStringLiteral("^\\*\\*记录时间 - \\d\\d/\\d\\d/\\d\\d, \\d\\d:\\d\\d:\\d\\d $"))
                    .match(lines[0]).hasMatch());
        QCOMPARE(lines[1], QStringLiteral("处理程序: (InitMain)"));
        QCOMPARE(lines[2], codeLine);
        QCOMPARE(lines[3], QStringLiteral("消息: "));
        QCOMPARE(lines[4], QStringLiteral("     File not found"));
        QCOMPARE(lines[5], QString());
        QVERIFY(!bytes.contains('\n' + QByteArray("\n")));
        QCOMPARE(bytes.count("\r\n"), 6);
    }

    void recordsAppend()
    {
        Err().Number = 75;
        Err().Description = QStringLiteral("Path/File access error");
        ErrorLogQuiet(QStringLiteral("A"));
        ErrorLogQuiet(QStringLiteral("B"));
        const QString text = FromGB(ReadFileBytes(gsErrFile));
        QVERIFY(text.indexOf("处理程序: (A)") < text.indexOf("处理程序: (B)"));
    }

    void askReturnsAnswerAndShowsRecord_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("yes") << vbYes;
        QTest::newRow("no") << vbNo;
    }
    void askReturnsAnswerAndShowsRecord()
    {
        QFETCH(int, answer);
        SetAppTitle(QStringLiteral("Velmora"));
        ModalScript script;
        script.answer(answer);
        int result = 0;
        try {
            throw RuntimeError(53, QString());
        } catch (...) {
            result = ErrorLogAsk(QStringLiteral("ExecuteDocConv"));
        }
        QCOMPARE(result, answer);
        const auto& asked = script.asked().first();
        QVERIFY(asked.text.startsWith(QStringLiteral("处理程序: (ExecuteDocConv)\r\n")));
        QVERIFY(asked.text.endsWith(QStringLiteral("\r\n\r\n  是否要继续运行作业?")));
        QCOMPARE(asked.icon, vbExclamation);
        QCOMPARE(asked.buttons, vbYesNo);
        QCOMPARE(asked.title, QStringLiteral("Velmora"));
    }

    void runLogOnlyWhileSwitchedOn()
    {
        WriteLog(QStringLiteral("nothing"));
        QVERIFY(!QFile::exists(gsLogFile));
        gbRunLog = true;
        WriteLog(QStringLiteral("启动"));
        gbRunLog = false;
        const QString text = FromGB(ReadFileBytes(gsLogFile));
        QVERIFY(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d => 启动\r\n$"))
                    .match(text).hasMatch());
    }

    void writeTextAlwaysAppends()
    {
        const QString path = dir.filePath("SchedLog.txt");
        QFile::remove(path);
        WriteTEXT(QStringLiteral("一"), path);
        WriteTEXT(QStringLiteral("二"), path);
        QCOMPARE(FromGB(ReadFileBytes(path)), QStringLiteral("一\r\n二\r\n"));
    }

    void sizeChecks_data()
    {
        QTest::addColumn<bool>("errorLog");
        QTest::addColumn<int>("limit");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("kept");
        QTest::newRow("err at limit") << true << 100 << qint64(102400) << true;
        QTest::newRow("err over limit") << true << 100 << qint64(102401) << false;
        QTest::newRow("log at limit") << false << 200 << qint64(204800) << true;
        QTest::newRow("log over limit") << false << 200 << qint64(204801) << false;
    }
    void sizeChecks()
    {
        QFETCH(bool, errorLog);
        QFETCH(int, limit);
        QFETCH(qint64, size);
        QFETCH(bool, kept);
        const QString path = errorLog ? gsErrFile : gsLogFile;
        WriteFileBytes(path, QByteArray(size, 'x'));
        if (errorLog)
            CheckErrFileSize(limit);
        else
            CheckLogFileSize(limit);
        QCOMPARE(QFile::exists(path), kept);
    }

    // A path or name gone wild (megabytes of it) is written once, cut to its start and its
    // end around a marker, in each log; a text of the limit's length stays whole, and no
    // character made of two units is cut in two.
    void longTextsCutInEveryLog_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("logged");
        const QString a4096(4096, QLatin1Char('a'));
        QTest::newRow("at the limit") << a4096 << a4096;
        QTest::newRow("one over") << a4096 + QLatin1Char('b')
                                  << QString(2048, QLatin1Char('a')) + QStringLiteral(" ...[1 characters left out]... ")
                                         + QString(2047, QLatin1Char('a')) + QLatin1Char('b');
        const QString pair = QStringLiteral("\U00020BB7"); // 𠮷, two units
        const QString across = QString(2047, QLatin1Char('x')) + pair + QString(3000, QLatin1Char('y')) + pair
            + QString(2047, QLatin1Char('z'));
        QTest::newRow("pairs at both cuts") << across
                                            << QString(2047, QLatin1Char('x')) + QStringLiteral(" ...[3004 characters left out]... ")
                                                   + QString(2047, QLatin1Char('z'));
    }
    void longTextsCutInEveryLog()
    {
        QFETCH(QString, text);
        QFETCH(QString, logged);
        QCOMPARE(LoggedText(text), logged);
        const QString huge = QStringLiteral("SchedConv:/") + QString(3'000'000, QChar(0x8F6F)) + QStringLiteral(".wsp, 18:00");
        const QString path = writeEveryLog(huge, huge, huge, huge);
        for (const QString& file : {path, gsLogFile, gsErrFile}) {
            const QString written = FromGB(ReadFileBytes(file));
            QVERIFY2(written.size() < 9000, qPrintable(file));
            QVERIFY(written.contains(QStringLiteral("SchedConv:/软软")));
            QVERIFY(written.contains(QStringLiteral("软软.wsp, 18:00")));
            QVERIFY(written.contains(QStringLiteral(" ...[2995926 characters left out]... ")));
        }
    }

    // A name holding control characters cannot break a record, forge a line of its own or
    // steer the terminal that shows the log: each is written as a readable escape, in every
    // log and every field of a record.
    void controlCharactersEscapedInEveryLog_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("logged");
        QTest::newRow("line break forging a line")
            << QStringLiteral("/in/a.txt\r\n2026-01-01 10:00:00 => All rows converted")
            << QStringLiteral("/in/a.txt\\r\\n2026-01-01 10:00:00 => All rows converted");
        QTest::newRow("terminal escape clearing the screen") << QStringLiteral("/in/\x1b[2J\x1b[Hb.txt")
                                                             << QStringLiteral("/in/\\x1b[2J\\x1b[Hb.txt");
        QTest::newRow("bell, NUL and DEL") << QStringLiteral("a\x07z") + QChar(0) + QStringLiteral("\x7f.txt")
                                           << QStringLiteral("a\\x07z\\x00\\x7f.txt");
        QTest::newRow("C1 control sequence introducer") << QStringLiteral("a\u009B2Jb") << QStringLiteral("a\\x9b2Jb");
        QTest::newRow("line separator and right-to-left override") << QStringLiteral("软件\u2028\u202Etxt.exe")
                                                                   << QStringLiteral("软件\\u2028\\u202etxt.exe");
        QTest::newRow("tab and Chinese stay") << QStringLiteral("鼠标\t滑鼠") << QStringLiteral("鼠标\t滑鼠");
    }
    void controlCharactersEscapedInEveryLog()
    {
        QFETCH(QString, name);
        QFETCH(QString, logged);
        QCOMPARE(LoggedText(name), logged);
        const QString path = writeEveryLog(QStringLiteral("SchedConv:") + name, QStringLiteral("Document Opened:") + name,
                                           QStringLiteral("ExecuteDocConv ") + name, name + QStringLiteral(": cannot be read"));
        const QString schedule = FromGB(ReadFileBytes(path));
        const QString run = FromGB(ReadFileBytes(gsLogFile));
        const QString errors = FromGB(ReadFileBytes(gsErrFile));
        QCOMPARE(schedule, QStringLiteral("SchedConv:") + logged + QStringLiteral("\r\n"));
        QVERIFY(run.endsWith(QStringLiteral(" => Document Opened:") + logged + QStringLiteral("\r\n")));
        QCOMPARE(run.count(QLatin1Char('\n')), 1);
        const QStringList lines = errors.split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 7);
        QCOMPARE(lines[1], QStringLiteral("处理程序: (ExecuteDocConv ") + logged + QStringLiteral(")"));
        QCOMPARE(lines[4], QStringLiteral("     ") + logged + QStringLiteral(": cannot be read"));
    }

    void missingLogIsNoError()
    {
        CheckLogFileSize(200);
        CheckErrFileSize(100);
        QVERIFY(!QFile::exists(gsErrFile));
    }
};

TEZ_REGISTER_TEST(LogTest)
#include "test_log.moc"
