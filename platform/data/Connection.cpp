/*
 * Opens and owns one named Qt SQL connection to SQL Server (ODBC through FreeTDS), PostgreSQL,
 * SQLite or Access, and runs statements so every failure throws DataError with passwords masked.
 * open() closes any earlier connection, picks the driver by engine, and for file engines chooses
 * between SQLite and the Access driver by the file's header. The engine it records as the dialect
 * engine decides the SQL that userTables, databases, columns and the output marking use. Each
 * query borrows the registered database by name, so all calls need open() to have succeeded.
 */
#include "platform/data/Connection.h"

#include "platform/data/AccessDriver.h"
#include "platform/data/DataError.h"

#include <QAtomicInteger>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>

namespace data {

namespace {

QString NewConnectionName()
{
    // A process-wide counter gives every Connection its own registration name, so connections
    // never replace each other in Qt's registry; a relaxed atomic add suffices because only
    // uniqueness matters.
    static QAtomicInteger<int> counter;
    return QStringLiteral("tezdata_%1").arg(counter.fetchAndAddRelaxed(1));
}

// The ODBC connection text for SQL Server over FreeTDS. The password goes into it braced, so
// a ";" in it cannot add options; the driver is not handed the password separately.
QString SqlServerOdbcText(const ConnectionParams& p, int timeoutSeconds)
{
    QString host = p.server;
    QString port;
    // A server written as "host,port" is split, e.g. "db1, 1433" gives host "db1" and port "1433";
    // without a comma no PORT option is written.
    const int comma = host.indexOf(QLatin1Char(','));
    if (comma >= 0) {
        port = host.mid(comma + 1).trimmed();
        host = host.left(comma).trimmed();
    }
    QString text = QStringLiteral("DRIVER={FreeTDS};SERVER=") + QuoteConnectionValue(host) + QLatin1Char(';');
    if (!port.isEmpty())
        text += QStringLiteral("PORT=") + QuoteConnectionValue(port) + QLatin1Char(';');
    text += QStringLiteral("DATABASE=") + QuoteConnectionValue(p.database) + QLatin1Char(';');
    text += QStringLiteral("UID=") + QuoteConnectionValue(p.user) + QLatin1Char(';');
    text += QStringLiteral("PWD=") + QuoteConnectionValue(p.password) + QLatin1Char(';');
    // The same timeout is also set as ODBC login and connection attributes in open().
    text += QStringLiteral("TDS_Version=7.4;ClientCharset=UTF-8;Timeout=%1;").arg(timeoutSeconds);
    return text;
}

} // namespace

bool IsSqliteFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // An unreadable file, or one shorter than the 16-byte SQLite header, counts as not SQLite.
    return f.read(16) == QByteArray("SQLite format 3\0", 16);
}

Connection::Connection() : m_name(NewConnectionName()) {}

Connection::~Connection()
{
    close();
}

void Connection::open(const ConnectionParams& params, int timeoutSeconds, FileMode mode)
{
    // Closing first frees the registration name so addDatabase can reuse it.
    close();
    m_params = params;
    m_dialectEngine = params.engine;
    QSqlDatabase db;
    switch (params.engine) {
    case Engine::SqlServer:
        db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), m_name);
        db.setDatabaseName(SqlServerOdbcText(params, timeoutSeconds));
        db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1;SQL_ATTR_CONNECTION_TIMEOUT=%1").arg(timeoutSeconds));
        break;
    case Engine::PostgreSql:
        db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_name);
        db.setHostName(params.server);
        if (params.port > 0)
            db.setPort(params.port);
        db.setDatabaseName(params.database);
        db.setUserName(params.user);
        db.setPassword(params.password);
        // connect_timeout is floored at 2 seconds, e.g. 1 becomes 2.
        db.setConnectOptions(QStringLiteral("connect_timeout=%1").arg(std::max(2, timeoutSeconds)));
        break;
    case Engine::Access:
    case Engine::Sqlite: {
        const QFileInfo info(params.server);
        if (mode == FileMode::MustExist && !info.isFile())
            fail(QStringLiteral("Could not find file '%1'.").arg(params.server));
        // Access goes to the Access driver only for a file that must exist and lacks the SQLite
        // header; an existing SQLite file, or any other mode, is handled as SQLite.
        if (params.engine == Engine::Access && !(mode == FileMode::MustExist && !IsSqliteFile(params.server))) {
            // An Access-type database this program wrote, or a new output: an SQLite file.
            m_dialectEngine = Engine::Sqlite;
        }
        if (m_dialectEngine == Engine::Sqlite) {
            db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
            db.setDatabaseName(params.server);
            // The busy timeout is in milliseconds: 30 seconds gives 30000.
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(timeoutSeconds * 1000));
        } else {
            db = QSqlDatabase::addDatabase(new AccessDriver, m_name);
            db.setDatabaseName(params.server);
        }
        break;
    }
    }
    // An invalid handle here means the driver could not be loaded.
    if (!db.isValid())
        fail(QStringLiteral("The database driver for %1 is not installed").arg(ProviderName(params.engine)));
    if (!db.open()) {
        const QString why = db.lastError().text();
        // The handle is dropped before removeDatabase, because Qt's removeDatabase expects no
        // QSqlDatabase object to still use the connection.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
        fail(why);
    }
    // This also covers Access files that are handled as SQLite.
    if (m_dialectEngine == Engine::Sqlite) {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")))
            fail(q.lastError().text());
        // A damaged file may read as fewer rows than it holds, without an error: it is
        // checked before anything is read from it or written into it.
        if (!q.exec(QStringLiteral("PRAGMA quick_check")))
            fail(q.lastError().text());
        // quick_check's first row is "ok" when nothing is wrong; otherwise its text goes into the
        // message, cut to 500 characters.
        const QString check = q.next() ? q.value(0).toString() : QString();
        if (check != QLatin1String("ok"))
            fail(QStringLiteral("The database file %1 is damaged: %2").arg(params.server, check.left(500)));
    }
}

