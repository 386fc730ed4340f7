// Tables copied between PostgreSQL databases through the server's COPY streams, run from the
// database window against a private server: every value comes out as the library converts it
// (text) or exactly as it was (everything else), whatever bytes the text holds; a table the
// server refuses part way fails alone, with its reason in the run log, and the run goes on.
#include "PgTestSupport.h"
#include "common/PgServer.h"
#include "common/ProgramFolderFixture.h"
#include "common/TestMain.h"

#include "batch/frmOutputSetting.h"
#include "core/Log.h"
#include "core/mTezC.h"
#include "database/DBConvRun.h"
#include "database/frmDBConv.h"
#include "database/frmSelectADODB.h"
#include "platform/CodePage.h"
#include "platform/FlexGrid.h"
#include "platform/ModalScript.h"
#include "platform/MsgBox.h"
#include "platform/data/Connection.h"
#include "resources/StringTable.h"

#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// A text value of the test table: its name and its SQL literal.
struct TextCase {
    const char* name;
    const char* literal;
};

const TextCase kTextCases[] = {
    {"null", "NULL"},
    {"empty", "''"},
    {"tab", "E'软件\\t鼠标'"},
    {"line feed", "E'软件\\n鼠标'"},
    {"carriage return", "E'软件\\r\\n'"},
    {"backslashes", "E'C:\\\\软件\\\\'"},
    {"text that reads as a null", "E'\\\\N'"},
    {"text that reads as the end of data", "E'\\\\.'"},
    {"outer blanks", "'  软件  '"},
    {"beyond the basic plane", "'𠀀软件😀'"},
    {"control characters", "E'\\x01\\x7f'"},
    {"no Chinese", "'abc'"},
};

// The other columns of every case row, as SQL literals.
const char* const kOtherValues =
    "'\\x005c090a0d5c4e'::bytea, 12345678901234567890.12345678901234567890, '2024-02-29 23:59:59.123456', "
    "'2024-01-02 03:04:05.678901+08', '{软件,\"a,b\",NULL,\"\\\\\\\\\",\"\"}', 1.0000000000000002, "
    "'{\"软件\": \"a\\tb\"}', true, '1 year 2 mons 3 days 04:05:06.789', '(1,2)'";

const char* const kColumns = "id, t, v, c, b, n, ts, tz, arr, f, j, bo, iv, pos, narrow";

data::ConnectionParams Params(const PgServer& pg, const QString& database)
{
    data::ConnectionParams p;
    p.engine = data::Engine::PostgreSql;
    p.server = pg.socketDir();
    p.port = pg.port();
    p.database = database;
    p.user = PgServer::user();
    p.password = PgServer::password();
    return p;
}

// Every row of the table in id order; each value as text, or null.
QList<QVariantList> Rows(data::Connection& c, const QString& table)
{
    QSqlQuery q = c.select(QStringLiteral("SELECT id, t, v, c, b::text, n::text, ts::text, tz::text, arr::text, "
                                          "f::text, j::text, bo::text, iv::text, pos::text, narrow FROM ")
                           + c.dialect().quote(table) + QStringLiteral(" ORDER BY id"));
    QList<QVariantList> rows;
    while (q.next()) {
        QVariantList row;
        for (int i = 0; i < 15; ++i)
            row << q.value(i);
        rows << row;
    }
    return rows;
}

} // namespace

class PgCopyTest : public QObject {
    Q_OBJECT
    PgServer m_pg;

private slots:
    void initTestCase()
    {
        qputenv("TEZDESK_NO_SECRET_STORE", "1");
        if (!m_pg.start())
            QFAIL(qPrintable(m_pg.why()));
    }
    void cleanupTestCase() { m_pg.kill(); }

    // Text as the library converts it, everything else exactly, in a table long enough to be
    // sent in several blocks; a converted value too long for its column, late in the table,
    // widens the column between two blocks.
    void everyValueComesOutExact()
    {
        QVERIFY(m_pg.psql("postgres", "CREATE DATABASE exact"));
        QString sql = QStringLiteral("CREATE TABLE e (id int, t text, v varchar(40), c char(6), b bytea, "
                                     "n numeric(40,20), ts timestamp, tz timestamptz, arr text[], f float8, "
                                     "j jsonb, bo boolean, iv interval, pos point, narrow varchar(2));");
        int id = 1;
        for (const TextCase& c : kTextCases) {
            const int rowId = id++;
            const QString fixed = rowId % 2 ? QStringLiteral("'软件'") : QStringLiteral("NULL");
            sql += QStringLiteral("INSERT INTO e (%1) VALUES (%2, %3, %3, %4, %5, 'ab');")
                       .arg(QLatin1String(kColumns))
                       .arg(rowId)
                       .arg(QString::fromUtf8(c.literal), fixed, QLatin1String(kOtherValues));
        }
        sql += QStringLiteral("INSERT INTO e (id, t, v, c, narrow) SELECT g, '头发' || g, '鼠标', '软', 'ab' "
                              "FROM generate_series(100, 6000) g;"
                              "INSERT INTO e (id, t, narrow) VALUES (7000, '软件', 'U盘');");
        QVERIFY(m_pg.psql("exact", sql));

        ProgramFolderFixture fx;
        ModalScript script;
        fx.start();
        FrmDBConv& db = OpenSource(script, m_pg, QStringLiteral("exact"));
        QCOMPARE(db.lstTables->Rows(), 2);
        script.answer(vbOK);
        db.MenuProc(QStringLiteral("IDM_FILE_RUN"));
        QCOMPARE(db.LastRunOutcome(), RunOutcome::Succeeded);
        QCOMPARE(Records(gsErrFile), 0);

        data::Connection c;
        c.open(Params(m_pg, QStringLiteral("exact")), 5);
        const QList<QVariantList> in = Rows(c, QStringLiteral("e"));
        const QList<QVariantList> out = Rows(c, QStringLiteral("S2Te"));
        QCOMPARE(out.size(), in.size());
        const QList<int> textColumns{1, 2, 3, 14};
        for (int r = 0; r < in.size(); ++r) {
            const QString name = r < int(std::size(kTextCases)) ? QString::fromUtf8(kTextCases[r].name)
                                                                 : QStringLiteral("row id %1").arg(in[r][0].toInt());
            for (int i = 0; i < in[r].size(); ++i) {
                const QVariant& a = in[r][i];
                const QVariant& b = out[r][i];
                const QString where = name + QStringLiteral(", column %1").arg(i);
                QVERIFY2(a.isNull() == b.isNull(), qPrintable(where));
                const QString expected = textColumns.contains(i) ? ConvertedOrSame(a.toString()) : a.toString();
                QVERIFY2(b.toString() == expected, qPrintable(where + QStringLiteral(": ") + b.toString()));
            }
        }
        // The late value widened its column; the rows before it were written into the narrow one.
        QCOMPARE(out.last()[14].toString(), QStringLiteral("隨身碟"));
        fx.stop();
    }

