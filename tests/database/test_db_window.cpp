// The database window with SQLite files as Access-type sources (the outputs the program writes,
// which it opens again; real Access files are in test_access_files.cpp): its messages, the
// listing with output names, the run into DBOUT.MDB, the guards against overwriting a source,
// and the project's side file.
#include "DbTestSupport.h"
#include "common/ProgramFolderFixture.h"
#include "common/SmallFileSystem.h"
#include "common/TestMain.h"

#include "core/FileGrid.h"
#include "core/Log.h"
#include "core/ProjectDBList.h"
#include "batch/frmOutputSetting.h"
#include "database/DBConvRun.h"
#include "database/frmDBConv.h"
#include "database/frmSelectADODB.h"
#include "core/UnattendedRun.h"
#include "platform/FlexGrid.h"
#include "platform/ModalScript.h"
#include "platform/MsgBox.h"
#include "platform/data/ConnectionParams.h"
#include "resources/StringTable.h"

#include <QComboBox>
#include <QDir>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Builds a SQLite source of three tables. The first has a Chinese name and a column of each
// storage type, with NULLs and empty strings among its rows. The second is a plain table t holding
// 7. The third has a name full of SQL punctuation and a column name with a doubled quote, so every
// identifier must be quoted for the run to succeed and leave t intact.
void MakeSource(const QString& path)
{
    Sqlite(path, {"CREATE TABLE \"客户\" (\"名称\" VARCHAR(20), \"EMAILADD\" TEXT, n INTEGER, r REAL, b BLOB)",
                  "INSERT INTO \"客户\" VALUES ('软件', 'a@b', 1, 1.5, x'00ff'), ('鼠标', NULL, NULL, NULL, NULL), "
                  "('', '', 3, NULL, NULL)",
                  "CREATE TABLE t (x INTEGER)", "INSERT INTO t VALUES (7)",
                  "CREATE TABLE \"a]b; DROP TABLE t--\" (\"c\"\"q\" TEXT)",
                  "INSERT INTO \"a]b; DROP TABLE t--\" VALUES ('软件')"});
}

// Opens the source by dropping it on the list.
FrmDBConv& OpenSource(const QString& path)
{
    // frmDBConv() hands back the one window, so each test reuses it.
    FrmDBConv& db = frmDBConv();
    gbOutputSettingOK = true;
    // Index 0 is the Access conversion type, the only one that accepts a dropped MDB (see
    // messages).
    db.cboDBType->setCurrentIndex(0);
    db.lstTables_OLEDragDrop({path});
    return db;
}

// A project's side file as received: each line's UTF-16LE units and the bytes 0D 0A.
QByteArray SideFileBytes(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines) {
        // Copies the raw UTF-16 units in host byte order. The line end is appended as two single
        // bytes, not as UTF-16, the same shape PrjLstDBSave is checked to write.
        bytes.append(reinterpret_cast<const char*>(line.utf16()), line.size() * 2);
        bytes.append("\r\n");
    }
    return bytes;
}

// Row 0 is the header, so the scan starts at 1. Column 2 holds the source entry, and getTableName
// takes its table part. It gives -1 when no row matches.
int RowOfSource(FlexGrid* grid, const QString& table)
{
    for (int r = 1; r < grid->Rows(); ++r)
        if (getTableName(grid->TextMatrix(r, 2)) == table)
            return r;
    return -1;
}

} // namespace

class DbWindowTest : public QObject {
    Q_OBJECT
private slots:
    void messages()
    {
        ProgramFolderFixture fx;
        ModalScript script;
        fx.start();
        FrmDBConv& db = frmDBConv();
        QCOMPARE(db.cboDBType->currentText(), QStringLiteral("ACCESS数据库转换"));
        // Dropping two files gives the first message, since only one MDB may be converted at a
        // time.
        db.lstTables_OLEDragDrop({fx.path("a.mdb"), fx.path("b.mdb")});
        // Type index 1 is not an MDB conversion, so a drop is refused with the second message.
        db.cboDBType->setCurrentIndex(1);
        db.lstTables_OLEDragDrop({fx.path("a.mdb")});
        // Option settings need an open connection, which none of the refused drops made, so the
        // list keeps only its header row.
        db.MenuProc(QStringLiteral("IDM_OPTION_SETTING"));
        QCOMPARE(script.messages(), (QStringList{"只能选择一个MDB档作转换", "不是MDB转换选项", "需先与数据库连结"}));
        QCOMPARE(db.lstTables->Rows(), 1);
        fx.stop();
    }

