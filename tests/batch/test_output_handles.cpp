// Outputs stay where the user agreed: an output folder swapped for a link to a decoy "home"
// while a run writes (by the run's own office step, or by a watcher once the first outputs
// appear) changes no file of the decoy and fails the rows still to come there with messages;
// an output is never more readable than its input; no run writes into the program folder; a
// record file that is no regular file gives a message, never a hang; an output replaced keeps
// its owner through every route.
#include "RunFixture.h"
#include "batch/BatchRuns.h"
#include "common/TestMain.h"
#include "common/UnattendedIf.h"
#include "core/OutputRecord.h"
#include "platform/ProgramFolder.h"
#include "platform/ModalScript.h"
#include "platform/MsgBox.h"

#include <QCryptographicHash>
#include <QDirIterator>

#include <atomic>
#include <thread>

#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kSimplified = QStringLiteral("软件");
const QString kTraditional = QStringLiteral("軟體");

// Every entry under a folder (links not followed) with what it holds.
QStringList Snapshot(const QString& folder)
{
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        QString line = QDir(folder).relativeFilePath(path);
        if (info.isSymLink())
            line += QStringLiteral(" -> ") + info.symLinkTarget();
        else if (info.isFile())
            line += QLatin1Char(' ') + QString::fromLatin1(QCryptographicHash::hash(ReadFileBytes(path), QCryptographicHash::Sha1).toHex());
        entries << line;
    }
    entries.sort();
    return entries;
}

// The folder at from moved to moved, and a link to decoy put in its place.
void SwapForLink(const QString& from, const QString& moved, const QString& decoy)
{
    QVERIFY(::rename(QFile::encodeName(from).constData(), QFile::encodeName(moved).constData()) == 0);
    QVERIFY(::symlink(QFile::encodeName(decoy).constData(), QFile::encodeName(from).constData()) == 0);
}

// A decoy home holding files of the names the outputs have.
void MakeDecoy(RunFixture& f, const QStringList& names)
{
    for (const QString& name : names)
        f.makeFile(QStringLiteral("home-decoy/") + name, "the user's own " + name.toLatin1());
}

enum class Route { PoolText, InterfaceText, TreeText, TreeCopy };

// The routes a watcher swaps an output folder on: a list of text rows (several at once), the
// same list as an encoding pair (GB to Big5), a folder tree.
enum class SwapRoute { FileRows, EncodingPair, FolderTree };

// Runs one row of input into output by a route: a text row of the HTML window (converted
// several at once), of the Excel window (on the interface thread), or a folder tree holding
// input alone, converted or copied.
void RunRoute(Route route, RunFixture& f, const QString& input, const QString& output)
{
    ModalScript modal;
    modal.answer(vbOK);
    if (route == Route::TreeText || route == Route::TreeCopy) {
        auto grid = MakeEmptyFileGrid(QStringLiteral("lstPath"));
        AddRow(grid.get(), QFileInfo(input).path(), QFileInfo(output).path(), FileRowText);
        ExecutePathConv(grid.get(), ConvFlags{true, true, false, false}, gcolHtmlExt, true, false);
        return;
    }
    auto grid = MakeEmptyFileGrid(route == Route::PoolText ? QStringLiteral("lstHtml") : QStringLiteral("lstXls"));
    AddRow(grid.get(), input, output, FileRowText);
    if (route == Route::PoolText) {
        ExecuteHtmlConv(grid.get(), ConvFlags{true, true, false, false});
    } else {
        Office().InitExcelApp = [] { return true; };
        Office().ExitExcelApp = [] {};
        ExecuteXlsConv(grid.get(), ConvFlags{true, true, false, false});
    }
    QVERIFY2(!RowFailed(*grid, 1), f.errorLog().constData());
}

}  // namespace