    // A table the server refuses to read or to write whole fails alone, its reason in the run
    // log: the copy stops part way and the next table converts on the same connections.
    void aTableTheServerRefusesFailsAlone_data()
    {
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("create");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("reason");
        QTest::newRow("text that is no UTF-8, read")
            << "rawbytes" << "ENCODING 'SQL_ASCII' LC_COLLATE 'C' LC_CTYPE 'C' TEMPLATE template0"
            << "CASE WHEN g = 3 THEN E'\\xb0\\xa1' ELSE '软件' END" << "invalid byte sequence for encoding \"UTF8\"";
        QTest::newRow("a value its type no longer allows, written")
            << "checked" << "" << "'软件'" << "violates check constraint \"below\"";
    }
    void aTableTheServerRefusesFailsAlone()
    {
        QFETCH(QString, database);
        QFETCH(QString, create);
        QFETCH(QString, text);
        QFETCH(QString, reason);
        QVERIFY(m_pg.psql("postgres", "CREATE DATABASE " + database + " " + create));
        QVERIFY(m_pg.psql(database, "CREATE DOMAIN small AS int; CREATE TABLE bad (id int, n small, v text);"
                                    "INSERT INTO bad SELECT g, g, " + text + " FROM generate_series(1, 50000) g;"
                                    "ALTER DOMAIN small ADD CONSTRAINT below CHECK (VALUE < 10000) NOT VALID;"
                                    "CREATE TABLE good (v text); INSERT INTO good VALUES ('软件');"));
        ProgramFolderFixture fx;
        ModalScript script;
        fx.start();
        FrmDBConv& db = OpenSource(script, m_pg, database);
        QCOMPARE(db.lstTables->Rows(), 3);
        script.answer(vbOK);
        db.MenuProc(QStringLiteral("IDM_FILE_RUN"));
        QCOMPARE(db.lstTables->TextMatrix(1, 0), QStringLiteral("."));
        QVERIFY(db.lstTables->RowData(2) & kRowConverted);
        QString out;
        QVERIFY(m_pg.psql(database, "SELECT v FROM \"S2Tgood\"", &out));
        QCOMPARE(out, QStringLiteral("軟體"));
        QVERIFY(m_pg.psql(database, "SELECT count(*) FROM pg_class WHERE relname = 'S2Tbad'", &out));
        QCOMPARE(out, QStringLiteral("0"));
        QCOMPARE(Records(gsErrFile), 1);
        QFile log(gsLogFile);
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QStringList lines = FromSystemCodePage(log.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines[0].contains(QStringLiteral("SQLConv:bad-S2Tbad failed: ")) && lines[0].contains(reason),
                 qPrintable(lines[0]));
        // The summary names the kind of server the run converted.
        QCOMPARE(script.messages(), QStringList{LoadResString(6102) + QStringLiteral("\r\n") + LoadResString(4025)});
        fx.stop();
    }

    // A text the library fails to convert fails its table with a record naming the table and
    // the column; nothing of the table is written, its source text least of all.
    void failedConversionFailsTheTable()
    {
        QVERIFY(m_pg.psql("postgres", "CREATE DATABASE failing"));
        QVERIFY(m_pg.psql("failing", "CREATE TABLE t (id int, \"名称\" text);"
                                     "INSERT INTO t SELECT g, '软件' FROM generate_series(1, 5000) g;"));
        ProgramFolderFixture fx;
        ModalScript script;
        fx.start();
        FrmDBConv& db = OpenSource(script, m_pg, QStringLiteral("failing"));
        QCOMPARE(db.lstTables->Rows(), 2);
        // From here every conversion of the library fails: its statement is no statement.
        const int32_t statement = ghStmt;
        ghStmt = -12345;
        script.answer(vbOK);
        db.MenuProc(QStringLiteral("IDM_FILE_RUN"));
        ghStmt = statement;
        QCOMPARE(db.lstTables->TextMatrix(1, 0), QStringLiteral("."));
        QCOMPARE(Records(gsErrFile), 1);
        QString log;
        Records(gsErrFile, &log);
        QVERIFY2(log.contains(QStringLiteral("table t")) && log.contains(QStringLiteral("column 名称")), qPrintable(log));
        QString out;
        QVERIFY(m_pg.psql("failing", "SELECT count(*) FROM pg_class WHERE relname = 'S2Tt'", &out));
        QCOMPARE(out, QStringLiteral("0"));
        fx.stop();
    }
};

TEZ_REGISTER_TEST(PgCopyTest)
#include "test_pg_copy.moc"
