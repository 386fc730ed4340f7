// Real Access files in the database window: the listing shows only the user tables, a run
// converts every table into the SQLite output with every row and value that the MDBTools
// command-line tools read from the same file, the viewer shows rows, and files that are no
// Access databases or are damaged give one message and change nothing.
#include "AccessFixtures.h"
#include "DbTestSupport.h"
#include "common/ProgramFolderFixture.h"
#include "common/TestMain.h"

#include "batch/frmOutputSetting.h"
#include "core/ConvertOptions.h"
#include "core/Log.h"
#include "database/DBConvRun.h"
#include "database/frmDBConv.h"
#include "platform/CodePage.h"
#include "platform/FlexGrid.h"
#include "platform/ModalScript.h"
#include "platform/MsgBox.h"
#include "platform/data/AccessFile.h"
#include "platform/data/DataError.h"
#include "platform/data/IsolatedAccessFile.h"

#include <QComboBox>
#include <QDialog>
#include <QRandomGenerator>
#include <QTableView>
#include <QTimer>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace {

FrmDBConv& OpenSource(const QString& path, int codeConv = 0)
{
    FrmDBConv& db = frmDBConv();
    gbOutputSettingOK = true;
    db.cboDBType->setCurrentIndex(0);
    db.cbCodeConv->setCurrentIndex(codeConv);
    db.lstTables_OLEDragDrop({path});
    return db;
}

QStringList ListedTables(FrmDBConv& db)
{
    QStringList names;
    for (int r = 1; r < db.lstTables->Rows(); ++r)
        names << getTableName(db.lstTables->TextMatrix(r, 2));
    return names;
}

// The rows of an output table with their values as stored, in the order they were written.
QList<QVariantList> OutputRows(const QString& file, const QString& table, QStringList& columns)
{
    QList<QVariantList> rows;
    const QString name = QStringLiteral("access_out");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        if (!db.open())
            qWarning() << db.lastError().text();
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table)))
            qWarning() << q.lastError().text();
        columns.clear();
        for (int i = 0; i < q.record().count(); ++i)
            columns << q.record().fieldName(i);
        while (q.next()) {
            QVariantList row;
            for (int i = 0; i < q.record().count(); ++i)
                row << q.value(i);
            rows << row;
        }
    }
    QSqlDatabase::removeDatabase(name);
    return rows;
}

bool SameNumber(double a, double b)
{
    return a == b || std::abs(a - b) <= 1e-12 * std::max(std::abs(a), std::abs(b));
}

// One output value against what mdb-export wrote for it: Nulls stay Null, numbers are
// equal in value, text is the conversion of the source's text, binary values are found
// whole in the tool's raw output.
QString Mismatch(const QVariant& out, const QString& exported, const QByteArray& raw)
{
    // The tool writes an empty value (a text of no characters) as it writes a Null.
    if (exported.isNull())
        return out.isNull() || out.toString().isEmpty() ? QString() : QStringLiteral("Null became ") + out.toString();
    if (out.isNull())
        return exported.isEmpty() ? QStringLiteral("empty text became Null") : QStringLiteral("value became Null");
    switch (out.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Double: {
        // Whole numbers exactly; Currency, Single and Double as the tool prints them.
        bool ok = false;
        const double expected = exported.toDouble(&ok);
        if (!ok)
            return out.toString() + QStringLiteral(" is no number: ") + exported;
        const bool whole = !exported.contains(QLatin1Char('.')) && !exported.contains(QLatin1Char('e'), Qt::CaseInsensitive);
        if (whole && out.typeId() != QMetaType::Double)
            return QString::number(out.toLongLong()) == exported ? QString() : out.toString();
        return SameNumber(out.toDouble(), expected) ? QString() : out.toString();
    }
    case QMetaType::QByteArray: {
        // Found whole between two separators of the tool's raw output.
        for (const QByteArray& before : {kColumnMark, kRowMark})
            for (const QByteArray& after : {kColumnMark, kRowMark})
                if (raw.contains(before + out.toByteArray() + after))
                    return QString();
        return QStringLiteral("binary value differs");
    }
    default: {
        const QString expected = ConvertedOrSame(exported);
        return out.toString() == expected ? QString() : out.toString() + QStringLiteral(" != ") + expected;
    }
    }
}

