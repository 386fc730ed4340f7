// The office layer against a real headless office: its start and stop, documents loaded and
// stored, replace-all and the texts of a document, bad documents, a killed or hanging office.
// One office serves the whole test; tests that need an office of their own say so.
#include "common/OfficeTestSupport.h"
#include "common/TestMain.h"

#include "platform/office/OfficeError.h"
#include "platform/office/OfficeSuite.h"
#include "platform/office/UserOffice.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>
#include <sched.h>
#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using office::DocumentKind;
using office::OfficeError;
using office::OfficeFailure;
using office_tests::DocumentTexts;
using office_tests::FiveTexts;
using office_tests::SortedTexts;

namespace {

// Whether a process is gone (or only waits to be reaped).
bool ProcessGone(long pid)
{
    // The file cannot be opened once the process is gone and reaped, so a failed open counts as
    // gone.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray text = stat.readAll();
    // The state letter follows the last ')' and one space; the last one is searched because the
    // command name in parentheses may itself hold a ')'. For "12 (x) S 1" the ')' is at index 5,
    // so index 7 gives 'S', not gone; a 'Z' (zombie) counts as gone.
    return text.mid(text.lastIndexOf(')') + 2, 1) == "Z";
}

// Polls every 50 ms and returns true as soon as the process is gone, so a process already gone
// costs no wait; false once more than timeoutMs has passed.
bool WaitUntilGone(long pid, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!ProcessGone(pid)) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QThread::msleep(50);
    }
    return true;
}

// Where the office makes its pipes' sockets, and their names.
const QString kSocketFolder = QStringLiteral("/tmp");
// The user id keeps one user's pipes apart from another's: uid 1000 gives "OSL_PIPE_1000_".
QString SocketPrefix() { return QStringLiteral("OSL_PIPE_%1_").arg(getuid()); }

// Whether something listens on the Unix socket at path.
bool Listened(const QString& path)
{
    // The path is cut to one byte short of sun_path, so the zeroed address always keeps a
    // terminating zero.
    const QByteArray native = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, native.constData(), std::min<size_t>(native.size(), sizeof(address.sun_path) - 1));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // Connecting succeeds only while a process listens; a socket file left with no listener fails
    // here and counts as not listened.
    const bool listened = fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    if (fd >= 0)
        ::close(fd);
    return listened;
}

// The sockets of the offices this test process started, as full paths.
QStringList OwnSockets()
{
    QStringList paths;
    // Sockets are neither files nor folders, so the System filter is what makes entryList return
    // them.
    for (const QString& name :
         QDir(kSocketFolder).entryList({SocketPrefix() + office::ThisProcessPipePrefix() + QLatin1Char('*')}, QDir::System))
        paths << QDir(kSocketFolder).filePath(name);
    return paths;
}

}  // namespace

// All tests share m_suite, started once in initTestCase; its profile and every document live in
// m_dir.
class TestOfficeSuite : public QObject {
    Q_OBJECT
private:
    // Holds the profiles and documents of all tests; it is removed with the test object.
    QTemporaryDir m_dir;
    // Created and started in initTestCase and stopped in cleanupTestCase; tests that need other
    // settings make an OfficeSuite of their own.
    std::unique_ptr<office::OfficeSuite> m_suite;

    // Each profile name gives its own folder, so suites made by different tests never share a
    // profile.
    office::OfficeSettings settings(const QString& profileName) const
    {
        office::OfficeSettings s = office::DefaultOfficeSettings();
        s.profileDir = m_dir.filePath(profileName);
        return s;
    }
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QString writeRtf(const QString& name, const DocumentTexts& texts) const
    {
        const QString file = path(name);
        office_tests::WriteBytes(file, office_tests::RtfDocument(texts));
        return file;
    }
    // A Word 97 document with the five texts.
    QString writeDoc(const QString& name, const DocumentTexts& texts) const
    {
        // Needs m_suite running. The RTF source is kept next to the result: writeDoc("five.doc")
        // leaves five.doc.rtf and five.doc.
        office::OfficeDocument document = m_suite->Load(writeRtf(name + QStringLiteral(".rtf"), texts), DocumentKind::Text);
        document.StoreAs(path(name), QString::fromLatin1(office::kFilterWord97));
        return path(name);
    }
    // Hidden files are listed too, so a leftover temporary file starting with a dot is still seen.
    QStringList filesIn(const QString& folder) const { return QDir(folder).entryList(QDir::Files | QDir::Hidden); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_suite = std::make_unique<office::OfficeSuite>(settings(QStringLiteral("profile")));
        // Every test that uses m_suite relies on this office running.
        m_suite->Start();
    }
    void cleanupTestCase()
    {
        // Read before Stop, so the wait below follows the process that was stopped.
        const long pid = m_suite->ProcessId();
        m_suite->Stop();
        QVERIFY(!m_suite->IsRunning());
        QVERIFY(WaitUntilGone(pid, 5000));
        // A second Stop on a stopped suite must not throw.
        m_suite->Stop();
    }