class TestOutputHandles : public QObject {
    Q_OBJECT

private slots:
    // The run's own office step swaps the folder of its output (whose handle the run holds)
    // for a link to a decoy and plants a link to it where a folder the walk has still to make
    // goes: the files of both folders fail with messages, the decoy stays as it was, the
    // folders before them are converted, and the record vouches for no file of the decoy.
    void folderSwappedDuringATreeRun()
    {
        RunFixture f;
        for (int n = 0; n < 5; ++n) {
            f.makeFile(QStringLiteral("in/a/t%1.txt").arg(n), Gb(kSimplified));
            f.makeFile(QStringLiteral("in/big/sub/t%1.txt").arg(n), Gb(kSimplified));
            f.makeFile(QStringLiteral("in/big/sub2/t%1.txt").arg(n), Gb(kSimplified));
        }
        // The first file of its folder (the walk takes the names in byte order).
        f.makeFile(QStringLiteral("in/big/sub/book.xls"), "XLS");
        MakeDecoy(f, {"t0.txt", "t1.txt", "t2.txt", "t3.txt", "t4.txt", "book.xls"});
        const QStringList decoy = Snapshot(f.path(QStringLiteral("home-decoy")));
        Office().InitExcelApp = [] { return true; };
        Office().ExitExcelApp = [] {};
        Office().ConvertXLS = [&](DlgProgress&, const QString&, const QString& output, ConvFlags) {
            SwapForLink(f.path(QStringLiteral("out/big/sub")), f.path(QStringLiteral("out/big/sub.moved")),
                        f.path(QStringLiteral("home-decoy")));
            [&] { QVERIFY(::symlink(QFile::encodeName(f.path(QStringLiteral("home-decoy"))).constData(),
                                    QFile::encodeName(f.path(QStringLiteral("out/big/sub2"))).constData()) == 0); }();
            WriteFileBytes(output, "converted");
            return true;
        };
        auto grid = MakeEmptyFileGrid(QStringLiteral("lstPath"));
        AddRow(grid.get(), f.path(QStringLiteral("in")), f.path(QStringLiteral("out")), FileRowText);
        ModalScript modal;
        modal.answer(vbOK);
        ExecutePathConv(grid.get(), ConvFlags{true, true, false, false}, gcolHtmlExt, true, true);
        QCOMPARE(Snapshot(f.path(QStringLiteral("home-decoy"))), decoy);
        QVERIFY(RowFailed(*grid, 1));
        QCOMPARE(f.read(QStringLiteral("out/a/t4.txt")), Big5(kTraditional));
        QCOMPARE(Snapshot(f.path(QStringLiteral("out/big/sub.moved"))), QStringList());
        const QString log = FromSystemCodePage(f.errorLog());
        for (const QString& folder : {QStringLiteral("sub"), QStringLiteral("sub2")})
            for (const QString name : {"t0.txt", "t4.txt", "book.xls"}) {
                if (folder == QLatin1String("sub2") && name == QLatin1String("book.xls"))
                    continue;
                const QString output = f.path(QStringLiteral("out/big/%1/%2").arg(folder, name));
                QVERIFY2(log.contains(output + QStringLiteral(" is not written: ")), qPrintable(output));
                QVERIFY(!OutputReplaceRefusal(f.path(QStringLiteral("in/big/%1/%2").arg(folder, name)), output).isEmpty());
            }
        QVERIFY(log.contains(QStringLiteral("was replaced, moved or removed while the run wrote into it")));
        QVERIFY2(log.contains(QStringLiteral("a symbolic link stands in place of the folder")), qPrintable(log));
    }

