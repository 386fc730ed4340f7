#include "platform/data/AccessTableCopy.h"

#include "platform/data/AccessDriver.h"
#include "platform/data/AccessWire.h"
#include "platform/data/BlockPipeline.h"
#include "platform/data/DataError.h"

#include <QSqlDriver>
#include <QStringEncoder>
#include <QThread>

#include <sqlite3.h>

namespace data {

namespace {

// The SQLite handle under a connection's driver; nullptr for other engines.
sqlite3* SqliteHandle(const Connection& c)
{
    const QSqlDatabase db = c.database();
    const QVariant handle = db.isValid() && db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

const IsolatedAccessFile* AccessFileOf(const Connection& c)
{
    const QSqlDatabase db = c.database();
    const auto* driver = db.isValid() ? dynamic_cast<const AccessDriver*>(db.driver()) : nullptr;
    return driver ? driver->file() : nullptr;
}

// A value ready to be bound: texts as UTF-8 and bytes lie in the block's data.
struct Cell {
    wire::Value::Type type = wire::Value::Null;
    qint64 integer = 0;      // Int and Long
    double real = 0;         // Double
    qsizetype at = 0;        // Text and Bytes: where in the data
    qsizetype size = 0;
};

// One message of rows: as the reader sent it, then decoded with its texts converted.
struct AccessBlock : PipelineBlock {
    QByteArray body;
    qint64 rows = 0;
    std::vector<Cell> cells; // rows times the columns, row by row
    QByteArray data;
    qsizetype failedCell = -1; // the cell whose conversion failed
};

// Decodes a block's rows and converts their texts, on the thread it is used on: texts become
// UTF-8 here, so that the writing thread only binds (SQLite keeps its text as UTF-8).
class RowDecoder {
public:
    RowDecoder(const QList<Column>& columns, TextConversion convert) : m_convert(std::move(convert))
    {
        for (const Column& c : columns)
            m_text << (c.isText() && m_convert);
    }

    void operator()(PipelineBlock& b) const
    {
        auto& block = static_cast<AccessBlock&>(b);
        const qsizetype n = m_text.size();
        QStringEncoder utf8(QStringEncoder::Utf8, QStringConverter::Flag::Stateless);
        const auto put = [&](Cell& cell, QStringView text) {
            cell.at = block.data.size();
            block.data.resize(cell.at + utf8.requiredSpace(text.size()));
            char* end = utf8.appendToBuffer(block.data.data() + cell.at, text);
            cell.size = end - (block.data.constData() + cell.at);
            block.data.truncate(cell.at + cell.size);
        };
        block.data.reserve(block.body.size() + block.body.size() / 2);
        wire::BodyReader r(block.body);
        wire::Value v;
        TextBatch texts;
        std::vector<qsizetype> places; // the cell of each text to convert
        while (!r.atEnd()) {
            if (r.takeRowStart() != n)
                throw DataError(QStringLiteral("The Access reader sent a broken message"));
            for (qsizetype i = 0; i < n; ++i) {
                r.takeValue(v);
                Cell& cell = block.cells.emplace_back();
                cell.type = v.type;
                cell.integer = v.integer;
                cell.real = v.real;
                if (v.type == wire::Value::Bytes) {
                    cell.at = block.data.size();
                    cell.size = v.bytes.size();
                    block.data.append(v.bytes);
                } else if (v.type == wire::Value::Text) {
                    if (m_text[i] && !v.text.isEmpty()) {
                        places.push_back(static_cast<qsizetype>(block.cells.size()) - 1);
                        texts.append(v.text);
                    } else {
                        put(cell, v.text);
                    }
                }
            }
            ++block.rows;
        }
        block.body = QByteArray();
        if (texts.isEmpty())
            return;
        const qsizetype failed = m_convert(texts);
        if (failed >= 0) {
            block.failedCell = places[failed];
            return;
        }
        for (qsizetype k = 0; k < texts.size(); ++k)
            put(block.cells[places[k]], texts.text(k));
    }

private:
    QList<bool> m_text;
    TextConversion m_convert;
};

struct StatementCloser {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};

// Binds one value by position as the SQLite driver binds a value of its type.
int Bind(sqlite3_stmt* s, int at, const Cell& c, const QByteArray& data)
{
    // An empty text or byte string is no Null: its data pointer is never null.
    const char* bytes = c.size > 0 ? data.constData() + c.at : "";
    switch (c.type) {
    case wire::Value::Null: return sqlite3_bind_null(s, at);
    case wire::Value::False: return sqlite3_bind_int(s, at, 0);
    case wire::Value::True: return sqlite3_bind_int(s, at, 1);
    case wire::Value::Int: return sqlite3_bind_int(s, at, static_cast<int>(c.integer));
    case wire::Value::Long: return sqlite3_bind_int64(s, at, c.integer);
    case wire::Value::Double: return sqlite3_bind_double(s, at, c.real);
    case wire::Value::Text: return sqlite3_bind_text(s, at, bytes, static_cast<int>(c.size), SQLITE_STATIC);
    case wire::Value::Bytes: return sqlite3_bind_blob(s, at, bytes, static_cast<int>(c.size), SQLITE_STATIC);
    }
    return SQLITE_MISUSE;
}

} // namespace

bool AccessRowsServe(const Connection& in, const Connection& out)
{
    return AccessFileOf(in) && SqliteHandle(out);
}

qint64 CopyAccessRows(Connection& in, const QString& inTable, const QList<Column>& columns, Connection& out,
                      const QString& outTable, const QStringList& names, const CopyOptions& options,
                      const std::function<void(qint64)>& observer)
{
    sqlite3* db = SqliteHandle(out);
    const IsolatedAccessFile* file = AccessFileOf(in);
    if (!db || !file)
        out.fail(QStringLiteral("The rows of an Access file are copied into an SQLite file only"));
    sqlite3_stmt* prepared = nullptr;
    const QString insert = out.dialect().insertRows(outTable, names, 1);
    if (sqlite3_prepare16_v2(db, insert.utf16(), static_cast<int>(insert.size() * 2), &prepared, nullptr) != SQLITE_OK)
        out.fail(QString::fromUtf8(sqlite3_errmsg(db)));
    const std::unique_ptr<sqlite3_stmt, StatementCloser> statement(prepared);

    QStringList sourceNames;
    for (const Column& c : columns)
        sourceNames << c.name;
    const std::shared_ptr<IsolatedAccessFile::RowMessages> messages = file->readMessages(inTable, sourceNames);
    // Converting threads as many as keep this thread's inserts fed, up to the cores the
    // reader process and this thread leave.
    std::vector<BlockPipeline::Convert> converters;
    if (options.convertTexts && options.threadConversions)
        for (TextConversion& c : options.threadConversions(std::max(1, QThread::idealThreadCount() - 2)))
            converters.push_back(RowDecoder(columns, std::move(c)));
    BlockPipeline blocks(
        [messages]() -> BlockPipeline::BlockPtr {
            auto block = std::make_shared<AccessBlock>();
            return messages->next(block->body) ? block : nullptr;
        },
        RowDecoder(columns, options.convertTexts), converters);

    const int n = static_cast<int>(columns.size());
    qint64 written = 0;
    const auto waiting = [&] {
        if (options.progress)
            options.progress(written);
    };
    while (const BlockPipeline::BlockPtr taken = blocks.take(waiting)) {
        const auto& block = static_cast<const AccessBlock&>(*taken);
        if (block.failedCell >= 0)
            in.fail(ConversionFailure(inTable, columns[block.failedCell % n].name, written + block.failedCell / n + 1));
        const Cell* cell = block.cells.data();
        for (qint64 r = 0; r < block.rows; ++r) {
            for (int i = 0; i < n; ++i, ++cell)
                if (Bind(prepared, i + 1, *cell, block.data) != SQLITE_OK)
                    out.fail(QString::fromUtf8(sqlite3_errmsg(db)));
            const int rc = sqlite3_step(prepared);
            sqlite3_reset(prepared);
            if (rc != SQLITE_DONE)
                out.fail(QString::fromUtf8(sqlite3_errmsg(db)));
        }
        written += block.rows;
        if (observer)
            observer(written);
        if (options.progress)
            options.progress(written);
    }
    return written;
}

} // namespace data
