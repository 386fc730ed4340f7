// The SQL of each engine's dialect, the connection texts and the table-name helper: what a
// SQL Server receives is checked here statement by statement, since no such server runs here.
#include "common/TestMain.h"

#include "database/DBConvRun.h"
#include "database/TableEntry.h"
#include "platform/data/ConnectionParams.h"
#include "platform/data/Connection.h"
#include "platform/data/DataError.h"
#include "platform/data/Dialect.h"
#include "platform/data/TableCopy.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace data;

// Q_OBJECT is declared here in a .cpp file, so the generated meta code is pulled in by the
// test_dialects.moc include at the end; dropping that include would leave the class unlinked. Each
// slot named X_data feeds rows to the slot X through QFETCH.
class DialectTest : public QObject {
    Q_OBJECT
private slots:
    // The engine travels as a plain int and is cast back to Engine in quoting(), so the data
    // column needs no registered metatype for the enum.
    void quoting_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("quoted");
        const QString evil = QStringLiteral("a]b; DROP TABLE t--");
        // For SQL Server each "]" is doubled and the whole name is wrapped in brackets, so "a]b;
        // DROP TABLE t--" stays one identifier: the ";" and "--" end up inside the brackets.
        QTest::newRow("sql server") << int(Engine::SqlServer) << evil << QStringLiteral("[a]]b; DROP TABLE t--]");
        // Access follows the bracket rule too: "x]" becomes "[x" + "]]" + "]", that is "[x]]]".
        QTest::newRow("access") << int(Engine::Access) << QStringLiteral("x]") << QStringLiteral("[x]]]");
        QTest::newRow("postgresql") << int(Engine::PostgreSql) << QStringLiteral("a\"b") << QStringLiteral("\"a\"\"b\"");
        // SQLite quotes with double quotes, so a "]" in the name is left as it is and only the
        // outer quotes are added.
        QTest::newRow("sqlite") << int(Engine::Sqlite) << evil << QStringLiteral("\"a]b; DROP TABLE t--\"");
    }
    void quoting()
    {
        QFETCH(int, engine);
        QFETCH(QString, name);
        QFETCH(QString, quoted);
        QCOMPARE(DialectFor(Engine(engine)).quote(name), quoted);
    }

    void sqlServerCatalogue()
    {
        const Dialect& d = DialectFor(Engine::SqlServer);
        // These exact strings are compared because no SQL Server runs during the tests, so the
        // text is the only thing that can be checked.
        QCOMPARE(d.userTablesQuery(), QStringLiteral("SELECT name FROM sysobjects WHERE xtype = 'U' ORDER BY name"));
        QCOMPARE(d.databasesQuery(), QStringLiteral("SELECT name FROM master.dbo.sysdatabases"));
        QCOMPARE(d.systemDatabases(), (QStringList{"master", "model", "msdb", "tempdb"}));
        // The name is checked twice: once as a bound value in the EXISTS lookup and once quoted in
        // the DROP. The Chinese characters are kept unchanged in both.
        const Statement drop = d.dropTableIfExists(QStringLiteral("S2T客户"));
        QCOMPARE(drop.sql, QStringLiteral("IF EXISTS (SELECT name FROM sysobjects WHERE name = ? AND xtype = 'U') "
                                          "DROP TABLE [S2T客户]"));
        // The bound value is the bare name, not the bracketed one, because the lookup compares
        // against sysobjects.name.
        QCOMPARE(drop.binds, QVariantList{QStringLiteral("S2T客户")});
    }

    // The structure is copied across databases with SELECT INTO, then 8-bit text is widened.
    void sqlServerStructureCopy()
    {
        const Dialect& d = DialectFor(Engine::SqlServer);
        // The kinds are mixed on purpose. Char, VarChar and LongText are 8-bit text and are
        // widened. WVarChar is already wide and Other is not text, so the expected list has no
        // ALTER for "Uni" or "Id".
        QList<Column> cols = {{"Name", ColumnKind::Char, 10, "char(10)"},
                              {"Note", ColumnKind::VarChar, 20, "varchar(20)"},
                              {"Memo", ColumnKind::LongText, -1, "text"},
                              {"Wide", ColumnKind::Char, 5000, "char(5000)"},
                              {"Uni", ColumnKind::WVarChar, 30, "nvarchar(30)"},
                              {"EMAILADD", ColumnKind::VarChar, 40, "varchar(40)"},
                              {"Id", ColumnKind::Other, -1, "int"}};
        QStringList names;
        for (const Column& c : cols)
            names << c.name;
        // The last argument describes the source: database "Sales", table "客户", and a flag. With
        // true, the structure comes from a SELECT INTO that names the source as
        // database.dbo.table.
        const QList<Statement> s = d.createOutputTable(QStringLiteral("S2T]x"), cols, names, {"Sales", "客户", true});
        // WHERE 1 <> 1 copies the columns but no rows. Note how each 8-bit type maps: char(10)
        // becomes nchar(10), text becomes nvarchar(max), and char(5000) also becomes nvarchar(max)
        // because 5000 exceeds the 4000 a sized nvarchar can hold.
        const QStringList expected = {
            "SELECT * INTO [S2T]]x] FROM [Sales].dbo.[客户] WHERE 1 <> 1",
            "ALTER TABLE [S2T]]x] ALTER COLUMN [Name] nchar(10) NULL",
            "ALTER TABLE [S2T]]x] ALTER COLUMN [Note] nvarchar(20) NULL",
            "ALTER TABLE [S2T]]x] ALTER COLUMN [Memo] nvarchar(max) NULL",
            "ALTER TABLE [S2T]]x] ALTER COLUMN [Wide] nvarchar(max) NULL",
            "ALTER TABLE [S2T]]x] ALTER COLUMN [EMAILADD] nvarchar(40) NULL",
        };
        QStringList got;
        for (const Statement& st : s)
            got << st.sql;
        QCOMPARE(got, expected);
        // Another server: the table is created from the column types.
        const QList<Statement> other = d.createOutputTable(QStringLiteral("o"), cols.mid(0, 2), names.mid(0, 2), {"S", "t", false});
        // With the flag false there is no cross-database SELECT INTO. The single CREATE TABLE
        // already uses the wide types, so no ALTER statements follow.
        QCOMPARE(other.size(), 1);
        QCOMPARE(other[0].sql, QStringLiteral("CREATE TABLE [o] ([Name] nchar(10), [Note] nvarchar(20))"));
    }

    // The mark of an output table: a property of the table in the schema it was created in,
    // its names bound, and the query that finds it again by the table's quoted name.
    void sqlServerOutputMark()
    {
        const SqlServerDialect d;
        // The name contains both "]" and "'" to show which quoting applies where: brackets are
        // doubled, but the apostrophe is left alone because the name is passed only through binds.
        const QList<Statement> mark = d.markOutput(QStringLiteral("S2T]x'"));
        QCOMPARE(mark.size(), 1);
        QCOMPARE(mark[0].sql, QStringLiteral("DECLARE @schema sysname = OBJECT_SCHEMA_NAME(OBJECT_ID(?)); "
                                             "EXEC sys.sp_addextendedproperty @name = N'tezdesk', "
                                             "@value = N'tezdesk conversion output', @level0type = N'SCHEMA', "
                                             "@level0name = @schema, @level1type = N'TABLE', @level1name = ?"));
        // First bind: the quoted name "[S2T]]x']", which OBJECT_ID needs in order to resolve the
        // schema. Second bind: the raw name, which is what the property is attached to.
        QCOMPARE(mark[0].binds, (QVariantList{QStringLiteral("[S2T]]x']"), QStringLiteral("S2T]x'")}));
        QCOMPARE(d.markQuery(), QStringLiteral("SELECT COUNT(*) FROM sys.extended_properties WHERE class = 1 AND "
                                               "major_id = OBJECT_ID(?) AND minor_id = 0 AND name = N'tezdesk' AND "
                                               "CONVERT(nvarchar(4000), value) = N'tezdesk conversion output'"));
        // An Access file is only read: never marked.
        QVERIFY(DialectFor(Engine::Access).markOutput(QStringLiteral("t")).isEmpty());
    }

    // What reaches a SQL Server when rows are copied: exact numbers and fine fractions as text,
    // identity inserts switched on for the session and off again, rowversion never written.
    void sqlServerRowCopy()
    {
        const Dialect& d = DialectFor(Engine::SqlServer);
        const QList<Column> cols = {{"id", ColumnKind::Other, -1, "int"},
                                    {"amount", ColumnKind::Other, -1, "decimal(38,10)"},
                                    {"fee", ColumnKind::Other, -1, "money"},
                                    {"at", ColumnKind::Other, -1, "datetime2(7)"},
                                    {"old", ColumnKind::Other, -1, "datetime"},
                                    {"名称", ColumnKind::WVarChar, 10, "nvarchar(10)"}};
        // Values are read as text where a driver could lose precision. Decimal goes through
        // varchar(64); money uses style 2, which keeps four decimals; datetime2 uses style 121,
        // which keeps the seven fractional digits. Plain datetime and int are selected as they
        // are.
        QCOMPARE(d.selectAll(QStringLiteral("t"), cols),
                 QStringLiteral("SELECT [id], CONVERT(varchar(64), [amount]), CONVERT(varchar(64), [fee], 2), "
                                "CONVERT(varchar(64), [at], 121), [old], [名称] FROM [t]"));
        // No bound value: a parameterised statement would run in a scope of its own, and the
        // setting would end with it.
        const QList<Statement> on = d.beforeInsert(QStringLiteral("o'x]"));
        QCOMPARE(on.size(), 1);
        QVERIFY(on[0].binds.isEmpty());
        // The name sits inside an N'' literal here, so after bracketing, "o'x]" becomes "[o'x]]]"
        // and its apostrophe is doubled: '[o''x]]]'. In the SET statement the bracketed form
        // appears without the doubling.
        QCOMPARE(on[0].sql, QStringLiteral("IF OBJECTPROPERTY(OBJECT_ID(N'[o''x]]]'), 'TableHasIdentity') = 1 "
                                           "SET IDENTITY_INSERT [o'x]]] ON"));
        const QList<Statement> off = d.afterInsert(QStringLiteral("o'x]"));
        QCOMPARE(off.size(), 1);
        QVERIFY(off[0].binds.isEmpty());
        // Only the ending is checked, so whatever guard precedes the OFF statement is free to
        // change.
        QVERIFY(off[0].sql.endsWith(QStringLiteral("SET IDENTITY_INSERT [o'x]]] OFF")));
        // On SQL Server, timestamp and rowversion columns are filled by the server, so they are
        // left out of inserts.
        QVERIFY(d.serverFills({"rv", ColumnKind::Other, -1, "timestamp"}));
        QVERIFY(d.serverFills({"rv", ColumnKind::Other, -1, "rowversion"}));
        QVERIFY(!d.serverFills(cols[0]));
        // On PostgreSQL, timestamp is an ordinary date-time type that must be written, so the same
        // column description gives false.
        QVERIFY(!DialectFor(Engine::PostgreSql).serverFills({"rv", ColumnKind::Other, -1, "timestamp"}));
    }

    // A sized text column that a converted value outgrows is widened to fit it.
    void widening_data()
    {
        QTest::addColumn<int>("engine");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("sql");
        // Columns: the engine, the column kind, its declared length, the outputLength expected,
        // the length to widen to, and the expected ALTER text.
        QTest::newRow("sql server varchar") << int(Engine::SqlServer) << int(ColumnKind::VarChar) << 2 << 2 << 3
                                            << "ALTER TABLE [t] ALTER COLUMN [c] nvarchar(3) NULL";
        QTest::newRow("sql server nchar") << int(Engine::SqlServer) << int(ColumnKind::WChar) << 2 << 2 << 3
                                          << "ALTER TABLE [t] ALTER COLUMN [c] nchar(3) NULL";
        // Asking for 4001 characters exceeds what nvarchar(n) allows, so the column becomes
        // nvarchar(max).
        QTest::newRow("sql server beyond 4000") << int(Engine::SqlServer) << int(ColumnKind::WVarChar) << 4000 << 4000
                                                << 4001 << "ALTER TABLE [t] ALTER COLUMN [c] nvarchar(max) NULL";
        // A limit of -1 means the output column has no size to outgrow; char(5000) already becomes
        // nvarchar(max). The 0 and the empty SQL are therefore never used.
        QTest::newRow("sql server wide char") << int(Engine::SqlServer) << int(ColumnKind::Char) << 5000 << -1 << 0
                                              << "";
        QTest::newRow("postgresql varchar") << int(Engine::PostgreSql) << int(ColumnKind::VarChar) << 2 << 2 << 3
                                            << "ALTER TABLE \"t\" ALTER COLUMN \"c\" TYPE character varying(3)";
        QTest::newRow("postgresql char") << int(Engine::PostgreSql) << int(ColumnKind::Char) << 2 << 2 << 3
                                         << "ALTER TABLE \"t\" ALTER COLUMN \"c\" TYPE character(3)";
        // SQLite likewise reports -1 here, so no widening statement is checked for it.
        QTest::newRow("sqlite") << int(Engine::Sqlite) << int(ColumnKind::VarChar) << 2 << -1 << 0 << "";
    }
    void widening()
    {
        QFETCH(int, engine);
        QFETCH(int, kind);
        QFETCH(int, length);
        QFETCH(int, limit);
        QFETCH(int, to);
        QFETCH(QString, sql);
        const Dialect& d = DialectFor(Engine(engine));
        const Column c{"c", ColumnKind(kind), length, "x"};
        QCOMPARE(d.outputLength(c), limit);
        // widenColumn is only asked for when outputLength returns a positive size, matching the -1
        // rows above.
        if (limit > 0)
            QCOMPARE(d.widenColumn(QStringLiteral("t"), QStringLiteral("c"), c, to).sql, sql);
    }

    void textLengthAsTheEngineCounts()
    {
        // U+20000 lies outside the Basic Multilingual Plane: it counts as one code point but two
        // UTF-16 units.
        const QString astral = QString::fromUcs4(U"𠀀隨");
        QCOMPARE(DialectFor(Engine::PostgreSql).textLength(astral), 2);
        // SQL Server counts UTF-16 units, so the string is 2 + 1 = 3 there, while PostgreSQL
        // counts 1 + 1 = 2 characters.
        QCOMPARE(DialectFor(Engine::SqlServer).textLength(astral), 3);
    }

    void insertsBindEveryValue()
    {
        const Dialect& d = DialectFor(Engine::PostgreSql);
        // Every value is a "?" placeholder, one group per row: 2 rows of 2 columns give four
        // binds.
        QCOMPARE(d.insertRows(QStringLiteral("t"), {"a", "b"}, 2),
                 QStringLiteral("INSERT INTO \"t\" (\"a\", \"b\") VALUES (?, ?), (?, ?)"));
        // For 3 columns, SQL Server gets 666 rows per INSERT (1998 bound values), while PostgreSQL
        // gets 1000 rows.
        QCOMPARE(DialectFor(Engine::SqlServer).rowsPerInsert(3), 666);
        QCOMPARE(d.rowsPerInsert(3), 1000);
    }

    void sqliteWidensEightBitText()
    {
        const Dialect& d = DialectFor(Engine::Sqlite);
        // The 8-bit types CHAR and TEXT become NCHAR and NTEXT; GEOMETRY, an Other kind, is copied
        // as declared.
        QList<Column> cols = {{"a", ColumnKind::Char, 4, "CHAR(4)"}, {"b", ColumnKind::LongText, -1, "TEXT"},
                              {"c", ColumnKind::Other, -1, "GEOMETRY"}};
        // The names list supplies the output column names, so "a" is written as "甲". value(0)
        // returns an empty Statement if the list is empty, so a missing statement fails the
        // comparison instead of crashing.
        QCOMPARE(d.createOutputTable(QStringLiteral("t"), cols, {"甲", "b", "c"}, {}).value(0).sql,
                 QStringLiteral("CREATE TABLE \"t\" (\"甲\" NCHAR(4), \"b\" NTEXT, \"c\" GEOMETRY)"));
    }

    void connectionTextKeepsNoPassword()
    {
        ConnectionParams p;
        p.engine = Engine::SqlServer;
        p.server = QStringLiteral("srv");
        // The database name contains ";" and a key=value pair, to check that it cannot add a
        // connection entry.
        p.database = QStringLiteral("a;Trusted_Connection=yes");
        p.user = QStringLiteral("sa");
        p.password = QStringLiteral("secret;x");
        // The generated text omits the password entirely rather than masking it, which is why the
        // parse below gives it back empty.
        const QString text = ConnectionText(p);
        QVERIFY(!text.contains(QStringLiteral("secret")));
        // A value containing ";" is wrapped in braces, and Auto Translate=False is always appended
        // for this engine.
        QCOMPARE(text, QStringLiteral("Provider=SQLOLEDB;Data Source=srv;Initial Catalog={a;Trusted_Connection=yes};"
                                      "User ID=sa;Auto Translate=False;"));
        ConnectionParams back;
        // Parsing undoes the braces, so the database comes back with its ";" and the trailing text
        // intact.
        QVERIFY(ParseConnectionText(text, back));
        QCOMPARE(back.database, p.database);
        QCOMPARE(back.user, QStringLiteral("sa"));
        QVERIFY(back.password.isEmpty());
        // A braced value cannot add an entry.
        QVERIFY(ParseConnectionText(QStringLiteral("Provider=PostgreSQL;Password={a;User ID=x}};b};User ID=u"), back));
        // Inside braces, "}}" stands for a single "}", and the brace closes only at a lone "}".
        // The "User ID=x" inside is therefore part of the password, and the later "User ID=u" is
        // the one that counts.
        QCOMPARE(back.password, QStringLiteral("a;User ID=x};b"));
        QCOMPARE(back.user, QStringLiteral("u"));
        // Text that holds only a Data Source entry is refused.
        QVERIFY(!ParseConnectionText(QStringLiteral("Data Source=x"), back));
    }

    // A password is masked where it stands as the password, and its characters elsewhere in a
    // message stay as they are (a one-letter password once masked that letter everywhere).
    void passwordsMaskedWhereTheyStand_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("masked");
        QTest::newRow("message of a server that stopped")
            << "server closed the connection unexpectedly" << "server closed the connection unexpectedly";
        QTest::newRow("the word without a value")
            << "password authentication failed for user \"x\"" << "password authentication failed for user \"x\"";
        // The braced value runs to the lone closing brace past the doubled one, so all of
        // "{x;y}}z}" is replaced and the TDS_Version entry survives.
        QTest::newRow("ODBC braced, a doubled brace and a semicolon inside")
            << "DRIVER={FreeTDS};UID=sa;PWD={x;y}}z};TDS_Version=7.4;"
            << "DRIVER={FreeTDS};UID=sa;PWD=***;TDS_Version=7.4;";
        QTest::newRow("connection text") << "Provider=PostgreSQL;Password=x;User ID=u"
                                         << "Provider=PostgreSQL;Password=***;User ID=u";
        // Spaces around "=" are kept and the key matches case-insensitively. A last entry with no
        // ";" after it is still masked.
        QTest::newRow("blanks around the sign, last entry") << "uid=x; pwd = x" << "uid=x; pwd = ***";
        // A single-quoted value ends at the first quote not preceded by a backslash, so the
        // escaped quote does not stop it early.
        QTest::newRow("connection options, quoted with an escaped quote")
            << "host='/tmp' password='x\\'y' dbname='x'" << "host='/tmp' password=*** dbname='x'";
        // In a URL, only the part after the user's ":" and before "@" is masked, even though the
        // same letter also appears as user, host and database.
        QTest::newRow("address") << "could not connect to postgresql://x:x@x/x" << "could not connect to postgresql://x:***@x/x";
        // Keys are matched whole, so OLDPWD and PWDX are not password keys and nothing is changed.
        QTest::newRow("a longer key that ends in one") << "OLDPWD=/home/x;PWDX=1" << "OLDPWD=/home/x;PWDX=1";
    }
    void passwordsMaskedWhereTheyStand()
    {
        QFETCH(QString, text);
        QFETCH(QString, masked);
        QCOMPARE(MaskPasswords(text), masked);
    }

    // Where an Access file's linked tables lead is shown without the link's password: the whole
    // entry goes, also a braced value holding ";" (split at it, its second half was shown).
    void linkTextsShownWithoutPassword_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("shown");
        // The password entry is removed together with its separator, so the entries on either side
        // join with a single ";".
        QTest::newRow("ODBC link") << "ODBC;DSN=Sales;UID=sa;PWD=secret;DATABASE=shop"
                                   << "ODBC;DSN=Sales;UID=sa;DATABASE=shop";
        QTest::newRow("braced with a semicolon and a doubled brace")
            << "ODBC;DSN=Sales;PWD={se;cr}}et};DATABASE=shop" << "ODBC;DSN=Sales;DATABASE=shop";
        // When the removed entry is the last one, its preceding ";" goes as well, leaving just
        // "ODBC".
        QTest::newRow("braced, blank before, last entry") << "ODBC;Password = {a;b}" << "ODBC";
        // A braced value under another key keeps its ";" and is not split, and OLDPWD is not taken
        // for PWD.
        QTest::newRow("a longer key that ends in one, a braced value elsewhere")
            << "ODBC;OLDPWD=x;DRIVER={SQL;Server}" << "ODBC;OLDPWD=x;DRIVER={SQL;Server}";
    }
    void linkTextsShownWithoutPassword()
    {
        QFETCH(QString, link);
        QFETCH(QString, shown);
        QCOMPARE(WithoutPasswordEntries(link), shown);
    }

    void tableName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("table");
        // The part after the last "." is returned.
        QTest::newRow("qualified") << "dbo.Orders" << "Orders";
        QTest::newRow("two dots") << "a.b.c" << "c";
        // Without a dot the result is empty, not the whole name.
        QTest::newRow("no dot") << "Orders" << "";
        QTest::newRow("path") << "/data/SALES.MDB.客户" << "客户";
    }

    // A table's own name may hold "."; the entry keeps database and table apart.
    void tableEntryReadBack_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("entryDatabase");
        QTest::addColumn<QString>("table");
        // When the text starts with the current database followed by ".", everything after that is
        // the table, dots included.
        QTest::newRow("dotted table") << "/data/SALES.MDB.x.y" << "/data/SALES.MDB" << "/data/SALES.MDB" << "x.y";
        QTest::newRow("server database") << "shop.S2Tx.y" << "shop" << "shop" << "S2Tx.y";
        // A prefix that is not the current database is still read as a database name and split off
        // at the first dot.
        QTest::newRow("other database") << "old.t" << "shop" << "old" << "t";
        // A text with no dot has no database part.
        QTest::newRow("no database") << "客户" << "shop" << "" << "客户";
        // With no current database, a dotted text is kept whole as the table name.
        QTest::newRow("dotted table of a server's default database") << "sales.2026" << "" << "" << "sales.2026";
    }
    void tableEntryReadBack()
    {
        QFETCH(QString, text);
        QFETCH(QString, database);
        QFETCH(QString, entryDatabase);
        QFETCH(QString, table);
        // The second argument is the connection's current database, which decides how a dotted
        // text is split.
        const TableEntry e = TableEntryFromText(text, database);
        QCOMPARE(e.database, entryDatabase);
        QCOMPARE(e.table, table);
        // Rebuilding the text must reproduce the input exactly, so the entry survives being stored
        // as text and read back.
        QCOMPARE(e.text(), text);
    }
    void tableName()
    {
        QFETCH(QString, name);
        QFETCH(QString, table);
        QCOMPARE(getTableName(name), table);
    }

    // A damaged SQLite file that reads as fewer rows than it holds, without an error, is
    // refused when it is opened, saying so; the same file undamaged copies its row.
    void damagedSqliteFileRefused_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("damaged");
        QTest::newRow("real file") << "blobs.db" << false;
        QTest::newRow("damaged copy") << "damaged-blobs.db" << true;
    }
    void damagedSqliteFileRefused()
    {
        QFETCH(QString, file);
        QFETCH(bool, damaged);
        QTemporaryDir dir;
        const QString source = dir.filePath(file);
        // The fixture is copied into a temporary directory so that opening it cannot change the
        // file kept with the tests, and the output file is written beside it.
        QVERIFY(QFile::copy(QStringLiteral(TEZDESK_TESTS_DIR "/database/sqlite/") + file, source));
        ConnectionParams in;
        in.engine = Engine::Sqlite;
        in.server = source;
        // The output shares the engine with the input; only the file path differs.
        ConnectionParams out = in;
        out.server = dir.filePath(QStringLiteral("out.db"));
        Connection from;
        try {
            // For the undamaged file, reaching this line is success. For the damaged copy, the
            // open must throw instead.
            from.open(in, 1);
            QVERIFY(!damaged);
        } catch (const DataError& e) {
            QVERIFY2(damaged, qPrintable(e.description()));
            // The error must name the file's full path and say it is damaged, not just fail.
            QVERIFY(e.description().contains(source + QStringLiteral(" is damaged")));
            return;
        }
        Connection into;
        into.open(out, 1, Connection::FileMode::Create);
        // Copying from the undamaged file must report exactly the one row it holds.
        QCOMPARE(CopyTable(from, QStringLiteral("blobs"), into, QStringLiteral("out"), CopyOptions{}), 1);
    }
};

TEZ_REGISTER_TEST(DialectTest)
#include "test_dialects.moc"
