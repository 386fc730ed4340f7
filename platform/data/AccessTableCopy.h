#pragma once
// The rows of an Access table copied into an SQLite file: read by the file's reader process
// in its compact rows, decoded and converted a message of rows at a time on threads of their
// own, and inserted by the calling thread through one prepared insert bound by position, on
// the driver's own SQLite handle (inside the copy's transaction).
#include "platform/data/Connection.h"
#include "platform/data/TableCopy.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace data {

// True when in reads an Access file and out writes an SQLite file.
bool AccessRowsServe(const Connection& in, const Connection& out);

// Copies the rows of inTable (columns, in order) into outTable (the same columns under names),
// converting text as the options say. observer, when set, hears the rows written so far
// after each message of rows. Returns the rows written.
qint64 CopyAccessRows(Connection& in, const QString& inTable, const QList<Column>& columns, Connection& out,
                      const QString& outTable, const QStringList& names, const CopyOptions& options,
                      const std::function<void(qint64)>& observer);

} // namespace data
