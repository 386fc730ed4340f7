#pragma once
// The rows of a PostgreSQL table copied into a PostgreSQL table through COPY streams: the
// fields of other columns pass as the server wrote them (its own text form, which it reads
// back into the same value); the text of text columns is converted, and written escaped.
// Blocks of rows are read on a thread of their own and converted on others (when the options
// give conversions for threads) while the calling thread writes the converted ones in order.
#include "platform/data/ColumnWidths.h"
#include "platform/data/Connection.h"
#include "platform/data/TableCopy.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace data {

// True when both connections are PostgreSQL connections, and two of them, which the streams serve.
bool CopyStreamsServe(const Connection& in, const Connection& out);

// Copies the rows of inTable (columns, in order) into outTable (the same columns under names),
// converting text as the options say. observer, when set, hears the rows sent so far after
// each block. Returns the rows written.
qint64 CopyRowsWithStreams(Connection& in, const QString& inTable, const QList<Column>& columns, Connection& out,
                           const QString& outTable, const QStringList& names, ColumnWidths& widths,
                           const CopyOptions& options, const std::function<void(qint64)>& observer);

} // namespace data