    void officeIsTheProgramsOwn()
    {
        QVERIFY(m_suite->IsRunning());
        QVERIFY(!m_suite->ProductName().isEmpty());
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(m_suite->ProcessId()));
        QVERIFY(cmdline.open(QIODevice::ReadOnly));
        // The command line holds the arguments separated by zero bytes; contains() finds each one
        // inside it.
        const QByteArray arguments = cmdline.readAll();
        QVERIFY(arguments.contains("pipe,name=" + office::OwnPipePrefix().toLatin1()));
        QVERIFY(arguments.contains(QFile::encodeName(path(QStringLiteral("profile")))));
        // A leading '/' means the office program was started by its full path.
        QVERIFY(arguments.startsWith("/"));
        // This file exists only if the office wrote its profile into the folder it was given.
        QVERIFY(QFile::exists(path(QStringLiteral("profile/user/registrymodifications.xcu"))));
    }

    // The office layer's component runs the conversions inside the office: an office that
    // cannot load it does not start, says which file, and leaves no process behind.
    void officeWithoutTheProgramsComponentDoesNotStart_data()
    {
        QTest::addColumn<QString>("library");
        QTest::addColumn<QByteArray>("content");
        // No content: the file is never written, so the library path does not exist.
        QTest::newRow("missing") << QStringLiteral("missing.so") << QByteArray();
        QTest::newRow("not a library") << QStringLiteral("text.so") << QByteArray("not a library");
    }
    void officeWithoutTheProgramsComponentDoesNotStart()
    {
        QFETCH(QString, library);
        QFETCH(QByteArray, content);
        // The "missing" row skips this, leaving no file at the path.
        if (!content.isEmpty())
            office_tests::WriteBytes(path(library), content);
        office::OfficeSettings s = settings(QStringLiteral("profile-") + library);
        s.componentLibrary = path(library);
        // A suite of its own, so the shared office stays untouched by a failed start.
        office::OfficeSuite suite(s);
        try {
            suite.Start();
            QFAIL("the office started without the program's component");
        } catch (const OfficeError& e) {
            QCOMPARE(e.failure(), OfficeFailure::StartFailed);
            QVERIFY2(e.message().contains(path(library)), qPrintable(e.message()));
        }
        QVERIFY(!suite.IsRunning());
        // A process id of 0 means no process was left after the failed start.
        QCOMPARE(suite.ProcessId(), 0L);
    }

    // The office runs on one processor; the thread that calls it joins that processor for a
    // call only, so that threads it starts later (a run's pool) are not squeezed onto it.
    void callsGiveTheCallerItsProcessorsBack()
    {
        cpu_set_t before;
        QCOMPARE(sched_getaffinity(0, sizeof before, &before), 0);
        // With a single processor, pinning the office could not be told apart from the caller's
        // own mask.
        if (CPU_COUNT(&before) < 2)
            QSKIP("this process may run on one processor only");
        const QString doc = writeDoc(QStringLiteral("pinned.doc"), FiveTexts());
        // One call into the office, during which the calling thread joins the office's processor.
        QCOMPARE(SortedTexts(m_suite->Load(doc, DocumentKind::Text).Texts()), SortedTexts(FiveTexts()));
        cpu_set_t after;
        QCOMPARE(sched_getaffinity(0, sizeof after, &after), 0);
        // After the call the caller's mask must be exactly what it was before.
        QVERIFY(CPU_EQUAL(&before, &after));
        cpu_set_t office;
        // The office process itself stays pinned to a single processor.
        QCOMPARE(sched_getaffinity(pid_t(m_suite->ProcessId()), sizeof office, &office), 0);
        QCOMPARE(CPU_COUNT(&office), 1);
    }

    void fiveTextsSurviveWordFormatAndRtf()
    {
        const QString doc = writeDoc(QStringLiteral("five.doc"), FiveTexts());
        office::OfficeDocument reloaded = m_suite->Load(doc, DocumentKind::Text);
        // FilterName reports the filter the office chose when it detected the file's format.
        QCOMPARE(reloaded.FilterName(), QStringLiteral("MS Word 97"));
        QCOMPARE(SortedTexts(reloaded.Texts()), SortedTexts(FiveTexts()));
        reloaded.StoreAs(path(QStringLiteral("five.rtf")), QString::fromLatin1(office::kFilterRtf));
        // The stored file must really be RTF, not a Word file with an .rtf name.
        QVERIFY(office_tests::ReadBytes(path(QStringLiteral("five.rtf"))).startsWith("{\\rtf"));
        office::OfficeDocument rtf = m_suite->Load(path(QStringLiteral("five.rtf")), DocumentKind::Text);
        QCOMPARE(rtf.FilterName(), QStringLiteral("Rich Text Format"));
        QCOMPARE(SortedTexts(rtf.Texts()), SortedTexts(FiveTexts()));
    }

    void storeInPlaceReplacesTheFileWhole()
    {
        const QString doc = writeDoc(QStringLiteral("inplace.doc"), FiveTexts());
        {
            office::OfficeDocument document = m_suite->Load(doc, DocumentKind::Text);
            // The first of the five texts begins with 正文軟件, so after the store it must begin with
            // 本文軟件.
            document.ReplaceInStories({{QStringLiteral("正文"), QStringLiteral("本文")}});
            document.Store();
        }
        office::OfficeDocument reloaded = m_suite->Load(doc, DocumentKind::Text);
        QCOMPARE(reloaded.FilterName(), QStringLiteral("MS Word 97"));
        QVERIFY(reloaded.Texts().first().startsWith(QStringLiteral("本文軟件")));
        // No temporary file is left next to the document after the in-place store.
        QCOMPARE(filesIn(m_dir.path()).filter(QStringLiteral(".tmp")), QStringList{});
    }

    void badDocumentsFailAndTheOfficeGoesOn_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QList<int>>("failures");
        // The expected failures are kept as ints so they can be matched against int(e.failure()).
        const auto load = int(OfficeFailure::LoadFailed);
        const auto wrong = int(OfficeFailure::WrongFormat);
        QTest::newRow("missing") << QStringLiteral("missing") << QList<int>{int(OfficeFailure::FileMissing)};
        QTest::newRow("random bytes") << QStringLiteral("random") << QList<int>{wrong};
        // A file cut short may fail either at loading or at format detection, so both count.
        QTest::newRow("truncated") << QStringLiteral("truncated") << QList<int>{load, wrong};
        QTest::newRow("encrypted") << QStringLiteral("encrypted") << QList<int>{load};
        QTest::newRow("a workbook named .doc") << QStringLiteral("workbook") << QList<int>{wrong};
    }
    void badDocumentsFailAndTheOfficeGoesOn()
    {
        QFETCH(QString, kind);
        QFETCH(QList<int>, failures);
        // Each row gets its own folder; for "missing" nothing is written, so a.doc does not exist.
        QTemporaryDir dir;
        const QString bad = dir.filePath(QStringLiteral("a.doc"));
        if (kind == QStringLiteral("random")) {
            QByteArray bytes;
            for (int i = 0; i < 4096; ++i)
                bytes += char((i * 7919 + 13) % 251);
            office_tests::WriteBytes(bad, bytes);
        } else if (kind == QStringLiteral("truncated")) {
            const QByteArray whole = office_tests::ReadBytes(writeDoc(QStringLiteral("whole.doc"), FiveTexts()));
            // The first third of a real Word 97 file.
            office_tests::WriteBytes(bad, whole.left(whole.size() / 3));
        } else if (kind == QStringLiteral("encrypted")) {
            QFile::copy(office_tests::EncryptedDocFixture(), bad);
        } else if (kind == QStringLiteral("workbook")) {
            // Comma-separated text under a .doc name.
            office_tests::WriteBytes(bad, "a,b,c\n1,2,3\n");
        }
        // The office's process id is kept to show the failure did not restart it.
        const long pid = m_suite->ProcessId();
        try {
            office::OfficeDocument document = m_suite->Load(bad, DocumentKind::Text);
            QFAIL("a bad document loaded");
        } catch (const OfficeError& e) {
            QVERIFY2(failures.contains(int(e.failure())), qPrintable(e.message()));
        }
        // A good document loads afterwards, on the same office.
        office::OfficeDocument good = m_suite->Load(writeRtf(QStringLiteral("good.rtf"), FiveTexts()), DocumentKind::Text);
        QCOMPARE(SortedTexts(good.Texts()), SortedTexts(FiveTexts()));
        QCOMPARE(m_suite->ProcessId(), pid);
    }

    void failedStoreLeavesTheTargetAsItWas()
    {
        office::OfficeDocument document = m_suite->Load(writeRtf(QStringLiteral("store.rtf"), FiveTexts()), DocumentKind::Text);
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("target.doc"));
        office_tests::WriteBytes(target, "the user's file");
        // An unknown filter fails before the target is touched.
        QVERIFY_THROWS_EXCEPTION(OfficeError, document.StoreAs(target, QStringLiteral("No Such Filter")));
        QCOMPARE(office_tests::ReadBytes(target), QByteArray("the user's file"));
        // Only the target is in the folder: the failed store left no side file.
        QCOMPARE(filesIn(dir.path()), QStringList{QStringLiteral("target.doc")});
        // A target in a folder that does not exist also fails.
        QVERIFY_THROWS_EXCEPTION(OfficeError,
                                 document.StoreAs(dir.filePath(QStringLiteral("no/such/folder.doc")),
                                                  QString::fromLatin1(office::kFilterWord97)));
    }

    void closeAllClosesTheKindsDocuments()
    {
        office::OfficeDocument a = m_suite->Load(writeRtf(QStringLiteral("a.rtf"), FiveTexts()), DocumentKind::Text);
        office::OfficeDocument b = m_suite->Load(writeRtf(QStringLiteral("b.rtf"), FiveTexts()), DocumentKind::Text);
        // Only text documents are open, so closing spreadsheets closes none.
        QCOMPARE(m_suite->CloseAll(DocumentKind::Spreadsheet), 0);
        // The count is 2: a and b are the only documents open at this point.
        QCOMPARE(m_suite->CloseAll(DocumentKind::Text), 2);
        // A closed document can no longer be read.
        QVERIFY_THROWS_EXCEPTION(OfficeError, a.Texts());
    }

    // A call that hangs past its limit ends the office and fails; the next load starts a
    // fresh office. The office hangs for sure: it is stopped. Should the limit not end it, the
    // office is let go on after a minute, the call returns and the test fails.
    void hangingCallEndsTheOffice()
    {
        const QString rtf = writeRtf(QStringLiteral("hang.rtf"), FiveTexts());
        const long pid = m_suite->ProcessId();
        QVERIFY(pid > 0);
        // SIGSTOP freezes the office, so the next call cannot be answered.
        QCOMPARE(::kill(pid_t(pid), SIGSTOP), 0);
        std::mutex lock;
        std::condition_variable ended;
        bool failed = false;
        // If nothing sets failed within a minute, this thread resumes the office so a call that
        // was not ended by the limit returns.
        std::thread letGo([&] {
            std::unique_lock hold(lock);
            if (!ended.wait_for(hold, std::chrono::minutes(1), [&] { return failed; }))
                ::kill(pid_t(pid), SIGCONT);
        });
        // Must run on both paths before any check that can return: a std::thread still joinable
        // when destroyed ends the whole program with std::terminate.
        const auto stopLettingGo = [&] {
            {
                const std::lock_guard hold(lock);
                failed = true;
            }
            ended.notify_one();
            letGo.join();
        };
        // One second is the limit the load below must hit.
        m_suite->SetCallTimeout(std::chrono::seconds(1));
        try {
            m_suite->Load(rtf, DocumentKind::Text);
            // The limit is set back first, so the calls of later tests get two minutes again.
            m_suite->SetCallTimeout(std::chrono::minutes(2));
            stopLettingGo();
            QFAIL("a call to an office that does not answer returned");
        } catch (const OfficeError& e) {
            m_suite->SetCallTimeout(std::chrono::minutes(2));
            stopLettingGo();
            QVERIFY2(e.failure() == OfficeFailure::TimedOut, qPrintable(e.message()));
        }
        // The timeout ended the office rather than leaving it stopped.
        QVERIFY(!m_suite->IsRunning());
        QVERIFY(WaitUntilGone(pid, 5000));
        // The next load starts a fresh office on its own.
        office::OfficeDocument next = m_suite->Load(rtf, DocumentKind::Text);
        QCOMPARE(SortedTexts(next.Texts()), SortedTexts(FiveTexts()));
        QVERIFY(m_suite->ProcessId() != pid);
    }

    void killedOfficeFailsTheDocumentOnly()
    {
        const QString rtf = writeRtf(QStringLiteral("killed.rtf"), FiveTexts());
        QTemporaryDir out;
        office::OfficeDocument document = m_suite->Load(rtf, DocumentKind::Text);
        // Exactly one of this process's sockets exists: the shared office's.
        const QStringList sockets = OwnSockets();
        QCOMPARE(sockets.size(), 1);
        const long pid = m_suite->ProcessId();
        ::kill(pid_t(pid), SIGKILL);
        QVERIFY(WaitUntilGone(pid, 5000));
        QCOMPARE(OwnSockets(), sockets); // a killed office leaves its pipe's socket
        // Storing through a dead office fails and writes nothing into the folder.
        QVERIFY_THROWS_EXCEPTION(OfficeError, document.StoreAs(out.filePath(QStringLiteral("k.doc")),
                                                               QString::fromLatin1(office::kFilterWord97)));
        QCOMPARE(filesIn(out.path()), QStringList{});
        // Closing a document whose office died must not throw.
        document.Close();
        // This load starts a new office, which then stores normally.
        office::OfficeDocument next = m_suite->Load(rtf, DocumentKind::Text);
        next.StoreAs(out.filePath(QStringLiteral("k.doc")), QString::fromLatin1(office::kFilterWord97));
        QCOMPARE(filesIn(out.path()), QStringList{QStringLiteral("k.doc")});
        // The program ended it and removed its socket; only the new office's is there.
        QVERIFY(!QFileInfo::exists(sockets.first()));
        QCOMPARE(OwnSockets().size(), 1);
    }

    void officeIsRestartedAfterItsShareOfDocuments()
    {
        office::OfficeSettings s = settings(QStringLiteral("restart-profile"));
        // With one document per process, the second load must find the office used up.
        s.documentsPerProcess = 1;
        office::OfficeSuite suite(s);
        const QString rtf = writeRtf(QStringLiteral("restart.rtf"), FiveTexts());
        // The returned document is a temporary, destroyed at the end of this statement.
        suite.Load(rtf, DocumentKind::Text);
        const long first = suite.ProcessId();
        suite.Load(rtf, DocumentKind::Text);
        // The second load ran on a new office.
        QVERIFY(suite.ProcessId() != first);
        // The used-up office was ended, not just left behind.
        QVERIFY(WaitUntilGone(first, 5000));
        // This suite's office is stopped here, so it does not outlive the test.
        suite.Stop();
    }

    void officeDoesNotOutliveACrashedProgram()
    {
        QProcess helper;
        // The helper is given a profile folder; it prints its office's process id on standard
        // output and then crashes.
        helper.start(QStringLiteral(TEZDESK_OFFICE_ORPHAN), {path(QStringLiteral("orphan-profile"))});
        QVERIFY(helper.waitForStarted());
        const qint64 helperPid = helper.processId();
        // Up to 90 seconds for the helper to start its office and crash.
        QVERIFY(helper.waitForFinished(90000));
        bool ok = false;
        const long pid = helper.readAllStandardOutput().trimmed().toLong(&ok);
        // Standard error is shown when no process id could be read.
        QVERIFY2(ok && pid > 0, helper.readAllStandardError().constData());
        QCOMPARE(helper.exitStatus(), QProcess::CrashExit);
        // The office must end once the program that started it is gone.
        QVERIFY(WaitUntilGone(pid, 5000));
        // Its office's socket is left; the next office the program starts removes it.
        const QStringList left = QDir(kSocketFolder).entryList(
            {SocketPrefix() + office::OwnPipePrefix() + QString::number(helperPid) + QStringLiteral("-*")}, QDir::System);
        QCOMPARE(left.size(), 1);
        // A process the office started may hold its pipe a moment longer, not ten seconds: one
        // that still listens there then is the office outliving the program. While another
        // process has taken the helper's number, the socket is rightly kept.
        const QString socket = QDir(kSocketFolder).filePath(left.first());
        QElapsedTimer waited;
        waited.start();
        // Waits up to ten seconds while the socket still listens or a process with the helper's id
        // is alive; kill with signal 0 only checks that the process exists.
        while ((Listened(socket) || ::kill(pid_t(helperPid), 0) == 0) && waited.elapsed() < 10000)
            QThread::msleep(100);
        QVERIFY2(!Listened(socket), "a process of the crashed program's office still listens on its pipe");
        // The same check after the wait: a live process with that id means the socket must stay.
        if (::kill(pid_t(helperPid), 0) == 0)
            QSKIP("another process took the crashed helper's number: its socket is rightly kept");
        office::OfficeSuite next(settings(QStringLiteral("next-profile")));
        // Starting a new office removes the sockets left by crashed programs.
        next.Start();
        QVERIFY(!QFileInfo::exists(QDir(kSocketFolder).filePath(left.first())));
        next.Stop();
        // Only the shared office's socket is left after next stops.
        QCOMPARE(OwnSockets().size(), 1); // the shared office's own, no other
    }
};

TEZ_REGISTER_TEST(TestOfficeSuite)
#include "test_office_suite.moc"