    // The open dialog's first filter offers Access files and SQLite files; a chosen SQLite file
    // opens as a source.
    void openDialogOffersSqliteFiles()
    {
        ProgramFolderFixture fx;
        ModalScript script;
        fx.start();
        const QString src = fx.path("shop.sqlite");
        MakeSource(src);
        FrmDBConv& db = frmDBConv();
        gbOutputSettingOK = true;
        db.cboDBType->setCurrentIndex(0);
        // The scripted file answer stands in for the user's choice in the open dialog.
        script.answerFile(src);
        db.MenuProc(QStringLiteral("IDM_FILE_OPEN"));
        QCOMPARE(script.asked().size(), 1);
        const modal::Request& open = script.asked().first();
        QCOMPARE(open.kind, modal::Kind::OpenFile);
        // The filter index is 1-based, so 1 is the first filter.
        QCOMPARE(open.filterIndex, 1);
        // The filter string alternates descriptions and pattern lists separated by "|", so field 1
        // is the first pattern list, whose patterns are separated by ";".
        const QStringList patterns = open.filter.split(QLatin1Char('|')).value(1).split(QLatin1Char(';'));
        for (const char* name : {"a.mdb", "a.accdb", "a.sqlite", "a.sqlite3", "a.db", "a.db3"})
            QVERIFY2(QDir::match(patterns, QString::fromLatin1(name)), name);
        // Four rows: the header plus the three tables of MakeSource.
        QCOMPARE(db.lstTables->Rows(), 4);
        QCOMPARE(db.mvDB, src);
        fx.stop();
    }

    void listsAndConverts()
    {
        ProgramFolderFixture fx;
        ModalScript script;
        fx.start();
        const QString src = fx.path("src.mdb");
        MakeSource(src);
        FrmDBConv& db = OpenSource(src);
        QCOMPARE(db.lstTables->Rows(), 4);
        // With no output chosen, the output is DBOUT.MDB in the program folder.
        QCOMPARE(db.mvOutDB, fx.path("DBOUT.MDB"));
        const int row = RowOfSource(db.lstTables, QStringLiteral("客户"));
        QVERIFY(row > 0);
        // Access-type outputs keep the converted name without a prefix.
        QCOMPARE(db.lstTables->TextMatrix(row, 3), fx.path("DBOUT.MDB") + QStringLiteral(".客戶"));
        QCOMPARE(db.lstTables->RowData(row), 0x20 | 0x2 | 0x4);

        // The run ends with one OK message made of two resource strings joined by CRLF.
        script.answer(vbOK);
        db.MenuProc(QStringLiteral("IDM_FILE_RUN"));
        QCOMPARE(script.messages(), (QStringList{LoadResString(4036) + "\r\n" + LoadResString(4025)}));
        for (int r = 1; r < db.lstTables->Rows(); ++r)
            QVERIFY(db.lstTables->RowData(r) & kRowConverted);
        QCOMPARE(db.LastRunOutcome(), RunOutcome::Succeeded);
        const QString out = fx.path("DBOUT.MDB");
        // Text converted (column names too, EMAILADD unchanged), everything else as it was, Nulls Null.
        QCOMPARE(Sqlite(out, {"SELECT \"名稱\", \"EMAILADD\", n, r, quote(b) FROM \"客戶\" ORDER BY rowid"}),
                 (QStringList{"軟體|a@b|1|1.5|X'00FF'", "滑鼠|NULL|NULL|NULL|NULL", "||3|NULL|NULL"}));
        QCOMPARE(Sqlite(out, {"SELECT \"c\"\"q\" FROM \"a]b; DROP TABLE t--\""}), QStringList{"軟體"});
        // The source is only read. Its table t still holds 7, and the copy holds the same.
        QCOMPARE(Sqlite(src, {"SELECT x FROM t"}), QStringList{"7"});
        QCOMPARE(Sqlite(out, {"SELECT x FROM t"}), QStringList{"7"});

        // An existing output asks first; No leaves it alone.
        const QByteArray before = fx.readFile("DBOUT.MDB");
        script.answer(vbNo);
        // Each rerun in these tests issues IDM_EDIT_CLEARTYPE before IDM_FILE_RUN.
        db.MenuProc(QStringLiteral("IDM_EDIT_CLEARTYPE"));
        db.MenuProc(QStringLiteral("IDM_FILE_RUN"));
        // The overwrite question names the output in parentheses and offers Yes and No. No leaves
        // the file byte for byte and counts the run as Failed.
        QCOMPARE(script.asked().last().text, QStringLiteral("文件已存在, 是否覆写?(") + out + QStringLiteral(")"));
        QCOMPARE(script.asked().last().buttons, vbYesNo);
        QCOMPARE(fx.readFile("DBOUT.MDB"), before);
        QCOMPARE(db.LastRunOutcome(), RunOutcome::Failed);
        QCOMPARE(script.unexpected(), 0);
        fx.stop();
    }

