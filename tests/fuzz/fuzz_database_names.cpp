// Database and table names as a server lists them (any text) and the server's own name, on
// every way they travel: the connection text that saved projects and connections keep, the
// identifiers of statements, the listed table's text, and the project's database side file.
// Each way gives back exactly the name it was given, and no name adds or changes anything
// else.
#include "ProgramStart.h"

#include "core/Globals.h"
#include "core/ProjectDBList.h"
#include "database/ConnParamFile.h"
#include "database/Connection.h"
#include "database/TableEntry.h"
#include "database/frmDBConv.h"
#include "platform/FlexGrid.h"
#include "platform/data/ConnectionParams.h"
#include "platform/data/Dialect.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

void Require(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "fuzz_database_names: %s\n", what);
        std::abort();
    }
}

// The identifier inside its quotes, the closing quote doubled inside; nothing when the text
// is not one quoted identifier.
std::optional<QString> Unquoted(const QString& quoted, QChar open, QChar close)
{
    if (quoted.size() < 2 || quoted.front() != open || quoted.back() != close)
        return std::nullopt;
    QString name;
    for (qsizetype i = 1; i < quoted.size() - 1; ++i) {
        if (quoted[i] == close) {
            if (i + 1 >= quoted.size() - 1 || quoted[i + 1] != close)
                return std::nullopt;
            ++i;
        }
        name += quoted[i];
    }
    return name;
}

void ConnectionTextKeepsTheNames(data::Engine engine, const QString& server, const QString& database)
{
    data::ConnectionParams params = ServerParams(engine, server, database, QStringLiteral("sa"), QString());
    data::ConnectionParams read;
    Require(data::ParseConnectionText(data::ConnectionText(params), read), "connection text not read back");
    Require(read.engine == params.engine && read.server == params.server && read.port == params.port,
            "the server changed on its way through the connection text");
    Require(read.database == database, "the database changed on its way through the connection text");
    Require(read.user == QLatin1String("sa") && read.password.isEmpty(), "a name changed the login");
    // The server as the saved-connection list keeps it.
    const data::ConnectionParams saved = ParamsOfSavedServer(SavedServerField(params));
    Require(saved.engine == params.engine && saved.server == params.server && saved.port == params.port,
            "the server changed on its way through the saved-connection list");
}

void StatementsQuoteTheNames(const QString& name)
{
    using data::DialectFor;
    using data::Engine;
    Require(Unquoted(DialectFor(Engine::SqlServer).quote(name), u'[', u']') == name, "SQL Server identifier");
    Require(Unquoted(DialectFor(Engine::PostgreSql).quote(name), u'"', u'"') == name, "PostgreSQL identifier");
    Require(Unquoted(DialectFor(Engine::Sqlite).quote(name), u'"', u'"') == name, "SQLite identifier");
}

// Whether a text can stand in a line of the side file (the unit U+0A0D ends a line), and in a
// field of it (fields are apart at tabs).
bool FitsALine(const QString& text) { return !text.contains(QChar(0x0A0D)); }
bool FitsAField(const QString& text) { return FitsALine(text) && !text.contains(QLatin1Char('\t')); }

// The database window's list saved in a side file and read back: every name the file can hold
// comes back as it was; a row whose names it cannot hold is left out (and logged), and costs
// no other row anything.
void SideFileKeepsTheNames(const QString& database, const QString& table)
{
    ProgramFolderFixture& fx = fuzz::program();
    FrmDBConv& window = frmDBConv();
    gbDBConvLoaded = true;
    const TableEntries sources{TableEntry{database, table}, TableEntry{database, QStringLiteral("plain")}};
    const TableEntries outputs{TableEntry{database, QStringLiteral("S2T") + table},
                               TableEntry{database, QStringLiteral("S2Tplain")}};
    window.mvDB = database;
    window.mvOutDB = database;
    window.mcollTbl = sources;
    window.mcollOutTbl = outputs;
    window.lstTables->setRows(1);
    // The rows as the window lists them, cell by cell.
    for (int n = 1; n <= 2; ++n) {
        window.lstTables->AddItem(QString());
        window.lstTables->setTextMatrix(n, 2, sources[n - 1].text());
        window.lstTables->setTextMatrix(n, 3, outputs[n - 1].text());
        window.lstTables->setTextMatrix(n, 4, QStringLiteral(" %1").arg(n));
    }
    const QString path = fx.path(QStringLiteral("names.DBL"));
    PrjLstDBSave(window.lstTables, path);
    window.mvDB.clear();
    window.mvOutDB.clear();
    window.mcollTbl.clear();
    window.mcollOutTbl.clear();
    PrjLstDBShow(window.lstTables, path);
    const QString kept = FitsALine(database) ? database : QString();
    Require(window.mvDB == kept && window.mvOutDB == kept, "the side file changed the database");
    TableEntries keptSources, keptOutputs;
    for (int n = 0; n < 2; ++n) {
        if (FitsAField(database) && FitsAField(sources[n].table) && FitsAField(outputs[n].table)) {
            keptSources << sources[n];
            keptOutputs << outputs[n];
        }
    }
    Require(window.mcollTbl == keptSources, "the side file changed or lost a source table");
    Require(window.mcollOutTbl == keptOutputs, "the side file changed or lost an output table");
    Require(window.lstTables->Rows() == 1 + keptSources.size(), "the side file's rows differ from its tables");
}

}  // namespace

// The input: UTF-8 text, the database name, the table name and the server's name apart at
// U+001F.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::program();
    const QStringList parts = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size))
                                  .split(QChar(0x1F));
    const QString database = parts.value(0);
    const QString table = parts.value(1, QStringLiteral("t"));
    const QString server = parts.value(2, QStringLiteral("db.example"));
    for (data::Engine engine : {data::Engine::SqlServer, data::Engine::PostgreSql})
        ConnectionTextKeepsTheNames(engine, server, database);
    StatementsQuoteTheNames(database);
    StatementsQuoteTheNames(table);
    if (!database.isEmpty()) {
        const TableEntry entry{database, table};
        Require(TableEntryFromText(entry.text(), database) == entry, "the listed table's text lost its parts");
    }
    SideFileKeepsTheNames(database, table);
    return 0;
}
