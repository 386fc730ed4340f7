#pragma once
// PostgreSQL's COPY streams on an open connection of the data layer (through the driver's
// own libpq connection), in COPY's text format: one line per row, fields separated by tabs,
// "\N" for a null, and the characters backslash, tab, line feed and carriage return written
// as backslash sequences. Every failure throws DataError; a stream that ends early leaves the
// connection ready for the next statement.
#include "platform/data/Connection.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

struct pg_conn;

namespace data {

// Reads the rows a query gives: COPY (query) TO STDOUT.
class PgCopyOut {
public:
    PgCopyOut(Connection& connection, const QString& query);
    ~PgCopyOut();
    PgCopyOut(const PgCopyOut&) = delete;
    PgCopyOut& operator=(const PgCopyOut&) = delete;

    // The next row; false after the last one.
    bool next();
    // The current row as COPY writes it, without its line end.
    QByteArrayView row() const { return m_rowView; }

private:
    void release();
    Connection& m_connection;
    pg_conn* m_conn = nullptr;
    char* m_row = nullptr;
    QByteArrayView m_rowView;
    bool m_open = false;
};

// Writes rows into a table: COPY table (columns) FROM STDIN. The stream can be paused (ended)
// to run other statements on the connection; it starts again with the next rows.
class PgCopyIn {
public:
    PgCopyIn(Connection& connection, const QString& table, const QStringList& columns);
    ~PgCopyIn();
    PgCopyIn(const PgCopyIn&) = delete;
    PgCopyIn& operator=(const PgCopyIn&) = delete;

    // Sends rows: their lines, each ended by a line feed.
    void write(QByteArrayView lines, qint64 rows);
    // Ends the stream, so that the connection takes other statements.
    void pause();
    // Ends the stream: every row sent is in the table.
    void finish() { pause(); }
    qint64 rowsSent() const { return m_sent; }

private:
    Connection& m_connection;
    pg_conn* m_conn = nullptr;
    QString m_statement;
    qint64 m_sent = 0;
    bool m_open = false;
};

// The fields of a row's line (views into it).
void SplitCopyRow(QByteArrayView row, QList<QByteArrayView>& fields);
// Appends a field's text to text: the escapes undone, the bytes read as UTF-8. False for
// bytes that are no UTF-8 text.
bool DecodeCopyText(QByteArrayView field, QString& text);
// Appends the text escaped as a field.
void AppendCopyText(QByteArray& line, QStringView text);
// True for the field that stands for a null.
inline bool IsCopyNull(QByteArrayView field) { return field.size() == 2 && field[0] == '\\' && field[1] == 'N'; }

} // namespace data