// jet3Charset: the code page the tools are to read a Jet 3 file's text in.
void CheckTable(const QString& source, const QString& table, const QString& output, const QString& outTable,
                const QString& jet3Charset)
{
    const ExportedTable expected = MdbExport(source, table, jet3Charset);
    QStringList columns;
    const QList<QVariantList> rows = OutputRows(output, outTable, columns);
    // The rows mdb-export reads count; the count a table's definition keeps (what mdb-count
    // prints) may lag behind them (a real file's says 6 of its 7 rows).
    QCOMPARE(rows.size(), expected.rows.size());
    QStringList convertedNames;
    for (const QString& c : expected.columns)
        convertedNames << ConvertedOrSame(c);
    QCOMPARE(columns, convertedNames);
    const QByteArray raw = MdbExportRaw(source, table, jet3Charset);
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < columns.size(); ++c) {
            const QString why = Mismatch(rows[r][c], expected.rows[r].value(c), raw);
            if (!why.isEmpty())
                QFAIL(qPrintable(QStringLiteral("%1 row %2 column %3: %4").arg(table).arg(r + 1).arg(columns[c], why)));
        }
    }
}

struct Fixture {
    const char* file;
    QStringList tables;
    const char* jet3Charset; // the true code page of a Jet 3 file's text, when not the header's
};

const Fixture kFixtures[] = {
    {"testV1997.mdb", {"Table1", "Table2", "Table3", "Table4"}, ""},
    {"test2V2000.mdb", {"MSP_PROJECTS"}, ""},
    {"testUnicodeCompV2003.mdb", {"Table"}, ""},
    {"fixedTextTestV2007.accdb", {"users"}, ""},
    // GBK text though the header says 1252.
    {"jet3-gbk-books.mdb", {"Bookform"}, "GB18030"},
    // Big5 text, in the column names too.
    {"jet3-big5-news.mdb", {"news"}, "BIG5"},
    // A real blog's database: columns deleted and added over its life.
    {"zblog-data.mdb",
     {"blog_Article", "blog_Category", "blog_Comment", "blog_Config", "blog_Counter", "blog_Function", "blog_Keyword",
      "blog_Member", "blog_Tag", "blog_TrackBack", "blog_UpLoad"},
     ""},
};

// The children of this process: their pids by their state (R, S, T, Z ...) and command line.
struct Child {
    pid_t pid;
    char state;
    QByteArray commandLine; // empty once ended
};

QList<Child> Children()
{
    QList<Child> children;
    const QByteArray self = QByteArray::number(getpid());
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(entry));
        if (entry.toInt() <= 0 || !stat.open(QIODevice::ReadOnly) || !cmdline.open(QIODevice::ReadOnly))
            continue;
        // pid (name) state ppid ...
        const QByteArray fields = stat.readAll();
        const QList<QByteArray> after = fields.mid(fields.lastIndexOf(')') + 2).split(' ');
        if (after.size() > 1 && after[1] == self && !after[0].isEmpty())
            children << Child{entry.toInt(), after[0][0], cmdline.readAll()};
    }
    return children;
}

// The reader processes this process started.
QList<pid_t> ReaderProcesses()
{
    QList<pid_t> pids;
    for (const Child& c : Children())
        if (c.commandLine.contains("--access-reader"))
            pids << c.pid;
    return pids;
}

// Children of this process that have ended and were never collected.
QList<pid_t> UncollectedChildren()
{
    QList<pid_t> pids;
    for (const Child& c : Children())
        if (c.state == 'Z')
            pids << c.pid;
    return pids;
}