    // A NUL in a text value is a character like any other: the text on both sides of it is
    // converted, and a value of NULs alone is written as it is.
    void valuesWithNulsConvertWhole()
    {
        ProgramFolderFixture fx;
        ModalScript script;
        fx.start();
        const QString src = fx.path("nul.mdb");
        Sqlite(src, {"CREATE TABLE v (s TEXT)",
                     "INSERT INTO v VALUES ('软件' || char(0) || '软件'), (char(0) || '软件'), (char(0, 0, 0))"});
        FrmDBConv& db = OpenSource(src);
        script.answer(vbOK);
        db.MenuProc(QStringLiteral("IDM_FILE_RUN"));
        QCOMPARE(db.LastRunOutcome(), RunOutcome::Succeeded);
        // hex() shows the stored UTF-8 bytes, so the NULs are checked byte by byte alongside the
        // converted text around them.
        const QByteArray software = QStringLiteral("軟體").toUtf8().toHex().toUpper();
        QCOMPARE(Sqlite(fx.path("DBOUT.MDB"), {"SELECT hex(s) FROM v ORDER BY rowid"}),
                 (QStringList{software + "00" + software, "00" + software, "000000"}));
        QCOMPARE(ErrorRecords(gsErrFile), 0);
        fx.stop();
    }

    void outputThatIsTheSourceIsRefused()
    {
        ProgramFolderFixture fx;
        ModalScript script;
        fx.start();
        const QString src = fx.path("src.mdb");
        MakeSource(src);
        FrmDBConv& db = OpenSource(src);
        const QByteArray before = fx.readFile("src.mdb");
        // "/./" spells the source's path another way. The refusal still comes, so the comparison
        // does not rest on the literal text.
        db.mvOutDB = fx.folder() + QStringLiteral("/./src.mdb");
        db.MenuProc(QStringLiteral("IDM_FILE_RUN"));
        // The refusal is the only message: no overwrite question is asked, and the source stays
        // byte for byte.
        QCOMPARE(script.asked().size(), 1);
        QVERIFY(script.messages().first().startsWith(QStringLiteral("输出数据库不可以是输入数据库")));
        QCOMPARE(fx.readFile("src.mdb"), before);
        fx.stop();
    }

    void renameKeepsPosition()
    {
        ProgramFolderFixture fx;
        ModalScript script;
        fx.start();
        const QString src = fx.path("src.mdb");
        MakeSource(src);
        FrmDBConv& db = OpenSource(src);
        const TableEntries before = db.mcollOutTbl;
        // Row 1 of the grid pairs with index 0 of mcollOutTbl.
        db.lstTables->setRow(1);
        // The rename dialog is filled through its txtInput box and confirmed with cmdOK.
        script.answerDialog([](QDialog& d) {
            d.findChild<QLineEdit*>("txtInput")->setText(QStringLiteral("新表"));
            d.findChild<QPushButton*>("cmdOK")->click();
        });
        db.MenuProc(QStringLiteral("IDM_EDIT_DIRSETTING"));
        // The entry is replaced where it stands. The size and every other entry stay as they were,
        // and the grid shows the new name.
        QCOMPARE(db.mcollOutTbl.size(), before.size());
        QCOMPARE(db.mcollOutTbl[0].text(), db.mvOutDB + QStringLiteral(".新表"));
        QCOMPARE(db.mcollOutTbl.mid(1), before.mid(1));
        QCOMPARE(db.lstTables->TextMatrix(1, 3), db.mvOutDB + QStringLiteral(".新表"));
        fx.stop();
    }

