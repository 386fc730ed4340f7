// SQLite source databases: open any bytes as the source file, list its user tables, read
// each one's columns and copy it, text converted, into an output database. A damaged file
// may only end in DataError; a copy that succeeds gives the output table every source row,
// and the source's names and declared types never reach the output as anything but names
// and types: the output holds the copied tables and nothing else.
#include "ProgramFuzz.h"

#include "platform/data/Connection.h"
#include "platform/data/DataError.h"
#include "platform/data/TableCopy.h"

#include <QSqlQuery>

#include <cstdio>
#include <cstdlib>

namespace {

void Require(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "fuzz_sqlite_source: %s\n", what);
        std::abort();
    }
}

qint64 RowCount(data::Connection& c, const QString& table)
{
    QSqlQuery q = c.select(QStringLiteral("SELECT count(*) FROM ") + c.dialect().quote(table));
    return q.next() ? q.value(0).toLongLong() : -1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::application();
    const QString source = fuzz::writeFile("source.sqlite", data, size);
    const QString output = fuzz::folder() + QStringLiteral("/output.sqlite");
    QFile::remove(output);
    data::ConnectionParams in;
    in.engine = data::Engine::Sqlite;
    in.server = source;
    data::ConnectionParams out = in;
    out.server = output;
    try {
        data::Connection from;
        from.open(in, 1);
        data::Connection into;
        into.open(out, 1, data::Connection::FileMode::Create);
        data::CopyOptions options;
        options.convertTexts = [](data::TextBatch& texts) {
            data::TextBatch converted;
            for (qsizetype i = 0; i < texts.size(); ++i)
                converted.append(texts.text(i).toString() + QStringLiteral("軟體"));
            texts = converted;
            return qsizetype(-1);
        };
        QStringList copied;
        const QStringList tables = from.userTables();
        for (int i = 0; i < tables.size() && i < 8; ++i) {
            const QString& table = tables.at(i);
            const QString outTable = QStringLiteral("out_%1").arg(i);
            try {
                (void)from.columns(table);
                const qint64 written = data::CopyTable(from, table, into, outTable, options);
                copied << outTable;
                Require(written == RowCount(from, table), "rows written differ from the source's");
                Require(RowCount(into, outTable) == written, "the output table lacks rows");
            } catch (const data::DataError&) {
            }
        }
        QStringList made = into.userTables();
        made.sort();
        copied.sort();
        Require(made == copied, "the output holds tables the copy did not make");
    } catch (const data::DataError&) {
    }
    return 0;
}