// Opens a copy of a fixture, named name in the test's folder, as the window's source.
FrmDBConv& OpenFixtureCopy(const ProgramFolderFixture& fx, const QString& fixture, const QString& name)
{
    CopyAccessFixture(fixture, fx.path(name));
    return OpenSource(fx.path(name));
}

QStringList OutputTables(const QString& file)
{
    QStringList tables;
    const QString name = QStringLiteral("access_out_tables");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        if (db.open())
            tables = db.tables();
    }
    QSqlDatabase::removeDatabase(name);
    return tables;
}


} // namespace

class AccessFilesTest : public QObject {
    Q_OBJECT
private slots:
    void convertsEveryTable_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("tables");
        QTest::addColumn<int>("codeConv");
        QTest::addColumn<QString>("jet3Charset");
        QTest::addColumn<QByteArray>("altered"); // the source's bytes, when not the fixture's
        for (const Fixture& f : kFixtures) {
            QTest::newRow(qPrintable(QStringLiteral("%1 S2T").arg(f.file)))
                << f.file << f.tables << 0 << f.jet3Charset << QByteArray();
            QTest::newRow(qPrintable(QStringLiteral("%1 T2S").arg(f.file)))
                << f.file << f.tables << 1 << f.jet3Charset << QByteArray();
        }
        QTest::newRow("non-ASCII names S2T") << "" << QStringList{"客户资料表"} << 0 << "" << QByteArray();
        // The text decides, not the header: Big5 text in a file whose header says 1252.
        QByteArray westernHeader = AccessFixtureBytes(QStringLiteral("jet3-big5-news.mdb"));
        ClaimJet3CodePage(westernHeader, 950, 1252);
        QTest::newRow("jet3-big5-news.mdb header says 1252 T2S")
            << "jet3-big5-news.mdb" << QStringList{"news"} << 1 << "BIG5" << westernHeader;
    }

    void convertsEveryTable()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, tables);
        QFETCH(int, codeConv);
        QFETCH(QString, jet3Charset);
        QFETCH(QByteArray, altered);
        ProgramFolderFixture fx;
        ModalScript script;
        fx.start();
        const QString ext = file.isEmpty() ? QStringLiteral("mdb") : QFileInfo(file).suffix();
        const QString src = fx.path(QStringLiteral("源.") + ext);
        if (file.isEmpty())
            MakeNonAsciiNamesFixture(src);
        else if (!altered.isEmpty())
            fx.writeFile(QStringLiteral("源.") + ext, altered);
        else
            CopyAccessFixture(file, src);
        FrmDBConv& db = OpenSource(src, codeConv);
        QCOMPARE(ListedTables(db), tables);
        QCOMPARE(script.unexpected(), 0);

        script.answer(vbOK);
        db.MenuProc(QStringLiteral("IDM_FILE_RUN"));
        QCOMPARE(db.LastRunOutcome(), RunOutcome::Succeeded);
        QCOMPARE(ErrorRecords(gsErrFile), 0);
        SetConvertOption(db.flags);
        for (int r = 1; r < db.lstTables->Rows(); ++r) {
            const QString in = getTableName(db.lstTables->TextMatrix(r, 2));
            const QString out = getTableName(db.lstTables->TextMatrix(r, 3));
            QCOMPARE(out, ConvertedOrSame(in));
            CheckTable(src, in, db.mvOutDB, out, jet3Charset);
        }
        QCOMPARE(script.unexpected(), 0);
        fx.stop();
    }

    void viewerShowsRows()
    {
        ProgramFolderFixture fx;
        ModalScript script;
        fx.start();
        FrmDBConv& db = OpenFixtureCopy(fx, QStringLiteral("testUnicodeCompV2003.mdb"), QStringLiteral("v.mdb"));
        QCOMPARE(db.lstTables->Rows(), 2);
        int rows = -1;
        QString text;
        script.answerDialog([&](QDialog& d) {
            auto* view = d.findChild<QTableView*>(QStringLiteral("fg1"));
            QAbstractItemModel* model = view->model();
            while (model->canFetchMore(QModelIndex()))
                model->fetchMore(QModelIndex());
            rows = model->rowCount();
            text = model->index(4, 1).data().toString();
            d.reject();
        });
        db.lstTables->setRow(1);
        db.MenuProc(QStringLiteral("IDM_VIEW_INFILE"));
        QCOMPARE(rows, 8);
        QCOMPARE(text, QStringLiteral("漢字仮名交じり文"));
        QCOMPARE(script.unexpected(), 0);
        fx.stop();
    }

    // Files that are no Access database, or are cut short: one message naming the file, and
    // the listed source, its connection and the file itself stay as they were.
    void damagedFileGivesOneMessage_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        QFile f(AccessFixtureDir() + QStringLiteral("/test2V2000.mdb"));
        f.open(QIODevice::ReadOnly);
        const QByteArray good = f.readAll();
        QByteArray noise(64 * 1024, '\0');
        QRandomGenerator rng(29);
        for (char& c : noise)
            c = static_cast<char>(rng.bounded(256));
        QTest::newRow("cut inside a page") << "cut.mdb" << good.left(good.size() / 2 + 100) << "cut short";
        QTest::newRow("first page only") << "first.mdb" << good.left(4096) << "cut short";
        QTest::newRow("random bytes") << "random.mdb" << noise << "not an Access database";
        QTest::newRow("text file") << "notes.accdb" << QByteArray("Standard Jet DB? no, just a text file\n")
                                   << "too short";
        QTest::newRow("empty file") << "empty.mdb" << QByteArray() << "too short";
        QByteArray version = good;
        version[0x14] = 0x7f;
        QTest::newRow("unknown version") << "version.mdb" << version << "unknown file version";
        QFile encrypted(AccessFixtureDir() + QStringLiteral("/encrypted2007.accdb"));
        encrypted.open(QIODevice::ReadOnly);
        QTest::newRow("encrypted") << "secret.accdb" << encrypted.readAll() << "encrypted";
    }

    void damagedFileGivesOneMessage()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        ProgramFolderFixture fx;
        ModalScript script;
        fx.start();
        const QString good = fx.path("good.mdb");
        CopyAccessFixture(QStringLiteral("testV1997.mdb"), good);
        FrmDBConv& db = OpenSource(good);
        const QStringList before = ListedTables(db);
        QCOMPARE(before.size(), 4);
        fx.writeFile(name, bytes);
        script.answer(vbOK);
        db.lstTables_OLEDragDrop({fx.path(name)});
        QCOMPARE(script.asked().size(), 1);
        QVERIFY2(script.messages().first().contains(fx.path(name)), qPrintable(script.messages().first()));
        QVERIFY2(script.messages().first().contains(reason), qPrintable(script.messages().first()));
        QCOMPARE(ListedTables(db), before);
        QCOMPARE(db.mvDB, good);
        QVERIFY(db.mCnt.IsOpen());
        QCOMPARE(fx.readFile(name), bytes);
        QCOMPARE(ErrorRecords(gsErrFile), 1);
        fx.stop();
    }

    // The reader process crashing fails the table it was reading with one message naming
    // the file; the program lives on and the run goes on with the next table, in a new
    // reader. libmdb itself crashes on a copy of a real file with one byte of a data page
    // damaged; a reader that dies at once stands for every other way it may end.
    void readerCrashFailsOneTable_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<qsizetype>("damagedByte"); // -1: the file is whole
        QTest::addColumn<bool>("killReader");
        QTest::newRow("library crash on a damaged page") << "test2V2000.mdb" << qsizetype(15 * 4096 + 55) << false;
        QTest::newRow("reader gone before the first table") << "zblog-data.mdb" << qsizetype(-1) << true;
    }

    void readerCrashFailsOneTable()
    {
        QFETCH(QString, fixture);
        QFETCH(qsizetype, damagedByte);
        QFETCH(bool, killReader);
        ProgramFolderFixture fx;
        ModalScript script;
        fx.start();
        const QString src = fx.path("source.mdb");
        QFile in(AccessFixtureDir() + QLatin1Char('/') + fixture);
        QVERIFY(in.open(QIODevice::ReadOnly));
        QByteArray bytes = in.readAll();
        if (damagedByte >= 0)
            bytes[damagedByte] = 45;
        fx.writeFile("source.mdb", bytes);
        FrmDBConv& db = OpenSource(src);
        QVERIFY(db.lstTables->Rows() >= 2);
        if (killReader) {
            const QList<pid_t> readers = ReaderProcesses();
            QCOMPARE(readers.size(), 1);
            ::kill(readers.first(), SIGSEGV);
        }
        script.answer(vbOK);
        db.MenuProc(QStringLiteral("IDM_FILE_RUN"));
        QCOMPARE(ErrorRecords(gsErrFile), 1);
        QFile errors(gsErrFile);
        QVERIFY(errors.open(QIODevice::ReadOnly));
        const QString log = FromSystemCodePage(errors.readAll());
        // How the reader ended depends on the build (a sanitizer turns the signal into an exit
        // code); that it stopped and which file it read is what the user needs.
        QVERIFY2(log.contains(src) && log.contains(QStringLiteral("its reader stopped")), qPrintable(log));
        QCOMPARE(db.lstTables->TextMatrix(1, 0), QStringLiteral("."));
        for (int r = 2; r < db.lstTables->Rows(); ++r)
            QVERIFY2(db.lstTables->RowData(r) & kRowConverted, qPrintable(db.lstTables->TextMatrix(r, 2)));
        QCOMPARE(fx.readFile("source.mdb"), bytes);
        QCOMPARE(script.unexpected(), 0);
        fx.stop();
    }

    // A Jet 3 file whose text holds a byte sequence its code page does not define (a value
    // damaged on disk) fails that table with one message naming the file, the table and the
    // column, and writes nothing in its place: no text read in a code page that "fits".
    void brokenJet3TextFailsItsTable_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QByteArray>("value"); // a stored text whose first byte is damaged
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::newRow("GBK text column") << "jet3-gbk-books.mdb" << QByteArray("\xc0\xee\xcf\xfe\xbe\xfd") // 李晓君
                                         << "Bookform" << "作者";
        QTest::newRow("Big5 memo column") << "jet3-big5-news.mdb"
                                          << QByteArray("\xb9\xf5\xab\xe1\xb6\xc2\xa4\xe2") // 幕後黑手
                                          << "news" << "站務內容";
    }

    void brokenJet3TextFailsItsTable()
    {
        QFETCH(QString, fixture);
        QFETCH(QByteArray, value);
        QFETCH(QString, table);
        QFETCH(QString, column);
        ProgramFolderFixture fx;
        ModalScript script;
        fx.start();
        QByteArray bytes = AccessFixtureBytes(fixture);
        const qsizetype at = bytes.indexOf(value);
        QVERIFY(at > 0 && bytes.indexOf(value, at + 1) < 0);
        bytes[at] = '\xff'; // a lead byte neither GB nor Big5 has
        fx.writeFile("broken.mdb", bytes);
        const QString src = fx.path("broken.mdb");
        FrmDBConv& db = OpenSource(src);
        QCOMPARE(ListedTables(db), QStringList{table});
        QCOMPARE(script.unexpected(), 0);
        script.answer(vbOK);
        db.MenuProc(QStringLiteral("IDM_FILE_RUN"));
        QCOMPARE(ErrorRecords(gsErrFile), 1);
        const QString log = ErrorLogText(gsErrFile);
        QVERIFY2(log.contains(src) && log.contains(table) && log.contains(column), qPrintable(log));
        QCOMPARE(db.lstTables->TextMatrix(1, 0), QStringLiteral("."));
        QVERIFY(!OutputTables(db.mvOutDB).contains(ConvertedOrSame(table)));
        QCOMPARE(fx.readFile("broken.mdb"), bytes);
        QCOMPARE(script.unexpected(), 0);
        fx.stop();
    }

    // The five bytes that the Western code page 1252 leaves without a character are text all
    // the same in a real Western Jet 3 file (Access keeps and shows them): each is read as the
    // control character of its number, as Windows reads it, and the table converts whole.
    void westernJet3UndefinedBytesAreRead_data()
    {
        QTest::addColumn<char>("byte");
        for (const char byte : {'\x81', '\x8d', '\x8f', '\x90', '\x9d'})
            QTest::newRow(qPrintable(QStringLiteral("0x%1").arg(static_cast<uchar>(byte), 0, 16))) << byte;
    }

    void westernJet3UndefinedBytesAreRead()
    {
        QFETCH(char, byte);
        ProgramFolderFixture fx;
        ModalScript script;
        fx.start();
        QByteArray bytes = AccessFixtureBytes(QStringLiteral("testV1997.mdb"));
        const qsizetype at = bytes.indexOf("hijklmnop"); // a text value of Table1
        QVERIFY(at > 0 && bytes.indexOf("hijklmnop", at + 1) < 0);
        bytes[at + 3] = byte;
        fx.writeFile("western.mdb", bytes);
        FrmDBConv& db = OpenSource(fx.path("western.mdb"));
        QCOMPARE(ListedTables(db), (QStringList{"Table1", "Table2", "Table3", "Table4"}));
        script.answer(vbOK);
        db.MenuProc(QStringLiteral("IDM_FILE_RUN"));
        QCOMPARE(db.LastRunOutcome(), RunOutcome::Succeeded);
        QCOMPARE(ErrorRecords(gsErrFile), 0);
        QStringList columns;
        const QList<QVariantList> rows = OutputRows(db.mvOutDB, QStringLiteral("Table1"), columns);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[1][1].toString(), QStringLiteral("hij") + QChar(static_cast<uchar>(byte)) + QStringLiteral("lmnop"));
        QCOMPARE(script.unexpected(), 0);
        fx.stop();
    }

    // A reader that stops answering (libmdb looping on a damaged file) does not hang the
    // run: after the silence limit it is ended, the table it was reading fails with a
    // message naming the file, and the run goes on with the next table in a new reader.
    void silentReaderFailsOneTable()
    {
        ProgramFolderFixture fx;
        ModalScript script;
        fx.start();
        const QString src = fx.path("source.mdb");
        FrmDBConv& db = OpenFixtureCopy(fx, QStringLiteral("zblog-data.mdb"), QStringLiteral("source.mdb"));
        QVERIFY(db.lstTables->Rows() > 3);
        data::IsolatedAccessFile::setSilenceLimit(std::chrono::seconds(10));
        // The reader is stopped when the run lets the window process its events after the
        // first table, before the second.
        pid_t stopped = 0;
        QTimer stopper;
        connect(&stopper, &QTimer::timeout, [&] {
            if (stopped || !(db.lstTables->RowData(1) & kRowConverted))
                return;
            const QList<pid_t> readers = ReaderProcesses();
            if (readers.size() == 1 && ::kill(readers.first(), SIGSTOP) == 0)
                stopped = readers.first();
        });
        stopper.start(0);
        script.answer(vbOK);
        db.MenuProc(QStringLiteral("IDM_FILE_RUN"));
        stopper.stop();
        data::IsolatedAccessFile::setSilenceLimit(data::IsolatedAccessFile::kDefaultSilenceLimit);
        QVERIFY(stopped > 0);
        QCOMPARE(ErrorRecords(gsErrFile), 1);
        const QString log = ErrorLogText(gsErrFile);
        QVERIFY2(log.contains(src) && log.contains(QStringLiteral("no sign of life")), qPrintable(log));
        QVERIFY(db.lstTables->RowData(1) & kRowConverted);
        QCOMPARE(db.lstTables->TextMatrix(2, 0), QStringLiteral("."));
        for (int r = 3; r < db.lstTables->Rows(); ++r)
            QVERIFY2(db.lstTables->RowData(r) & kRowConverted, qPrintable(db.lstTables->TextMatrix(r, 2)));
        // The stopped reader was ended and collected.
        QVERIFY(!QFileInfo::exists(QStringLiteral("/proc/%1").arg(stopped)));
        QCOMPARE(script.unexpected(), 0);
        fx.stop();
    }

    // Readers end with the window that opened the file: none is left running or
    // uncollected after a run, a failed table or the window's unload.
    void readersEndWithTheWindow()
    {
        ProgramFolderFixture fx;
        ModalScript script;
        fx.start();
        FrmDBConv& db = OpenFixtureCopy(fx, QStringLiteral("zblog-data.mdb"), QStringLiteral("source.mdb"));
        QCOMPARE(ReaderProcesses().size(), 1);
        script.answer(vbOK);
        db.MenuProc(QStringLiteral("IDM_FILE_RUN"));
        QCOMPARE(db.LastRunOutcome(), RunOutcome::Succeeded);
        QCOMPARE(ReaderProcesses().size(), 1);
        QVERIFY(UnloadForm<FrmDBConv>());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(ReaderProcesses(), QList<pid_t>());
        QCOMPARE(UncollectedChildren(), QList<pid_t>());
        QCOMPARE(script.unexpected(), 0);
        fx.stop();
    }

    // Where linked tables link to is named for the user (a file of linked tables only says
    // so), without the password an ODBC link keeps in its connection text.
    void linkTargetsKeepNoPassword()
    {
        ProgramFolderFixture fx;
        fx.start();
        CopyAccessFixture(QStringLiteral("odbcLinkerTestV2007.accdb"), fx.path("linker.accdb"));
        data::AccessFile file(fx.path("linker.accdb"));
        QCOMPARE(file.userTables(), QStringList{"Lokal"});
        const QStringList links = file.linkTargets();
        QCOMPARE(links.size(), 1);
        QVERIFY2(links.first().contains(QStringLiteral("DSN=Magnapinna;")), qPrintable(links.first()));
        QVERIFY2(!links.first().contains(QStringLiteral("PWD"), Qt::CaseInsensitive)
                     && !links.first().contains(QStringLiteral("DummyPassword")),
                 qPrintable(links.first()));
        fx.stop();
    }

    // A file cut at a page boundary opens, but a table whose pages are gone is reported as
    // damaged instead of arriving with fewer rows.
    void tableCutShortIsNotConvertedPartly()
    {
        ProgramFolderFixture fx;
        fx.start();
        QFile f(AccessFixtureDir() + QStringLiteral("/testUnicodeCompV2003.mdb"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray good = f.readAll();
        // The last page holding rows of the table is cut off with everything after it.
        bool reported = false;
        for (qsizetype size = good.size() - 4096; size >= 3 * 4096 && !reported; size -= 4096) {
            fx.writeFile("cut.mdb", good.left(size));
            try {
                data::AccessFile file(fx.path("cut.mdb"));
                auto cursor = file.read(QStringLiteral("Table"));
                int rows = 0;
                while (cursor->next())
                    ++rows;
                QCOMPARE(rows, 8);
            } catch (const data::DataError& e) {
                QVERIFY(e.description().contains(fx.path("cut.mdb")) || e.description().contains("Table"));
                reported = true;
            }
        }
        QVERIFY(reported);
        fx.stop();
    }
};

TEZ_REGISTER_TEST(AccessFilesTest)
#include "test_access_files.moc"
