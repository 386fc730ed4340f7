// The saved-connection file: newest first, one line per connection, no clear-text password,
// written whole.
#include "common/TestMain.h"

#include "database/ConnParamFile.h"
#include "database/Connection.h"
#include "platform/CodePage.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Reads the file's raw bytes, so the comparisons below see the exact code page and the CRLF line
// ends.
QByteArray Read(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}
// Writes the bytes as given, replacing any earlier content; the file closes when f goes out of
// scope.
void Write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
}
} // namespace

class ConnParamTest : public QObject {
    Q_OBJECT
private slots:
    void saveRemove()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ConnParam.sys"));
        // The starting file holds a padded line with a clear-text password, a two-field line that
        // is no connection, and an earlier line for srvB.
        Write(path, ToSystemCodePage(QStringLiteral(" srvA,数据,sa,oldsecret \r\nbad,line\r\nsrvB,db,u,\r\n")));
        // false saves: the srvB line moves to the top, appears once and is written without its new
        // password, while the padded srvA line keeps its spaces but loses the text after its third
        // comma.
        UpdateConnParam(path, {QStringLiteral("srvB"), QStringLiteral("db"), QStringLiteral("u"), QStringLiteral("pw")}, false);
        // The saved line comes first, once; the old password is gone; a malformed line stays.
        QCOMPARE(Read(path), ToSystemCodePage(QStringLiteral("srvB,db,u,\r\n srvA,数据,sa,\r\nbad,line\r\n")));
        // true removes. The file's line reads " srvA" with a leading space and still matches, so
        // the match ignores that padding.
        UpdateConnParam(path, {QStringLiteral("srvA"), QStringLiteral("数据"), QStringLiteral("sa"), {}}, true);
        // Only ASCII lines remain, so the code-page bytes equal the plain bytes.
        QCOMPARE(Read(path), QByteArray("srvB,db,u,\r\nbad,line\r\n"));
        SavedConnection c;
        // A line needs its fourth field, even an empty one: three fields are refused, and "a,b,c,"
        // puts its third field in user.
        QVERIFY(!SplitConnParamLine(QStringLiteral("a,b,c"), c));
        QVERIFY(SplitConnParamLine(QStringLiteral("a,b,c,"), c));
        QCOMPARE(c.user, QStringLiteral("c"));
    }

    // Lines of older versions kept the password; one holding "," made more than four fields.
    void rewriteDropsEveryOldPassword_data()
    {
        // old is a line already in the file; kept is how that line reads after any rewrite.
        QTest::addColumn<QString>("old");
        QTest::addColumn<QString>("kept");
        QTest::newRow("four fields") << "srv,db,u,old" << "srv,db,u,";
        QTest::newRow("comma in password") << "srv,db,u,old pass,with comma" << "srv,db,u,";
        QTest::newRow("two commas") << " srv,db,u,a,b,c" << " srv,db,u,";
        // Three fields make no connection, so the line is kept unchanged.
        QTest::newRow("three fields") << "srv,db,u" << "srv,db,u";
    }
    void rewriteDropsEveryOldPassword()
    {
        QFETCH(QString, old);
        QFETCH(QString, kept);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ConnParam.sys"));
        Write(path, ToSystemCodePage(old + QStringLiteral("\r\n")));
        // Saving an unrelated connection still rewrites every line, cutting each old line after
        // its third comma.
        UpdateConnParam(path, {QStringLiteral("other"), QStringLiteral("db"), QStringLiteral("u"), {}}, false);
        QCOMPARE(Read(path), ToSystemCodePage(QStringLiteral("other,db,u,\r\n") + kept + QStringLiteral("\r\n")));
        // Saving the same connection again leaves one line for it.
        Write(path, ToSystemCodePage(old + QStringLiteral("\r\n")));
        // For rows whose kept line trims to srv,db,u, the saved connection matches the old line,
        // padding included, and replaces it. The three-field row matches nothing and is not
        // checked.
        UpdateConnParam(path, {QStringLiteral("srv"), QStringLiteral("db"), QStringLiteral("u"), {}}, false);
        if (kept.trimmed() == QStringLiteral("srv,db,u,"))
            QCOMPARE(Read(path), QByteArray("srv,db,u,\r\n"));
    }

    // A PostgreSQL server as typed: its host and port, and the saved list shows it as typed.
    void serverAsTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        // A port of 0 in these rows means that no port was typed.
        QTest::newRow("socket folder and port") << "/tmp/s:54329" << "/tmp/s" << 54329;
        QTest::newRow("host alone") << "db.example" << "db.example" << 0;
        QTest::newRow("host and port") << "db.example:5433" << "db.example" << 5433;
        // A bare IPv6 address is not split at its last colon. With a port it needs brackets, which
        // the host drops.
        QTest::newRow("IPv6 address") << "::1" << "::1" << 0;
        QTest::newRow("IPv6 address and port") << "[fe80::1]:5433" << "fe80::1" << 5433;
    }
    void serverAsTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QString, host);
        QFETCH(int, port);
        // Only the engine and the typed server matter here; the database, user and password are
        // empty.
        const data::ConnectionParams p = ServerParams(data::Engine::PostgreSql, typed, {}, {}, {});
        QCOMPARE(p.server, host);
        QCOMPARE(p.port, port);
        // Saving and then showing gives back exactly what was typed, brackets included, and
        // reading the saved field back gives the same host and port.
        QCOMPARE(ShownServer(SavedServerField(p)), typed);
        const data::ConnectionParams back = ParamsOfSavedServer(SavedServerField(p));
        QCOMPARE(back.server, host);
        QCOMPARE(back.port, port);
    }

    // The server field keeps the server type, so the password key and the list agree on it.
    void savedServerField()
    {
        data::ConnectionParams pg = ServerParams(data::Engine::PostgreSql, QStringLiteral("/tmp/s:54329"),
                                                 QStringLiteral("shop"), QStringLiteral("tez"), QStringLiteral("pw"));
        // A PostgreSQL server is saved with a pgsql: prefix. ShownServer strips it, and
        // ParamsOfSavedServer turns it back into the engine.
        QCOMPARE(SavedServerField(pg), QStringLiteral("pgsql:/tmp/s:54329"));
        QCOMPARE(ShownServer(SavedServerField(pg)), QStringLiteral("/tmp/s:54329"));
        const data::ConnectionParams back = ParamsOfSavedServer(SavedServerField(pg));
        QCOMPARE(back.engine, data::Engine::PostgreSql);
        QCOMPARE(back.server, QStringLiteral("/tmp/s"));
        QCOMPARE(back.port, 54329);
        const data::ConnectionParams sql = ServerParams(data::Engine::SqlServer, QStringLiteral("host,1433"), {}, {}, {});
        // A SQL Server field carries no prefix, and its ",1433" is kept as typed.
        QCOMPARE(SavedServerField(sql), QStringLiteral("host,1433"));
        QVERIFY(StoredPasswordKey(pg) != StoredPasswordKey(sql));
    }

    void removeWithoutFileLeavesEmptyFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ConnParam.sys"));
        // Removing from a file that does not exist still leaves an empty file behind.
        UpdateConnParam(path, {QStringLiteral("s"), {}, {}, {}}, true);
        QVERIFY(QFile::exists(path));
        QCOMPARE(Read(path), QByteArray());
    }
};

TEZ_REGISTER_TEST(ConnParamTest)
#include "test_conn_param.moc"
