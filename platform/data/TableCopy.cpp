/*
 * Creates the output table from the source's columns and fills it within one transaction on the
 * output connection. It uses COPY streams when two distinct PostgreSQL connections serve, and
 * bound multi-row inserts otherwise. CopyTable refuses an existing table when replacement is off
 * or the table carries no output mark; otherwise it drops the table, recreates it, runs the
 * dialect's statements before and after the insert, and commits. Any failure runs the after-insert
 * statements quietly once inserting has begun, then rolls back. RowWriter batches rows into
 * fixed-size inserts, and ColumnWidths widens text columns, which makes the writer prepare its
 * statement again.
 */
#include "platform/data/TableCopy.h"

#include "platform/data/ColumnWidths.h"
#include "platform/data/DataError.h"
#include "platform/data/PgTableCopy.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace data {

namespace {

std::function<void(qint64)>& BatchObserver()
{
    // A single observer for the whole process, set through SetCopyBatchObserver.
    static std::function<void(qint64)> observer;
    return observer;
}

bool SameServer(const Connection& in, const Connection& out)
{
    // True for the same engine, the same server name (case ignored) and the same port. A
    // file-based source never counts as the same server.
    return in.params().engine == out.params().engine && !in.params().isFile()
        && in.params().server.compare(out.params().server, Qt::CaseInsensitive) == 0
        && in.params().port == out.params().port;
}

// A prepared multi-row insert for a fixed number of rows.
class RowWriter {
public:
    RowWriter(Connection& out, const QString& table, const QStringList& names)
        : m_out(out), m_table(table), m_names(names), m_rowsPerInsert(out.dialect().rowsPerInsert(names.size()))
    {
        m_pending.reserve(m_rowsPerInsert * names.size());
    }

    void add(QVariantList&& row)
    {
        for (QVariant& v : row)
            m_pending.append(std::move(v));
        // A full batch is sent at once; a shorter remainder waits for flush.
        if (++m_pendingRows == m_rowsPerInsert)
            flush();
    }

    void flush()
    {
        if (m_pendingRows == 0)
            return;
        // Full batches reuse m_full, which is prepared once until tableChanged. A short final
        // batch prepares m_partial for its own row count. Example: with 250 rows per insert and
        // 600 rows, one prepared statement runs twice, then a 100-row statement runs once.
        QSqlQuery* q = m_pendingRows == m_rowsPerInsert ? &m_full : &m_partial;
        if (q == &m_partial || !m_fullPrepared) {
            *q = QSqlQuery(m_out.database());
            if (!q->prepare(m_out.dialect().insertRows(m_table, m_names, m_pendingRows)))
                m_out.fail(q->lastError().text());
            if (q == &m_full)
                m_fullPrepared = true;
        }
        // Values are bound by position: row r, column c goes to r * (number of names) + c.
        for (int i = 0; i < m_pending.size(); ++i)
            q->bindValue(i, m_pending[i]);
        if (!q->exec())
            m_out.fail(q->lastError().text());
        m_written += m_pendingRows;
        m_pending.clear();
        m_pendingRows = 0;
        if (BatchObserver())
            BatchObserver()(m_written);
    }

    qint64 written() const { return m_written; }
    // The table changed: statements prepared before are made again.
    void tableChanged() { m_fullPrepared = false; }

private:
    Connection& m_out;
    QString m_table;
    QStringList m_names;
    int m_rowsPerInsert;
    QVariantList m_pending;
    int m_pendingRows = 0;
    qint64 m_written = 0;
    QSqlQuery m_full;
    bool m_fullPrepared = false;
    QSqlQuery m_partial;
};

qint64 CopyRows(Connection& in, const QString& inTable, const QList<Column>& columns, RowWriter& writer,
                ColumnWidths& widths, const CopyOptions& options)
{
    QSqlQuery src = in.select(in.dialect().selectAll(inTable, columns));
    const int n = static_cast<int>(columns.size());
    QList<bool> text(n);
    for (int i = 0; i < n; ++i)
        text[i] = columns[i].isText() && options.convertText;
    while (src.next()) {
        QVariantList row;
        row.reserve(n);
        for (int i = 0; i < n; ++i) {
            QVariant v = src.value(i);
            if (text[i] && !v.isNull()) {
                const QString s = v.toString();
                // Nulls and empty strings pass through unconverted.
                if (!s.isEmpty()) {
                    const QString converted = options.convertText(s);
                    // fit reports a widened column; the full insert is then prepared again against
                    // the changed table.
                    if (widths.fit(i, converted))
                        writer.tableChanged();
                    v = converted;
                }
            }
            row.append(std::move(v));
        }
        writer.add(std::move(row));
    }
    // A read error fails the copy before the pending rows are written.
    if (src.lastError().isValid())
        in.fail(src.lastError().text());
    // Sends the final, shorter batch.
    writer.flush();
    return writer.written();
}

// The columns of an existing table of the output; empty when there is none.
QList<Column> ExistingColumns(Connection& out, const QString& table)
{
    try {
        return out.columns(table);
    } catch (const DataError&) {
        // A failure to read the columns means no table while the connection still answers; if the
        // ping fails, the failure is rethrown.
        if (!out.ping())
            throw;
    }
    return {};
}

// Runs the statements, ignoring failures.
void RunQuietly(Connection& out, const QList<Statement>& statements) noexcept
{
    // Used on the failure path, so a second error cannot replace the one being rethrown.
    for (const Statement& s : statements) {
        try {
            out.exec(s);
        } catch (...) {
        }
    }
}

} // namespace

