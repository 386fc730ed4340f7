// The Word 97 copy and the office start and quit on the program's one office: copies that
// keep every text, bad documents, and the office's lifetime across operations and holds.
#include "common/ConverterTestSetUp.h"
#include "common/OfficeTestSupport.h"
#include "common/TestMain.h"

#include "core/Err.h"
#include "core/Globals.h"
#include "core/frmMain.h"
#include "office/OfficeServices.h"
#include "office/OfficeSession.h"
#include "office/basMSOUtil.h"
#include "platform/office/OfficeSuite.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using office::DocumentKind;
using office_session::ProgramOffice;
using office_tests::DocumentTexts;
using office_tests::FiveTexts;
using office_tests::SortedTexts;

// Runs the program's operations against ProgramOffice, the one office they share, and checks after
// each test that nothing was written to the error log.
class TestWordOperations : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    // Made fresh for each test in init and checked in cleanup.
    std::unique_ptr<office_tests::ErrorLogFile> m_log;
    // One counter for all suffixes, so each name is new: writeDoc makes fN.rtf and then
    // f(N+1).doc.
    int m_files = 0;

    QString path(const QString& name) const { return m_dir.filePath(name); }
    QString newName(const QString& suffix) { return path(QStringLiteral("f%1%2").arg(++m_files).arg(suffix)); }

    // A Word 97 document with the texts, made through the office.
    QString writeDoc(const DocumentTexts& texts)
    {
        const QString rtf = newName(QStringLiteral(".rtf"));
        office_tests::WriteBytes(rtf, office_tests::RtfDocument(texts));
        const QString doc = newName(QStringLiteral(".doc"));
        // The Word 97 file is made by the program's office itself from the RTF.
        ProgramOffice().Load(rtf, DocumentKind::Text).StoreAs(doc, QString::fromLatin1(office::kFilterWord97));
        return doc;
    }
    // Each call loads the file anew through the program's office.
    static QString filterOf(const QString& file) { return ProgramOffice().Load(file, DocumentKind::Text).FilterName(); }
    static QStringList textsOf(const QString& file) { return SortedTexts(ProgramOffice().Load(file, DocumentKind::Text).Texts()); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        office_tests::StartConverterTests(m_dir);
    }
    void init() { m_log = std::make_unique<office_tests::ErrorLogFile>(); }
    void cleanup()
    {
        // A test passes only if it logged no failed procedure.
        QCOMPARE(m_log->procedures(), QStringList{});
        m_log.reset();
    }
    void cleanupTestCase()
    {
        office_session::StopProgramOffice();
        // After StopProgramOffice the shared office no longer runs.
        QVERIFY(!ProgramOffice().IsRunning());
    }

    // From another format, onto a new file and in place: every text kept, the source as it was.
    void word8CopiesKeepEveryText()
    {
        const QString rtf = newName(QStringLiteral(".rtf"));
        office_tests::WriteBytes(rtf, office_tests::RtfDocument(FiveTexts()));
        const QByteArray source = office_tests::ReadBytes(rtf);
        const QString output = newName(QStringLiteral(".doc"));
        // Copies the RTF into a new Word 97 file.
        WordSaveAsWord8(rtf, output);
        QCOMPARE(filterOf(output), QStringLiteral("MS Word 97"));
        QCOMPARE(textsOf(output), SortedTexts(FiveTexts()));
        // The source keeps every byte it had.
        QCOMPARE(office_tests::ReadBytes(rtf), source);
        const QString inPlace = newName(QStringLiteral(".doc"));
        QFile::copy(rtf, inPlace);
        // Source and target are the same path: the RTF under a .doc name becomes a real Word 97
        // file in place.
        WordSaveAsWord8(inPlace, inPlace);
        QCOMPARE(filterOf(inPlace), QStringLiteral("MS Word 97"));
        QCOMPARE(textsOf(inPlace), SortedTexts(FiveTexts()));
    }

    // A bad document fails toward the caller and leaves no output; an output that was there
    // stays as it was; the next document goes through.
    void badDocumentsFailWithoutOutput_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("outputExisted");
        // The last row writes the output before the copy, to show a failure leaves it as it was.
        QTest::newRow("random bytes") << QStringLiteral("random") << false;
        QTest::newRow("truncated") << QStringLiteral("truncated") << false;
        QTest::newRow("encrypted") << QStringLiteral("encrypted") << false;
        QTest::newRow("random bytes, output there before") << QStringLiteral("random") << true;
    }
    void badDocumentsFailWithoutOutput()
    {
        QFETCH(QString, kind);
        QFETCH(bool, outputExisted);
        QTemporaryDir dir;
        const QString bad = dir.filePath(QStringLiteral("a.doc"));
        if (kind == QStringLiteral("random")) {
            QByteArray bytes;
            for (int i = 0; i < 4096; ++i)
                bytes += char((i * 7919 + 13) % 251);
            office_tests::WriteBytes(bad, bytes);
        } else if (kind == QStringLiteral("truncated")) {
            const QByteArray whole = office_tests::ReadBytes(writeDoc(FiveTexts()));
            office_tests::WriteBytes(bad, whole.left(whole.size() / 3));
        } else {
            QFile::copy(office_tests::EncryptedDocFixture(), bad);
        }
        // Kept to show the failing copy does not change its input.
        const QByteArray input = office_tests::ReadBytes(bad);
        const QString output = dir.filePath(QStringLiteral("out.doc"));
        if (outputExisted)
            office_tests::WriteBytes(output, "the user's own file");
        // The failure reaches the caller as a RuntimeError.
        QVERIFY_THROWS_EXCEPTION(RuntimeError, WordSaveAsWord8(bad, output));
        QCOMPARE(office_tests::ReadBytes(bad), input);
        // Only the input is in the folder, or the input and the user's earlier output: the failure
        // left no file.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), outputExisted ? 2 : 1);
        if (outputExisted)
            QCOMPARE(office_tests::ReadBytes(output), QByteArray("the user's own file"));
        const QString good = writeDoc(FiveTexts());
        // A good document then goes through onto the same output path.
        WordSaveAsWord8(good, output);
        QCOMPARE(textsOf(output), SortedTexts(FiveTexts()));
    }

    // One office serves the operations one after another, a killed one is replaced by the
    // next operation, and an office nothing holds ends when it is not used for a while.
    void officeLivesAcrossOperationsAndEndsWhenIdle()
    {
        const QString doc = writeDoc(FiveTexts());
        // This operation leaves the office running, so the process id can be read.
        WordSaveAsWord8(doc, doc);
        const long pid = ProgramOffice().ProcessId();
        WordSaveAsWord8(doc, doc);
        // The second operation used the same office.
        QCOMPARE(ProgramOffice().ProcessId(), pid);
        ::kill(pid_t(pid), SIGKILL);
        // QTRY_VERIFY polls until the killed office is seen as not running.
        QTRY_VERIFY(!ProgramOffice().IsRunning());
        WordSaveAsWord8(doc, newName(QStringLiteral(".doc")));
        // The next operation started a new office.
        QVERIFY(ProgramOffice().ProcessId() != pid);
        // A short idle limit lets the office end quickly.
        office_session::SetIdleStopMs(300);
        office_session::StopWhenIdle();
        QTRY_VERIFY_WITH_TIMEOUT(!ProgramOffice().IsRunning(), 10000);
        // The limit is set back so later tests do not see the office end under them.
        office_session::SetIdleStopMs(60000);
    }

    void holdsKeepTheOfficeUntilTheLastQuit()
    {
        QVERIFY(InitWordApp());
        QVERIFY(InitExcelApp());
        QVERIFY(InitPowerPointApp());
        // Word, Excel and PowerPoint each hold the same program office.
        QCOMPARE(gWordApp, &ProgramOffice());
        QCOMPARE(gExcelApp, &ProgramOffice());
        QCOMPARE(gPPTApp, &ProgramOffice());
        // gvMsg holds the office's product name after the starts.
        QCOMPARE(gvMsg, ProgramOffice().ProductName());
        QVERIFY(!gvMsg.isEmpty());
        const long pid = ProgramOffice().ProcessId();
        // Each quit drops its own hold and clears its global.
        QVERIFY(ExitWordApp());
        QVERIFY(!gWordApp);
        QVERIFY(ExitExcelApp());
        QVERIFY(ProgramOffice().IsRunning());
        // With one hold left the same office still runs.
        QCOMPARE(ProgramOffice().ProcessId(), pid);
        QVERIFY(ExitPowerPointApp());
        QVERIFY(!gPPTApp);
        // The last quit ends the office.
        QVERIFY(!ProgramOffice().IsRunning());
    }
};

TEZ_REGISTER_TEST(TestWordOperations)
#include "test_word_operations.moc"