    // Two rows renamed to one output table: the later row fails, and the earlier one's output
    // stays as it wrote it.
    void laterRowNeverReplacesAnEarlierRowsOutput()
    {
        ProgramFolderFixture fx;
        ModalScript script;
        fx.start();
        const QString src = fx.path("src.mdb");
        MakeSource(src);
        FrmDBConv& db = OpenSource(src);
        const int first = RowOfSource(db.lstTables, QStringLiteral("t"));
        const int later = RowOfSource(db.lstTables, QStringLiteral("客户"));
        // The test needs t listed before 客户, so that the renamed row is the later one.
        QVERIFY(first > 0 && later > first);
        db.lstTables->setRow(later);
        script.answerDialog([](QDialog& d) {
            d.findChild<QLineEdit*>("txtInput")->setText(QStringLiteral("t"));
            d.findChild<QPushButton*>("cmdOK")->click();
        });
        db.MenuProc(QStringLiteral("IDM_EDIT_DIRSETTING"));
        // Renaming 客户's row to t gives both rows the same output table.
        QCOMPARE(db.lstTables->TextMatrix(later, 3), db.lstTables->TextMatrix(first, 3));
        script.answer(vbOK);
        db.MenuProc(QStringLiteral("IDM_FILE_RUN"));
        QVERIFY(db.lstTables->RowData(first) & kRowConverted);
        // A "." in column 0 marks a row that failed.
        QCOMPARE(db.lstTables->TextMatrix(later, 0), QStringLiteral("."));
        // t still holds the 7 of the earlier row, and the later row's failure is the run's only
        // error record.
        QCOMPARE(Sqlite(db.mvOutDB, {"SELECT x FROM t"}), QStringList{"7"});
        QCOMPARE(ErrorRecords(gsErrFile), 1);
        QVERIFY(ErrorLogText(gsErrFile).contains(QStringLiteral("written by an earlier row of this run")));
        QCOMPARE(script.unexpected(), 0);
        fx.stop();
    }

    void projectSideFileRoundTrip()
    {
        ProgramFolderFixture fx;
        ModalScript script;
        fx.start();
        const QString src = fx.path("src.mdb");
        MakeSource(src);
        FrmDBConv& db = OpenSource(src);
        // Setting kRowConverted on one row checks that the save keeps each row's flag word, not
        // just fresh defaults.
        db.lstTables->setRowData(2, db.lstTables->RowData(2) | kRowConverted);
        QStringList rows;
        QList<int32_t> words;
        for (int r = 1; r < db.lstTables->Rows(); ++r) {
            rows << db.lstTables->TextMatrix(r, 2) + "|" + db.lstTables->TextMatrix(r, 3);
            words << db.lstTables->RowData(r);
        }
        PrjLstDBSave(db.lstTables, fx.path("p.DBL"));
        const QByteArray bytes = fx.readFile("p.DBL");
        // The side file is UTF-16 text, shown by "Prj" with a zero byte after each letter, and its
        // line ends are single-byte CR LF.
        QVERIFY(bytes.endsWith("\r\n"));
        QVERIFY(!bytes.contains(QByteArray("\r\0\n\0", 4)));
        QVERIFY(bytes.startsWith(QByteArray("P\0r\0j\0", 6)));
        // The list, both collections and the connection are emptied, so whatever follows comes
        // from the file alone.
        db.lstTables->setRows(1);
        db.mcollTbl.clear();
        db.mcollOutTbl.clear();
        db.mCnt = AdoConnection();
        PrjLstDBShow(db.lstTables, fx.path("p.DBL"));
        // Reading the project opens nothing; the run does.
        QVERIFY(!db.mCnt.IsOpen());
        QCOMPARE(db.lstTables->Rows(), rows.size() + 1);
        for (int r = 1; r < db.lstTables->Rows(); ++r) {
            QCOMPARE(db.lstTables->TextMatrix(r, 2) + "|" + db.lstTables->TextMatrix(r, 3), rows[r - 1]);
            // Each row's text and flag word come back, the set kRowConverted bit included.
            QCOMPARE(db.lstTables->RowData(r), words[r - 1]);
        }
        script.answer(vbOK);
        db.MenuProc(QStringLiteral("IDM_FILE_RUN"));
        // The run opens the connection the project named.
        QVERIFY(db.mCnt.IsOpen());
        QCOMPARE(db.LastRunOutcome(), RunOutcome::Succeeded);
        QCOMPARE(script.unexpected(), 0);
        fx.stop();
    }

    // A table whose own name holds "." is converted as itself, also after the project is read back.
    void tableNameWithDot()
    {
        ProgramFolderFixture fx;
        ModalScript script;
        fx.start();
        const QString src = fx.path("dots.mdb");
        Sqlite(src, {"CREATE TABLE \"x.y\" (\"名称\" TEXT)", "INSERT INTO \"x.y\" VALUES ('软件')",
                     "CREATE TABLE y (v TEXT)", "INSERT INTO y VALUES ('鼠标')"});
        FrmDBConv& db = OpenSource(src);
        QCOMPARE(db.lstTables->Rows(), 3);
        PrjLstDBSave(db.lstTables, fx.path("p.DBL"));
        db.lstTables->setRows(1);
        db.mcollTbl.clear();
        db.mcollOutTbl.clear();
        PrjLstDBShow(db.lstTables, fx.path("p.DBL"));
        // The first row whose getTableName is "y" is expected to be the row of "x.y", since its
        // entry also ends in ".y". Column 4 holds a 1-based index into mcollTbl, whose entry keeps
        // the whole name "x.y".
        const int row = RowOfSource(db.lstTables, QStringLiteral("y"));
        QVERIFY(row > 0);
        QCOMPARE(db.mcollTbl[db.lstTables->TextMatrix(row, 4).toInt() - 1].table, QStringLiteral("x.y"));
        script.answer(vbOK);
        db.MenuProc(QStringLiteral("IDM_FILE_RUN"));
        QCOMPARE(db.LastRunOutcome(), RunOutcome::Succeeded);
        const QString out = fx.path("DBOUT.MDB");
        QCOMPARE(Sqlite(out, {"SELECT \"名稱\" FROM \"x.y\""}), QStringList{"軟體"});
        QCOMPARE(Sqlite(out, {"SELECT v FROM y"}), QStringList{"滑鼠"});
        QCOMPARE(ErrorRecords(gsErrFile), 0);
        fx.stop();
    }

