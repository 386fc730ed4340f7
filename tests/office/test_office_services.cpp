// Office services without a running office: detection of a user's office, what the start,
// the Word 97 copy and the converters do when the office cannot be started or the document
// is not there.
#include "common/OfficeTestSupport.h"
#include "common/TestMain.h"
#include "platform/ModalScript.h"
#include "platform/MsgBox.h"

#include "core/Err.h"
#include "core/LoadedTableList.h"
#include "core/dlgProgress.h"
#include "office/OfficeFailure.h"
#include "office/OfficeServices.h"
#include "office/OfficeSession.h"
#include "office/basMSOUtil.h"
#include "platform/office/OfficeDocument.h"
#include "platform/office/PipeSockets.h"
#include "platform/office/UserOffice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopedValueRollback>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <algorithm>
#include <cstring>
#include <functional>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using office_tests::ErrorLogFile;

namespace {

// A process whose program is named like the office's: a copy of the shell that waits.
class FakeOffice {
public:
    explicit FakeOffice(const QStringList& extraArguments = {})
    {
        const QString program = m_dir.filePath(QStringLiteral("soffice.bin"));
        QFile::copy(QStringLiteral("/bin/sh"), program);
        m_process.start(program, QStringList{QStringLiteral("-c"), QStringLiteral("sleep 30; true")} + extraArguments);
        m_process.waitForStarted();
    }
    ~FakeOffice()
    {
        m_process.kill();
        m_process.waitForFinished();
    }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
};

// While alive, the program's office is one that cannot start (its program folder is empty).
class OfficeNotInstalled {
public:
    OfficeNotInstalled()
    {
        office::OfficeSettings settings;
        settings.programDir = m_dir.path();
        settings.profileDir = m_dir.filePath(QStringLiteral("profile"));
        office_session::SetProgramOfficeSettings(settings);
    }
    ~OfficeNotInstalled() { office_session::SetProgramOfficeSettings(office::DefaultOfficeSettings()); }

private:
    QTemporaryDir m_dir;
};

// A Unix socket bound at path; when listen, the open socket that listens there (closed by
// the caller), else -1 with only the socket file left.
int BoundSocket(const QString& path, bool listen)
{
    const QByteArray native = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, native.constData(), std::min<size_t>(native.size(), sizeof(address.sun_path) - 1));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0)
        return -2;
    if (listen && ::listen(fd, 1) == 0)
        return fd;
    ::close(fd);
    return -1;
}

}  // namespace

