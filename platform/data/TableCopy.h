#pragma once
// Copies one table into an output database: the output table is created from the source
// table's structure (8-bit text widened to Unicode), every row is streamed with a
// forward-only query, the text of its text columns passed through a conversion a block of
// rows at a time, and written with multi-row inserts of bound values (between two PostgreSQL
// databases, read and written with COPY streams instead; from an Access file into an SQLite
// file, read in the file's reader process and written through one prepared insert). A sized
// text column that a converted value outgrows is widened to fit it; columns the server fills
// itself are not written. All of it is one transaction on the output connection: the table
// is there with all its rows, or not changed at all.
#include "platform/data/Connection.h"
#include "platform/data/TextBatch.h"

#include <QString>
#include <functional>
#include <vector>

namespace data {

// Converts texts in place: each non-empty one becomes its conversion, empty ones stay empty.
// Returns the index of a text whose conversion failed, or -1 when every one converted.
using TextConversion = std::function<qsizetype(TextBatch& texts)>;

struct CopyOptions {
    // The conversion of the text values (Nulls stay Null, empty texts stay empty), given many
    // values at a time; without it nothing is converted. A value whose conversion fails fails
    // the copy with a message naming its column.
    TextConversion convertTexts;
    // Conversions that give what convertTexts gives, for threads converting at the same time:
    // one per thread, as many as can be had up to count (none: text is converted on the
    // calling thread with convertTexts).
    std::function<std::vector<TextConversion>(int count)> threadConversions;
    // The conversion of the column names; without it the output columns keep the source's
    // names. A name whose conversion fails fails the copy.
    TextConversion convertNames;
    // Called on the calling thread with the rows written so far after each block of rows, and
    // every tenth of a second or so while the copy waits for the source's rows.
    std::function<void(qint64 rows)> progress;
    // An output table of the same name is replaced only when it carries the mark of this
    // program's outputs (Connection::isMarkedOutput), which every created output table gets;
    // any other table of that name, whatever its columns, fails the copy before anything is
    // written. Without this, such a table fails the copy too.
    bool replaceExisting = true;
};

// Why a copy stopped at a value whose conversion failed: the table, the column and the row.
QString ConversionFailure(const QString& table, const QString& column, qint64 row);

// The output column names the copy gives for the source columns of table. Throws DataError
// when a name's conversion fails.
QStringList OutputColumnNames(const QString& table, const QList<Column>& columns, const CopyOptions& options);
// True when the output table's columns are those names, in order.
bool HasColumnNames(const QList<Column>& existing, const QStringList& names);

// Returns the number of rows written. Throws DataError after rolling the output back.
qint64 CopyTable(Connection& in, const QString& inTable, Connection& out, const QString& outTable,
                 const CopyOptions& options);

// Called after each batch of rows is written with the rows written so far (tests only).
void SetCopyBatchObserver(std::function<void(qint64)> observer);

} // namespace data