    // A table whose name holds tabs is listed and converted as itself (its tabs shift no
    // cell); the project cannot keep it in its side file, says so in the error log, and keeps
    // the other tables.
    void tableNameWithTabs()
    {
        ProgramFolderFixture fx;
        ModalScript script;
        fx.start();
        const QString src = fx.path("tabs.mdb");
        Sqlite(src, {"CREATE TABLE \"t\t\t2\" (v TEXT)", "INSERT INTO \"t\t\t2\" VALUES ('软件')",
                     "CREATE TABLE q (v TEXT)", "INSERT INTO q VALUES ('鼠标')"});
        FrmDBConv& db = OpenSource(src);
        QCOMPARE(db.lstTables->Rows(), 3);
        const int tabbed = RowOfSource(db.lstTables, QStringLiteral("t\t\t2"));
        QVERIFY(tabbed > 0);
        // The tab-holding row's column 4 still points at its own entry, so the tabs shifted no
        // cell.
        QCOMPARE(db.mcollTbl[db.lstTables->TextMatrix(tabbed, 4).toInt() - 1].table, QStringLiteral("t\t\t2"));
        script.answer(vbOK);
        db.MenuProc(QStringLiteral("IDM_FILE_RUN"));
        QCOMPARE(db.LastRunOutcome(), RunOutcome::Succeeded);
        const QString out = fx.path("DBOUT.MDB");
        QCOMPARE(Sqlite(out, {"SELECT v FROM \"t\t\t2\""}), QStringList{"軟體"});
        QCOMPARE(Sqlite(out, {"SELECT v FROM q"}), QStringList{"滑鼠"});
        PrjLstDBSave(db.lstTables, fx.path("p.DBL"));
        // The save writes one error record, for the table whose name has tabs.
        QCOMPARE(ErrorRecords(gsErrFile), 1);
        db.lstTables->setRows(1);
        db.mcollTbl.clear();
        PrjLstDBShow(db.lstTables, fx.path("p.DBL"));
        // Read back, only q's row is listed, and mcollTbl holds only q.
        QCOMPARE(db.lstTables->Rows(), 2);
        QCOMPARE(db.mcollTbl, (TableEntries{TableEntry{src, QStringLiteral("q")}}));
        fx.stop();
    }

    // Unattended, a run replaces its own earlier output file, and no other file.
    void unattendedRunReplacesItsOwnOutput()
    {
        ProgramFolderFixture fx;
        ModalScript script;
        fx.start();
        const QString src = fx.path("src.mdb");
        MakeSource(src);
        FrmDBConv& db = OpenSource(src);
        script.answer(vbOK);
        db.MenuProc(QStringLiteral("IDM_FILE_RUN"));
        QCOMPARE(db.LastRunOutcome(), RunOutcome::Succeeded);
        const QString out = fx.path("DBOUT.MDB");
        // The source changes to 8, so a replaced output shows the new value.
        Sqlite(src, {"UPDATE t SET x = 8"});
        for (int run = 0; run < 2; ++run) {
            // Unattended mode lasts while this object is in scope, and no answers are scripted for
            // these runs. The second pass replaces an output that an unattended run wrote.
            const UnattendedRun unattended;
            db.MenuProc(QStringLiteral("IDM_EDIT_CLEARTYPE"));
            db.MenuProc(QStringLiteral("IDM_FILE_RUN"));
            QCOMPARE(db.LastRunOutcome(), RunOutcome::Succeeded);
        }
        QCOMPARE(Sqlite(out, {"SELECT x FROM t"}), QStringList{"8"});
        // The other tables are written again too, with their converted text.
        QCOMPARE(Sqlite(out, {"SELECT \"名稱\" FROM \"客戶\" ORDER BY rowid"}), (QStringList{"軟體", "滑鼠", ""}));
        // Interactive, the user is asked; Yes replaces the file once the new one is complete.
        Sqlite(src, {"UPDATE t SET x = 9"});
        // Yes answers the overwrite question and OK the closing message, which with the first
        // run's OK makes three requests.
        script.answer(vbYes);
        script.answer(vbOK);
        db.MenuProc(QStringLiteral("IDM_EDIT_CLEARTYPE"));
        db.MenuProc(QStringLiteral("IDM_FILE_RUN"));
        QCOMPARE(db.LastRunOutcome(), RunOutcome::Succeeded);
        QCOMPARE(script.asked().size(), 3);
        QCOMPARE(Sqlite(out, {"SELECT x FROM t"}), QStringList{"9"});
        // No file matching .tezc-* is left in the folder.
        QCOMPARE(QDir(fx.folder()).entryList({".tezc-*"}, QDir::Files | QDir::Hidden), QStringList());
        QCOMPARE(ErrorRecords(gsErrFile), 0);
        fx.stop();
    }