    // A watcher replaces the output folder by a link to a decoy once the first outputs
    // appear in it. Whenever it strikes, no file of the decoy changes, and each row either
    // wrote its output into the folder the run opened (now moved away) or failed with a
    // message naming the output.
    void watcherSwapsTheFolder_data()
    {
        QTest::addColumn<int>("route");
        QTest::addColumn<bool>("unattended");
        for (const bool unattended : {false, true}) {
            const char* const how = unattended ? ", unattended" : "";
            QTest::addRow("file rows%s", how) << int(SwapRoute::FileRows) << unattended;
            QTest::addRow("encoding pair%s", how) << int(SwapRoute::EncodingPair) << unattended;
            QTest::addRow("folder tree%s", how) << int(SwapRoute::FolderTree) << unattended;
        }
    }
    void watcherSwapsTheFolder()
    {
        QFETCH(int, route);
        QFETCH(bool, unattended);
        const bool tree = route == int(SwapRoute::FolderTree);
        RunFixture f;
        constexpr int kFiles = 800;
        QStringList names;
        for (int n = 0; n < kFiles; ++n) {
            names << QStringLiteral("%1.txt").arg(n, 4, 10, QLatin1Char('0'));
            f.makeFile(QStringLiteral("in/sub/") + names.last(), Gb(kSimplified));
        }
        MakeDecoy(f, names);
        const QStringList decoy = Snapshot(f.path(QStringLiteral("home-decoy")));
        f.makeFolder(QStringLiteral("out/sub"));
        const int watch = ::inotify_init1(IN_CLOEXEC);
        QVERIFY(watch >= 0);
        QVERIFY(::inotify_add_watch(watch, QFile::encodeName(f.path(QStringLiteral("out/sub"))).constData(), IN_MOVED_TO) >= 0);
        std::atomic<bool> swapped{false};
        std::thread watcher([&] {
            char events[4096];
            if (::read(watch, events, sizeof events) <= 0)
                return;
            swapped = ::rename(QFile::encodeName(f.path(QStringLiteral("out/sub"))).constData(),
                               QFile::encodeName(f.path(QStringLiteral("out/sub.moved"))).constData()) == 0 &&
                      ::symlink(QFile::encodeName(f.path(QStringLiteral("home-decoy"))).constData(),
                                QFile::encodeName(f.path(QStringLiteral("out/sub"))).constData()) == 0;
        });
        auto grid = MakeEmptyFileGrid(tree ? QStringLiteral("lstPath") : QStringLiteral("lstHtml"));
        ModalScript modal;
        if (!unattended)
            modal.answer(vbOK);
        {
            const auto guard = UnattendedIf(unattended);
            if (tree) {
                AddRow(grid.get(), f.path(QStringLiteral("in")), f.path(QStringLiteral("out")), FileRowText);
                ExecutePathConv(grid.get(), ConvFlags{true, true, false, false}, gcolHtmlExt, true, false);
            } else {
                for (const QString& name : names)
                    AddRow(grid.get(), f.path(QStringLiteral("in/sub/") + name), f.path(QStringLiteral("out/sub/") + name),
                           FileRowText);
                if (route == int(SwapRoute::EncodingPair))
                    ExecuteSpecConv(grid.get(), 3, 1);
                else
                    ExecuteHtmlConv(grid.get(), ConvFlags{true, true, false, false});
            }
        }
        watcher.join();
        ::close(watch);
        QVERIFY(swapped);
        QCOMPARE(Snapshot(f.path(QStringLiteral("home-decoy"))), decoy);
        const QString log = FromSystemCodePage(f.errorLog());
        int written = 0;
        for (int n = 0; n < kFiles; ++n) {
            const QString output = f.path(QStringLiteral("out/sub/") + names[n]);
            const QByteArray bytes = f.read(QStringLiteral("out/sub.moved/") + names[n]);
            if (bytes == Big5(kTraditional))
                ++written;
            else
                QVERIFY2(log.contains(output + QStringLiteral(" is not written: ")), qPrintable(output));
            if (!tree)
                QCOMPARE(RowFailed(*grid, n + 1), bytes != Big5(kTraditional));
        }
        QVERIFY(written >= 1);
        QCOMPARE(Snapshot(f.path(QStringLiteral("out/sub.moved"))).filter(QStringLiteral(".tezc-")), QStringList());
    }