void Connection::close()
{
    if (!QSqlDatabase::contains(m_name))
        return;
    {
        // The scope ends this handle's life before removeDatabase, for the same reason as in
        // open().
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
}

bool Connection::isOpen() const
{
    return QSqlDatabase::contains(m_name) && QSqlDatabase::database(m_name, false).isOpen();
}

const Dialect& Connection::dialect() const
{
    return DialectFor(m_dialectEngine);
}

QSqlDatabase Connection::database() const
{
    return QSqlDatabase::database(m_name, false);
}

QString Connection::Property(const QString& name) const
{
    // Names compare case-insensitively; an unknown name throws instead of returning an empty text.
    if (name.compare(QLatin1String("Data Source"), Qt::CaseInsensitive) == 0)
        return m_params.server;
    if (name.compare(QLatin1String("Initial Catalog"), Qt::CaseInsensitive) == 0)
        return m_params.database;
    if (name.compare(QLatin1String("User ID"), Qt::CaseInsensitive) == 0)
        return m_params.user;
    if (name.compare(QLatin1String("Password"), Qt::CaseInsensitive) == 0)
        return m_params.password;
    fail(QStringLiteral("Item cannot be found in the collection: ") + name);
}

QStringList Connection::userTables()
{
    QStringList names;
    const QString sql = dialect().userTablesQuery();
    // An empty query from the dialect means the driver's own table list is used.
    if (sql.isEmpty()) {
        names = database().tables(QSql::Tables);
        return names;
    }
    QSqlQuery q = select(sql);
    while (q.next())
        names << q.value(0).toString();
    return names;
}

QStringList Connection::databases()
{
    QStringList names;
    const QString sql = dialect().databasesQuery();
    if (sql.isEmpty())
        return names;
    const QStringList system = dialect().systemDatabases();
    QSqlQuery q = select(sql);
    while (q.next()) {
        const QString name = q.value(0).toString();
        // System databases are left out only on an exact, case-sensitive match.
        if (!system.contains(name, Qt::CaseSensitive))
            names << name;
    }
    return names;
}

QList<Column> Connection::columns(const QString& table)
{
    if (!isOpen())
        fail(QStringLiteral("The connection is closed"));
    QSqlDatabase db = database();
    // A dialect error is thrown again through fail() so its text is trimmed and its passwords
    // masked.
    try {
        return dialect().columns(db, table);
    } catch (const DataError& e) {
        fail(e.description());
    }
}

void Connection::markOutput(const QString& table)
{
    for (const Statement& s : dialect().markOutput(table))
        exec(s);
}

bool Connection::isMarkedOutput(const QString& table)
{
    QSqlDatabase db = database();
    try {
        return dialect().isMarkedOutput(db, table);
    } catch (const DataError& e) {
        fail(e.description());
    }
}

void Connection::exec(const Statement& statement)
{
    QSqlQuery q(database());
    // Without binds the text runs directly; with binds it is prepared and the values bound by
    // position in their order.
    if (statement.binds.isEmpty()) {
        if (!q.exec(statement.sql))
            fail(q.lastError().text());
        return;
    }
    if (!q.prepare(statement.sql))
        fail(q.lastError().text());
    for (const QVariant& v : statement.binds)
        q.addBindValue(v);
    if (!q.exec())
        fail(q.lastError().text());
}

QSqlQuery Connection::select(const QString& sql, const QVariantList& binds)
{
    QSqlQuery q(database());
    // Forward-only lets Qt read the result row by row without keeping earlier rows.
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        fail(q.lastError().text());
    for (const QVariant& v : binds)
        q.addBindValue(v);
    if (!q.exec())
        fail(q.lastError().text());
    return q;
}

bool Connection::ping()
{
    if (!isOpen())
        return false;
    QSqlQuery q(database());
    // True only when the query runs and yields a row; failures return false instead of throwing.
    return q.exec(QStringLiteral("SELECT 1")) && q.next();
}

void Connection::beginTransaction()
{
    QSqlDatabase db = database();
    if (!db.transaction())
        fail(db.lastError().text());
}

void Connection::commit()
{
    QSqlDatabase db = database();
    if (!db.commit())
        fail(db.lastError().text());
}

void Connection::rollback() noexcept
{
    // Every exception is swallowed and a closed connection skipped, so rollback can run in cleanup
    // after another failure.
    try {
        QSqlDatabase db = database();
        if (db.isOpen())
            db.rollback();
    } catch (...) {
    }
}

QString Connection::scrub(const QString& text) const
{
    // Only where a password stands: replacing the password's characters wherever they occur
    // mangles the message ("une***pectedly" for the password "x") and says what it is.
    return MaskPasswords(text);
}

void Connection::fail(const QString& what) const
{
    // Every error this class throws passes here, trimmed and with passwords masked.
    throw DataError(scrub(what.trimmed()));
}

} // namespace data