    // Unattended, a file the program did not write stays as it is, whatever it holds; every row
    // fails with a record of its own naming the file. An output of an earlier version, which
    // carries no mark, counts as such a file.
    void unattendedRunKeepsFilesItDidNotWrite_data()
    {
        // The statements run on a fresh DBOUT.MDB, or on the first run's output when fromOutput is
        // set.
        QTest::addColumn<QStringList>("statements"); // run on the output of a first run, or on a new file
        QTest::addColumn<bool>("fromOutput");
        QTest::newRow("another table") << QStringList{"CREATE TABLE t (mine TEXT)", "INSERT INTO t VALUES ('keep')"}
                                       << false;
        QTest::newRow("only a view") << QStringList{"CREATE VIEW v AS SELECT 1", "PRAGMA user_version = 7"} << false;
        // Setting application_id to 0 removes the mark, and the changed value of x makes the file
        // differ from any fresh output.
        QTest::newRow("the output's tables and columns, no mark")
            << QStringList{"PRAGMA application_id = 0", "UPDATE t SET x = 70"} << true;
    }
    void unattendedRunKeepsFilesItDidNotWrite()
    {
        QFETCH(QStringList, statements);
        QFETCH(bool, fromOutput);
        ProgramFolderFixture fx;
        ModalScript script;
        fx.start();
        const QString src = fx.path("src.mdb");
        MakeSource(src);
        FrmDBConv& db = OpenSource(src);
        const QString out = fx.path("DBOUT.MDB");
        if (fromOutput) {
            script.answer(vbOK);
            db.MenuProc(QStringLiteral("IDM_FILE_RUN"));
            QCOMPARE(db.LastRunOutcome(), RunOutcome::Succeeded);
        }
        Sqlite(out, statements);
        // The output's bytes as the statements left them; the unattended run must leave them
        // unchanged.
        const QByteArray foreign = fx.readFile("DBOUT.MDB");
        {
            // The inner scope ends unattended mode before the checks.
            const UnattendedRun unattended;
            db.MenuProc(QStringLiteral("IDM_EDIT_CLEARTYPE"));
            db.MenuProc(QStringLiteral("IDM_FILE_RUN"));
        }
        QCOMPARE(db.LastRunOutcome(), RunOutcome::Failed);
        QCOMPARE(fx.readFile("DBOUT.MDB"), foreign);
        // There is one record for each data row, each naming its table and the output.
        QCOMPARE(ErrorRecords(gsErrFile), db.lstTables->Rows() - 1);
        const QString log = ErrorLogText(gsErrFile);
        for (int r = 1; r < db.lstTables->Rows(); ++r) {
            QCOMPARE(db.lstTables->TextMatrix(r, 0), QStringLiteral("."));
            const QString record = QStringLiteral("The table %1 was not converted: the output file %2 exists")
                                       .arg(db.lstTables->TextMatrix(r, 2), out);
            QVERIFY2(log.contains(record), qPrintable(log));
        }
        QCOMPARE(QDir(fx.folder()).entryList({".tezc-*"}, QDir::Files | QDir::Hidden), QStringList());
        QCOMPARE(script.unexpected(), 0);
        fx.stop();
    }