    // A tree of many more folders than a process may hold open converts whole: a run keeps
    // only the folders that outputs wait for open.
    void manyFoldersWithFewDescriptors()
    {
        RunFixture f;
        constexpr int kFolders = 400;
        for (int n = 0; n < kFolders; ++n)
            f.makeFile(QStringLiteral("in/d%1/a.txt").arg(n), Gb(kSimplified));
        auto grid = MakeEmptyFileGrid(QStringLiteral("lstPath"));
        AddRow(grid.get(), f.path(QStringLiteral("in")), f.path(QStringLiteral("out")), FileRowText);
        ModalScript modal;
        modal.answer(vbOK);
        rlimit was {};
        QCOMPARE(::getrlimit(RLIMIT_NOFILE, &was), 0);
        rlimit few = was;
        few.rlim_cur = 512;
        QCOMPARE(::setrlimit(RLIMIT_NOFILE, &few), 0);
        const bool done = ExecutePathConv(grid.get(), ConvFlags{true, true, false, false}, gcolHtmlExt, true, false);
        ::setrlimit(RLIMIT_NOFILE, &was);
        QVERIFY2(done, f.errorLog().constData());
        for (int n = 0; n < kFolders; n += 57)
            QCOMPARE(f.read(QStringLiteral("out/d%1/a.txt").arg(n)), Big5(kTraditional));
    }

    // A new output takes the permissions of its input (less the umask), by every route: a
    // private input gives a private output.
    void privateInputGivesPrivateOutput_data()
    {
        QTest::addColumn<int>("route");
        QTest::newRow("text row, several at once") << int(Route::PoolText);
        QTest::newRow("text row, on the interface thread") << int(Route::InterfaceText);
        QTest::newRow("text file of a tree") << int(Route::TreeText);
        QTest::newRow("file of a tree, copied") << int(Route::TreeCopy);
    }
    void privateInputGivesPrivateOutput()
    {
        QFETCH(int, route);
        RunFixture f;
        Umask mask(022);
        const QString name = Route(route) == Route::TreeCopy ? QStringLiteral("a.gif") : QStringLiteral("a.txt");
        const QString input = f.makeFile(QStringLiteral("in/") + name, Gb(kSimplified));
        QVERIFY(::chmod(QFile::encodeName(input).constData(), 0600) == 0);
        const QString output = f.path(QStringLiteral("out/") + name);
        RunRoute(Route(route), f, input, output);
        QVERIFY(QFileInfo::exists(output));
        QCOMPARE(ModeOf(output), 0600);
    }

    // A row whose output lies in the program folder (directly, or through a link to it)
    // fails with a message and writes nothing there; a folder row into the program folder
    // fails as a whole.
    void noRunWritesIntoTheProgramFolder()
    {
        RunFixture f;
        const QString input = f.makeFile(QStringLiteral("in/a.txt"), Gb(kSimplified));
        QVERIFY(QFile::link(f.path(QStringLiteral("home")), f.path(QStringLiteral("via"))));
        const QStringList outputs{f.path(QStringLiteral("home/DBCopies.lst")), f.path(QStringLiteral("home/default.wsp")),
                                  f.path(QStringLiteral("via/Sched.lst"))};
        ProgramFolder(); // filled with the program's tables
        const QStringList before = QDir(f.path(QStringLiteral("home"))).entryList(QDir::Files | QDir::Hidden);
        auto grid = MakeEmptyFileGrid();
        for (const QString& output : outputs)
            AddRow(grid.get(), input, output, FileRowText);
        ModalScript modal;
        modal.answer(vbOK).answer(vbOK);
        ExecuteSpecConv(grid.get(), 3, 1);
        const QString log = FromSystemCodePage(f.errorLog());
        for (int r = 1; r <= outputs.size(); ++r) {
            QVERIFY(RowFailed(*grid, r));
            QVERIFY2(log.contains(outputs[r - 1] + QStringLiteral(" is not written: it lies in the program folder")),
                     qPrintable(log));
        }
        auto folders = MakeEmptyFileGrid(QStringLiteral("lstPath"));
        AddRow(folders.get(), f.path(QStringLiteral("in")), f.path(QStringLiteral("via")), FileRowText);
        ExecutePathConv(folders.get(), ConvFlags{true, true, false, false}, gcolHtmlExt, true, false);
        QVERIFY(RowFailed(*folders, 1));
        QVERIFY(FromSystemCodePage(f.errorLog()).contains(QStringLiteral("is the program folder")));
        QStringList after = QDir(f.path(QStringLiteral("home"))).entryList(QDir::Files | QDir::Hidden);
        after.removeAll(QStringLiteral("tezdesk.ERR"));
        after.removeAll(QStringLiteral("Temporaries.lst"));
        QCOMPARE(after, before);
    }