void SetCopyBatchObserver(std::function<void(qint64)> observer)
{
    BatchObserver() = std::move(observer);
}

QStringList OutputColumnNames(const QList<Column>& columns, const CopyOptions& options)
{
    QStringList names;
    for (const Column& c : columns) {
        const QString name = options.columnName ? options.columnName(c.name) : QString();
        names << (name.isEmpty() ? c.name : name);
    }
    return names;
}

bool HasColumnNames(const QList<Column>& existing, const QStringList& names)
{
    // Compares the counts, then each name at the same position, ignoring case.
    if (existing.size() != names.size())
        return false;
    for (int i = 0; i < names.size(); ++i)
        if (existing[i].name.compare(names[i], Qt::CaseInsensitive) != 0)
            return false;
    return true;
}

qint64 CopyTable(Connection& in, const QString& inTable, Connection& out, const QString& outTable,
                 const CopyOptions& options)
{
    const QList<Column> columns = in.columns(inTable);
    const QStringList outNames = OutputColumnNames(columns, options);
    const Dialect& d = out.dialect();
    // The columns the inserts write: every one but those the server fills itself.
    QList<Column> written;
    QStringList writtenNames;
    for (int i = 0; i < columns.size(); ++i) {
        if (!d.serverFills(columns[i])) {
            written << columns[i];
            writtenNames << outNames[i];
        }
    }
    const SourceTable source{in.params().database, inTable, SameServer(in, out)};
    // Every statement from here on belongs to one transaction.
    out.beginTransaction();
    bool inserting = false;
    try {
        const QList<Column> existing = ExistingColumns(out, outTable);
        if (!existing.isEmpty()) {
            // An existing table is replaced only when replaceExisting is set and the table carries
            // the output mark.
            if (!options.replaceExisting || !out.isMarkedOutput(outTable))
                out.fail(QStringLiteral("The output table %1 exists and is no output of this program (it carries no "
                                        "mark of one; tables written by earlier versions carry none either); it is "
                                        "left as it is and the table %2 is not converted")
                             .arg(outTable, inTable));
            out.exec(d.dropTableIfExists(outTable));
        }
        for (const Statement& s : d.createOutputTable(outTable, columns, outNames, source))
            out.exec(s);
        out.markOutput(outTable);
        // Set before the before-insert statements run, so that a failure partway through them
        // still runs the after-insert statements.
        inserting = true;
        for (const Statement& s : d.beforeInsert(outTable))
            out.exec(s);
        ColumnWidths widths(out, outTable, written, writtenNames);
        qint64 rows = 0;
        // Streams are used only for two distinct PostgreSQL connections.
        if (CopyStreamsServe(in, out)) {
            rows = CopyRowsWithStreams(in, inTable, written, out, outTable, writtenNames, widths, options,
                                       BatchObserver());
        } else {
            RowWriter writer(out, outTable, writtenNames);
            rows = CopyRows(in, inTable, written, writer, widths, options);
        }
        for (const Statement& s : d.afterInsert(outTable))
            out.exec(s);
        out.commit();
        return rows;
    } catch (...) {
        // Undoes the before-insert settings before rolling back.
        if (inserting)
            RunQuietly(out, d.afterInsert(outTable));
        out.rollback();
        throw;
    }
}

} // namespace data