    // A run replacing an output file on a disk that fills up: the table the disk cannot hold
    // fails with its reason, each table that went into the discarded copy fails with a record
    // of its own saying so, and the earlier output and the disk are left as they were.
    void fullDiskDiscardsTheCopyTableByTable()
    {
        SmallFileSystem fs;
        SKIP_UNLESS_MOUNTED(fs);
        ProgramFolderFixture fx;
        ModalScript script;
        fx.start();
        const QString src = fx.path("src.mdb");
        // The recursive insert fills big with 5000 rows, meant to outgrow the small file system
        // while a, listed before it, still fits.
        Sqlite(src, {"CREATE TABLE a (v TEXT)", "INSERT INTO a VALUES ('软件')", "CREATE TABLE big (v TEXT)",
                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
                     "INSERT INTO big SELECT '软件' || i FROM n",
                     "CREATE TABLE z (v TEXT)", "INSERT INTO z VALUES ('鼠标')"});
        FrmDBConv& db = OpenSource(src);
        const QString out = fs.path("DBOUT.MDB");
        QFile earlier(out);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("an earlier output");
        earlier.close();
        db.mvOutDB = out;
        // ChangeOutDB rewrites the list's output column for the new output file.
        db.ChangeOutDB(db.lstTables, db.mvOutDB);
        script.answer(vbYes); // replace the existing output
        db.MenuProc(QStringLiteral("IDM_FILE_RUN"));
        QCOMPARE(db.LastRunOutcome(), RunOutcome::Failed);
        QVERIFY(earlier.open(QIODevice::ReadOnly));
        QCOMPARE(earlier.readAll(), QByteArray("an earlier output"));
        // The discarded copy is gone, and only the earlier output remains on the file system.
        QCOMPARE(fs.names(), QStringList{"DBOUT.MDB"});
        const QString log = ErrorLogText(gsErrFile);
        // Three records, one per table: big's says the disk is full, and each of the others says
        // its table went into the discarded copy.
        QCOMPARE(ErrorRecords(gsErrFile), 3);
        for (int r = 1; r < db.lstTables->Rows(); ++r) {
            QCOMPARE(db.lstTables->TextMatrix(r, 0), QStringLiteral("."));
            if (getTableName(db.lstTables->TextMatrix(r, 2)) == QLatin1String("big"))
                continue;
            const QString record = QStringLiteral("The table %1 was converted into a new copy of %2, which was "
                                                  "discarded (not every table could be converted)")
                                       .arg(db.lstTables->TextMatrix(r, 2), out);
            QVERIFY2(log.contains(record), qPrintable(log));
        }
        QVERIFY2(log.contains(QStringLiteral("full")), qPrintable(log));
        // Only the overwrite question was asked; no closing message followed.
        QCOMPARE(script.asked().size(), 1);
        QCOMPARE(script.unexpected(), 0);
        fx.stop();
    }