    // A record of the program that is a FIFO (or any other file that is no regular one) gives
    // a message and ends the run before anything is written; it never blocks the run.
    void recordThatIsNoRegularFile_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<bool>("tree");
        QTest::newRow("outputs, file rows") << "Outputs.lst" << false;
        QTest::newRow("outputs, folder tree") << "Outputs.lst" << true;
        QTest::newRow("temporaries, file rows") << "Temporaries.lst" << false;
    }
    void recordThatIsNoRegularFile()
    {
        QFETCH(QString, record);
        QFETCH(bool, tree);
        RunFixture f;
        QCOMPARE(::mkfifo(QFile::encodeName(f.path(QStringLiteral("home/") + record)).constData(), 0600), 0);
        const QString input = f.makeFile(QStringLiteral("in/a.txt"), Gb(kSimplified));
        f.makeFile(QStringLiteral("out/a.txt"), "last week's output");
        ModalScript modal;
        auto grid = MakeEmptyFileGrid(tree ? QStringLiteral("lstPath") : QStringLiteral("lstHtml"));
        if (tree) {
            AddRow(grid.get(), f.path(QStringLiteral("in")), f.path(QStringLiteral("out")), FileRowText);
            ExecutePathConv(grid.get(), ConvFlags{true, true, false, false}, gcolHtmlExt, true, false);
        } else {
            AddRow(grid.get(), input, f.path(QStringLiteral("out/a.txt")), FileRowText);
            ExecuteHtmlConv(grid.get(), ConvFlags{true, true, false, false});
        }
        QVERIFY(f.errorLog().contains(ToSystemCodePage(record + " cannot be used: it is no regular file")));
        QCOMPARE(f.read(QStringLiteral("out/a.txt")), QByteArray("last week's output"));
        QCOMPARE(f.tree(QStringLiteral("out")), QStringList{"a.txt"});
        QCOMPARE(modal.unexpected(), 0);
    }

    // The row's own earlier output, owned by another user, keeps its owner and mode when a
    // run replaces it, by either text route (root only: only root can give a file away).
    void replacedOutputKeepsItsOwner_data()
    {
        QTest::addColumn<int>("route");
        QTest::newRow("text row, several at once") << int(Route::PoolText);
        QTest::newRow("text row, on the interface thread") << int(Route::InterfaceText);
    }
    void replacedOutputKeepsItsOwner()
    {
        QFETCH(int, route);
        if (::geteuid() != 0)
            QSKIP("only root can give a file to another user");
        RunFixture f;
        const QString input = f.makeFile(QStringLiteral("in/a.txt"), Gb(kSimplified));
        const QString output = f.makeFile(QStringLiteral("out/a.txt"), "last week's output");
        QCOMPARE(::chown(QFile::encodeName(output).constData(), 4242, 4243), 0);
        QCOMPARE(::chmod(QFile::encodeName(output).constData(), 0640), 0);
        NoteOutputWritten(input, output); // the row's own output of an earlier run
        RunRoute(Route(route), f, input, output);
        QCOMPARE(f.read(QStringLiteral("out/a.txt")), Big5(kTraditional));
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(output).constData(), &st), 0);
        QCOMPARE(int(st.st_uid), 4242);
        QCOMPARE(int(st.st_gid), 4243);
        QCOMPARE(int(st.st_mode & 07777), 0640);
    }
};

TEZ_REGISTER_TEST(TestOutputHandles)
#include "test_output_handles.moc"