class TestOfficeServices : public QObject {
    Q_OBJECT
private slots:
    // Only an office that runs on the program office's profile is reported: the program's
    // office would hand its work to it. The user's own office, on its own profile, is never
    // shared, nor is the office this program started.
    void detectionFindsOnlyAnOfficeOnTheProgramsProfile_data()
    {
        QTest::addColumn<QString>("profile"); // "program", "other" or "" (the default one)
        QTest::addColumn<QString>("pipe");
        QTest::addColumn<bool>("reported");
        const QString thisProcess = office::ThisProcessPipePrefix() + QStringLiteral("0");
        QTest::newRow("user's office, default profile") << "" << "" << false;
        QTest::newRow("user's office, its own profile") << "other" << "" << false;
        QTest::newRow("this program's office") << "program" << thisProcess << false;
        QTest::newRow("another office on the program's profile") << "program" << "" << true;
        QTest::newRow("another program process's office on it")
            << "program" << office::OwnPipePrefix() + QStringLiteral("1-0") << true;
    }
    void detectionFindsOnlyAnOfficeOnTheProgramsProfile()
    {
        QFETCH(QString, profile);
        QFETCH(QString, pipe);
        QFETCH(bool, reported);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("profile")) && QDir(dir.path()).mkpath(QStringLiteral("other")));
        office::OfficeSettings settings = office::DefaultOfficeSettings();
        settings.profileDir = dir.filePath(QStringLiteral("profile"));
        office_session::SetProgramOfficeSettings(settings);
        ErrorLogFile log;
        QVERIFY(!DetectWord());
        QStringList arguments;
        if (!profile.isEmpty())
            arguments << QStringLiteral("-env:UserInstallation=")
                    + QUrl::fromLocalFile(dir.filePath(profile == QLatin1String("program") ? QStringLiteral("profile") : profile))
                          .toString(QUrl::FullyEncoded);
        if (!pipe.isEmpty())
            arguments << QStringLiteral("--accept=pipe,name=") + pipe + QStringLiteral(";urp;");
        {
            FakeOffice office(arguments);
            QCOMPARE(DetectWord(), reported);
            QCOMPARE(DetectExcel(), reported);
            QCOMPARE(DetectPowerPoint(), reported);
        }
        office_session::SetProgramOfficeSettings(office::DefaultOfficeSettings());
        QVERIFY(log.procedures().isEmpty());
    }

    // The sockets that offices of ended program runs left go at the next start; a socket
    // something listens on, one of a program process still running, a file that is no
    // socket, a link and another program's socket stay. An office's own socket goes when it
    // has ended.
    void leftOfficeSocketsRemoved_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<bool>("removed");
        QTest::newRow("of an ended program run") << "ended" << true;
        QTest::newRow("listened on") << "listened" << false;
        QTest::newRow("of a running program") << "running" << false;
        QTest::newRow("not a socket") << "file" << false;
        QTest::newRow("a link to a socket") << "link" << false;
        QTest::newRow("another program's") << "other" << false;
    }
    void leftOfficeSocketsRemoved()
    {
        QFETCH(QString, what);
        QFETCH(bool, removed);
        QTemporaryDir dir;
        QProcess ended;
        ended.start(QStringLiteral("/bin/true"));
        QVERIFY(ended.waitForFinished());
        const qint64 endedPid = ended.processId() > 0 ? ended.processId() : 999999;
        const qint64 pid = what == QLatin1String("running") ? qint64(getppid()) : endedPid;
        const QString prefix = QStringLiteral("OSL_PIPE_%1_").arg(getuid());
        const QString name = what == QLatin1String("other") ? prefix + QStringLiteral("other-pipe")
                                                            : prefix + office::OwnPipePrefix() + QStringLiteral("%1-0").arg(pid);
        const QString path = dir.filePath(name);
        int listening = -1;
        if (what == QLatin1String("file")) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else if (what == QLatin1String("link")) {
            QVERIFY(BoundSocket(dir.filePath(QStringLiteral("elsewhere")), false) < 0);
            QVERIFY(QFile::link(dir.filePath(QStringLiteral("elsewhere")), path));
        } else {
            listening = BoundSocket(path, what == QLatin1String("listened"));
        }
        office::RemoveStalePipeSockets({dir.path()});
        QCOMPARE(!QFileInfo(path).exists() && !QFileInfo(path).isSymLink(), removed);
        if (listening >= 0)
            ::close(listening);
        // Once its office has ended, a pipe's own socket goes, whatever its process.
        if (what == QLatin1String("running") || what == QLatin1String("listened")) {
            office::RemovePipeSocket(name.mid(prefix.size()), {dir.path()});
            QVERIFY(!QFileInfo::exists(path));
        }
    }

    void startFailsWithOneRecordUnderTheStartsName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("Word") << QStringLiteral("InitWordApp");
        QTest::newRow("Excel") << QStringLiteral("InitExcelApp");
        QTest::newRow("PowerPoint") << QStringLiteral("InitPowerPointApp");
    }
    void startFailsWithOneRecordUnderTheStartsName()
    {
        QFETCH(QString, name);
        const std::map<QString, std::function<bool()>> starts{
            {QStringLiteral("InitWordApp"), InitWordApp},
            {QStringLiteral("InitExcelApp"), InitExcelApp},
            {QStringLiteral("InitPowerPointApp"), InitPowerPointApp}};
        OfficeNotInstalled notInstalled;
        ErrorLogFile log;
        QVERIFY(!starts.at(name)());
        QCOMPARE(log.procedures(), QStringList{name});
        QVERIFY(!gWordApp && !gExcelApp && !gPPTApp);
        QVERIFY(!office_session::IsHeld());
        QCOMPARE(Err().Number, errCannotCreateObject);
    }

    void quitWithoutAStartSucceeds()
    {
        ErrorLogFile log;
        QVERIFY(ExitWordApp());
        QVERIFY(ExitExcelApp());
        QVERIFY(ExitPowerPointApp());
        QVERIFY(log.procedures().isEmpty());
    }

    // The Word 97 copy traps nothing: the failure reaches the caller, nothing is logged,
    // and no output appears.
    void word8CopyFailsTowardTheCaller_data()
    {
        QTest::addColumn<bool>("inputExists");
        QTest::addColumn<int>("number");
        QTest::newRow("office not installed") << true << errCannotCreateObject;
        QTest::newRow("document missing") << false << errFileNotFound;
    }
    void word8CopyFailsTowardTheCaller()
    {
        QFETCH(bool, inputExists);
        QFETCH(int, number);
        OfficeNotInstalled notInstalled;
        ErrorLogFile log;
        QTemporaryDir dir;
        const QString input = dir.filePath(QStringLiteral("in.doc"));
        const QString output = dir.filePath(QStringLiteral("out.doc"));
        if (inputExists)
            QVERIFY(office_tests::WriteBytes(input, office_tests::RtfBody(QStringLiteral("正文"))));
        try {
            WordSaveAsWord8(input, output);
            QFAIL("no failure reached the caller");
        } catch (const RuntimeError& e) {
            QCOMPARE(e.number(), number);
        }
        QVERIFY(!QFile::exists(output));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), inputExists ? 1 : 0);
        QVERIFY(log.procedures().isEmpty());
    }

    // A converter whose output is its input converts nothing and writes a record.
    void convertersRefuseTheirOwnInput()
    {
        ErrorLogFile log;
        QTemporaryDir dir;
        DlgProgress progress;
        const QString src = dir.filePath(QStringLiteral("a.doc"));
        // Only the Word converter asks whether to go on (attended); the others record quietly.
        ModalScript modal;
        modal.answer(vbYes);
        QVERIFY(!ConvertDOC(progress, src, src, ConvFlags{true, true, true, true}));
        QVERIFY(!ConvertXLS(progress, src, src, ConvFlags{true, true, true, true}));
        QVERIFY(!ConvertPPT(progress, src, src, ConvFlags{true, true, true, true}));
        QCOMPARE(modal.unexpected(), 0);
        QCOMPARE(modal.messages().size(), 1);
        QCOMPARE(log.procedures(), (QStringList{QStringLiteral("ConvertDOC"), QStringLiteral("ConvertXLS"),
                                                QStringLiteral("ConvertPPT")}));
    }

    void loadFiltersByKind_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("accepted");
        const int text = int(office::DocumentKind::Text);
        const int sheet = int(office::DocumentKind::Spreadsheet);
        const int slides = int(office::DocumentKind::Presentation);
        QTest::newRow("doc") << QStringLiteral("MS Word 97") << text << true;
        QTest::newRow("docx") << QStringLiteral("MS Word 2007 XML") << text << true;
        QTest::newRow("rtf") << QStringLiteral("Rich Text Format") << text << true;
        QTest::newRow("plain text as doc") << QStringLiteral("Text") << text << false;
        QTest::newRow("html as doc") << QStringLiteral("HTML (StarWriter)") << text << false;
        QTest::newRow("xls as doc") << QStringLiteral("MS Excel 97") << text << false;
        QTest::newRow("xls") << QStringLiteral("MS Excel 97") << sheet << true;
        QTest::newRow("xlsx") << QStringLiteral("Calc MS Excel 2007 XML") << sheet << true;
        QTest::newRow("csv as xls") << QStringLiteral("Text - txt - csv (StarCalc)") << sheet << false;
        QTest::newRow("ppt") << QStringLiteral("MS PowerPoint 97") << slides << true;
        QTest::newRow("pptx") << QStringLiteral("Impress MS PowerPoint 2007 XML") << slides << true;
        QTest::newRow("doc as ppt") << QStringLiteral("MS Word 97") << slides << false;
    }
    void loadFiltersByKind()
    {
        QFETCH(QString, filter);
        QFETCH(int, kind);
        QFETCH(bool, accepted);
        QCOMPARE(office::FilterIsOfKind(filter, office::DocumentKind(kind)), accepted);
    }
};

TEZ_REGISTER_TEST(TestOfficeServices)
#include "test_office_services.moc"