    // A received side file naming a file of the program folder as the output, attended or
    // unattended: nothing is written there, and every row fails with a record saying why. Only
    // the window's own default output may lie there.
    void receivedSideFileNeverWritesIntoTheProgramFolder_data()
    {
        QTest::addColumn<QString>("output"); // in the program folder but for "elsewhere/"
        QTest::addColumn<QString>("linkTo"); // output is a link to this file of the program folder
        QTest::addColumn<bool>("unattended");
        QTest::newRow("Sched.lst") << "Sched.lst" << "" << true;
        QTest::newRow("default.wsp, attended") << "default.wsp" << "" << false;
        QTest::newRow("PCTS.LST there, attended") << "PCTS.LST" << "" << false;
        QTest::newRow("a link elsewhere to Outputs.lst") << "elsewhere/out.db" << "Outputs.lst" << true;
        QTest::newRow("a link elsewhere to DBCopies.lst, attended") << "elsewhere/out.db" << "DBCopies.lst" << false;
    }
    void receivedSideFileNeverWritesIntoTheProgramFolder()
    {
        QFETCH(QString, output);
        QFETCH(QString, linkTo);
        QFETCH(bool, unattended);
        ProgramFolderFixture fx;
        ModalScript script;
        fx.start();
        // The source lies in elsewhere/, so only the output touches the program folder.
        QVERIFY(QDir(fx.folder()).mkdir(QStringLiteral("elsewhere")));
        const QString src = fx.path("elsewhere/src.mdb");
        MakeSource(src);
        const QString out = fx.path(output);
        // For link rows, out is a link inside elsewhere/ pointing at a file of the program folder.
        if (!linkTo.isEmpty())
            QVERIFY(QFile::link(fx.path(linkTo), out));
        // target is the file that the output resolves to, a file that may not exist at all.
        const QString target = fx.path(linkTo.isEmpty() ? output : linkTo);
        const bool there = QFileInfo::exists(target);
        const QByteArray before = fx.readFile(linkTo.isEmpty() ? output : linkTo);
        data::ConnectionParams params;
        params.engine = data::Engine::Access;
        params.server = src;
        // Header lines are key, tab, value; "--\t--" ends them, and each following line holds a
        // flag word, the source entry and the output entry. 38 equals 0x20|0x2|0x4, the word a
        // freshly listed row carries in listsAndConverts.
        fx.writeFile("shop.DBL", SideFileBytes({"PrjFileName\t" + fx.path("shop.wsp"), "CBOCodeConv\t0",
                                                "CBOPhraseConv\t0", "CBODBTYPE\t0", "DBCOUNT\t2",
                                                "MCNT\t" + data::ConnectionText(params), "MVDB\t" + src,
                                                "MVOUTDB\t" + out, "--\t--", "38\t" + src + ".t\t" + out + ".t",
                                                "38\t" + src + ".客户\t" + out + ".客戶"}));
        FrmDBConv& db = frmDBConv();
        gbOutputSettingOK = true;
        // Both the reading of the side file and the run fall within unattended mode.
        if (unattended) {
            const UnattendedRun run;
            PrjLstDBShow(db.lstTables, fx.path("shop.DBL"));
            db.MenuProc(QStringLiteral("IDM_FILE_RUN"));
        } else {
            PrjLstDBShow(db.lstTables, fx.path("shop.DBL"));
            // Yes would answer an overwrite question; the checks below allow only the refusal
            // message.
            script.answer(vbYes); // were the file's replacement asked for
            script.answer(vbOK);
            db.MenuProc(QStringLiteral("IDM_FILE_RUN"));
        }
        QCOMPARE(db.lstTables->Rows(), 3);
        QCOMPARE(db.LastRunOutcome(), RunOutcome::Failed);
        // The target is neither created nor removed, and its bytes are unchanged.
        QCOMPARE(QFileInfo::exists(target), there);
        QCOMPARE(fx.readFile(linkTo.isEmpty() ? output : linkTo), before);
        QCOMPARE(QDir(fx.folder()).entryList({".tezc-*"}, QDir::Files | QDir::Hidden), QStringList());
        const QString why = out + QStringLiteral(" is not written: it lies in the program folder");
        // Attended, the one message starts with the reason; unattended, none is shown, and both
        // modes log one record per row.
        QCOMPARE(script.messages().size(), unattended ? 0 : 1);
        if (!unattended)
            QVERIFY2(script.messages().first().startsWith(why), qPrintable(script.messages().first()));
        const QString log = ErrorLogText(gsErrFile);
        QCOMPARE(ErrorRecords(gsErrFile), 2);
        for (int r = 1; r < db.lstTables->Rows(); ++r) {
            QCOMPARE(db.lstTables->TextMatrix(r, 0), QStringLiteral("."));
            const QString record = QStringLiteral("The table %1 was not converted: %2").arg(db.lstTables->TextMatrix(r, 2), why);
            QVERIFY2(log.contains(record), qPrintable(log));
        }
        fx.stop();
    }

    // The saved-connection list shows the server as typed and hands back its server type.
    void savedConnectionListShowsTheServer()
    {
        ProgramFolderFixture fx;
        ModalScript script;
        fx.start();
        // One saved line carries the pgsql: prefix, and the other has none.
        fx.writeFile("ConnParam.sys", "pgsql:/tmp/pg:54329,shop,tez,\r\nsrv,db,sa,\r\n");
        QString shown;
        // The first scripted dialog is the connection dialog. Clicking the list button inside it
        // opens the second, the saved-connection list.
        script.answerDialog([&](QDialog& d) {
            auto& dlg = static_cast<FrmSelectADODB&>(d);
            dlg.cboServerType->setCurrentIndex(0);
            dlg.cboServer->setCurrentText(QString());
            dlg.cmdSQLDBList_Click();
            shown = dlg.cboServer->currentText() + QStringLiteral("|") + dlg.cboServerType->currentText();
            dlg.reject();
        });
        script.answerDialog([&](QDialog& d) {
            auto* grid = d.findChild<FlexGrid*>(QStringLiteral("fg1"));
            // The list shows the prefixed server without its prefix.
            QCOMPARE(grid->TextMatrix(1, 0), QStringLiteral("/tmp/pg:54329"));
            QCOMPARE(grid->TextMatrix(2, 0), QStringLiteral("srv"));
            d.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        });
        AdoConnection c;
        // The connection dialog is rejected, so SetConnection returns false. By then the chosen
        // line has already filled in the server as typed and switched the type to PostgreSQL.
        QVERIFY(!frmSelectADODB().SetConnection(c));
        QCOMPARE(shown, QStringLiteral("/tmp/pg:54329|PostgreSQL"));
        QCOMPARE(script.unexpected(), 0);
        fx.stop();
    }
};

TEZ_REGISTER_TEST(DbWindowTest)
#include "test_db_window.moc"
