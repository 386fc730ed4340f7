/*
 * Drives PostgreSQL COPY streams directly over the libpq connection that the Qt SQL driver holds,
 * and provides the text-format helpers that split, decode and escape row lines. HandleOf takes
 * that connection and reads away any pending results. StartCopy sends the COPY statement and
 * checks that the server entered the expected copy state. EndResults collects the results that
 * follow a stream's end. PgCopyOut starts its stream in its constructor and hands out one row per
 * next(); PgCopyIn starts its stream on the first non-empty write and ends it on pause, so one
 * connection can alternate between streaming and ordinary statements.
 */
#include "platform/data/PgCopy.h"

#include <QSqlDriver>
#include <QStringDecoder>

#include <cstring>

#include <libpq-fe.h>

namespace data {

namespace {

QString ErrorText(PGconn* conn)
{
    return QString::fromUtf8(PQerrorMessage(conn));
}

// The driver's libpq connection, with nothing left unread on it.
PGconn* HandleOf(Connection& connection)
{
    const QSqlDatabase db = connection.database();
    // Without a valid database and driver the handle is an invalid QVariant, which fails the type
    // check below.
    const QVariant handle = db.isValid() && db.driver() ? db.driver()->handle() : QVariant();
    // The driver names the type by its typedef or by the structure behind it.
    const bool libpq = handle.isValid()
        && (qstrcmp(handle.typeName(), "PGconn*") == 0 || qstrcmp(handle.typeName(), "pg_conn*") == 0);
    if (!libpq)
        connection.fail(QStringLiteral("The connection is not open to a PostgreSQL server"));
    // The variant's storage holds the PGconn pointer itself, which is read out here.
    PGconn* conn = *static_cast<PGconn* const*>(handle.constData());
    if (!conn || PQstatus(conn) != CONNECTION_OK)
        connection.fail(conn ? ErrorText(conn) : QStringLiteral("The connection is closed"));
    // A query that was not read to its end would keep the connection busy.
    while (PGresult* r = PQgetResult(conn))
        PQclear(r);
    return conn;
}

// Runs a statement that starts a COPY stream; fails unless the server is in the expected state.
void StartCopy(Connection& connection, PGconn* conn, const QString& statement, ExecStatusType expected)
{
    PGresult* r = PQexec(conn, statement.toUtf8().constData());
    const ExecStatusType status = PQresultStatus(r);
    // A null result means libpq could not build one, so the connection's own error text is used.
    // PQresultStatus reports a null result as PGRES_FATAL_ERROR, so that case fails below.
    const QString why = r ? QString::fromUtf8(PQresultErrorMessage(r)) : ErrorText(conn);
    PQclear(r);
    // An empty result message falls back to the connection's error text.
    if (status != expected)
        connection.fail(why.isEmpty() ? ErrorText(conn) : why);
}

// Reads the results that follow a stream's end; the text of the first failure, or "".
QString EndResults(PGconn* conn)
{
    QString why;
    // Reads until PQgetResult gives null and keeps only the first failure's text. For example, a
    // COPY rejected by the server gives PGRES_FATAL_ERROR and then null.
    while (PGresult* r = PQgetResult(conn)) {
        const ExecStatusType status = PQresultStatus(r);
        if (status != PGRES_COMMAND_OK && why.isEmpty())
            why = QString::fromUtf8(PQresultErrorMessage(r));
        PQclear(r);
        // A stream still open after a failure has nothing more to give.
        if (status == PGRES_COPY_IN || status == PGRES_COPY_OUT || status == PGRES_COPY_BOTH)
            break;
    }
    // A dropped connection can end without any failed result, so its own error text is used.
    if (why.isEmpty() && PQstatus(conn) != CONNECTION_OK)
        why = ErrorText(conn);
    return why;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The bytes of a field with its backslash sequences undone.
QByteArray Unescaped(QByteArrayView field)
{
    // Examples: the bytes a, backslash, t, b become a, tab, b; backslash 101 becomes 'A' (octal
    // 101 is 65); backslash q becomes q.
    QByteArray bytes;
    bytes.reserve(field.size());
    const qsizetype n = field.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = field[i];
        // A lone backslash at the very end of the field is kept as it is.
        if (c != '\\' || i + 1 == n) {
            bytes.append(c);
            continue;
        }
        const char e = field[++i];
        switch (e) {
        case 'b': bytes.append('\b'); break;
        case 'f': bytes.append('\f'); break;
        case 'n': bytes.append('\n'); break;
        case 'r': bytes.append('\r'); break;
        case 't': bytes.append('\t'); break;
        case 'v': bytes.append('\v'); break;
        case 'x':
            // A hex escape takes one or two hex digits; with no digit after it, the letter x
            // itself is written.
            if (i + 1 < n && HexValue(field[i + 1]) >= 0) {
                int v = HexValue(field[++i]);
                if (i + 1 < n && HexValue(field[i + 1]) >= 0)
                    v = v * 16 + HexValue(field[++i]);
                bytes.append(static_cast<char>(v));
            } else {
                bytes.append('x');
            }
            break;
        default:
            if (e >= '0' && e <= '7') {
                int v = e - '0';
                // An octal escape takes up to three digits. The mask keeps one byte: octal 777
                // (511) becomes 255.
                for (int k = 0; k < 2 && i + 1 < n && field[i + 1] >= '0' && field[i + 1] <= '7'; ++k)
                    v = v * 8 + (field[++i] - '0');
                bytes.append(static_cast<char>(v & 0xff));
            } else {
                bytes.append(e);
            }
        }
    }
    return bytes;
}

} // namespace

bool DecodeCopyText(QByteArrayView field, QString& text)
{
    // Unescaping runs only when a backslash occurs. Otherwise unescaped stays null and the field
    // is decoded as it stands.
    const QByteArray unescaped = field.contains('\\') ? Unescaped(field) : QByteArray();
    const QByteArrayView bytes = unescaped.isNull() ? field : QByteArrayView(unescaped);
    // The decoder is stateless, so each field is decoded on its own; hasError reports any byte
    // sequence that is not valid UTF-8.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    const qsizetype at = text.size();
    // requiredSpace is an upper bound. The text grows by it, is filled in place after its earlier
    // content, and is then cut to what was actually written.
    text.resize(at + utf8.requiredSpace(bytes.size()));
    const QChar* end = utf8.appendToBuffer(text.data() + at, bytes);
    text.truncate(end - text.constData());
    return !utf8.hasError();
}

void AppendCopyText(QByteArray& line, QStringView text)
{
    // UTF-8, with the characters COPY reads otherwise written as backslash sequences.
    const qsizetype at = line.size();
    // Three bytes per UTF-16 unit covers every case below: an ASCII character takes 1 or 2 (when
    // escaped), a unit below 0x800 takes 2, other units take 3, and a surrogate pair's two units
    // take 4.
    line.resize(at + 3 * text.size());
    char* out = line.data() + at;
    const char16_t* in = text.utf16();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char32_t c = in[i];
        if (c < 0x80) {
            // Only these four characters are escaped; other control characters pass as single
            // bytes. For example, a, tab, b is written as a, backslash, t, b.
            const char escaped = c == '\\' ? '\\' : c == '\t' ? 't' : c == '\n' ? 'n' : c == '\r' ? 'r' : 0;
            if (escaped) {
                // The resize can move the buffer, so out is rebuilt from its offset.
                const qsizetype done = out - line.constData();
                line.resize(line.size() + 1);
                out = line.data() + done;
                *out++ = '\\';
                *out++ = escaped;
            } else {
                *out++ = static_cast<char>(c);
            }
        } else if (c < 0x800) {
            *out++ = static_cast<char>(0xc0 | c >> 6);
            *out++ = static_cast<char>(0x80 | (c & 0x3f));
        } else if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(in[i + 1])) {
            // Four bytes for the two units of a character beyond the basic plane.
            const char32_t full = QChar::surrogateToUcs4(static_cast<char16_t>(c), in[++i]);
            *out++ = static_cast<char>(0xf0 | full >> 18);
            *out++ = static_cast<char>(0x80 | (full >> 12 & 0x3f));
            *out++ = static_cast<char>(0x80 | (full >> 6 & 0x3f));
            *out++ = static_cast<char>(0x80 | (full & 0x3f));
        } else {
            // A unit of a broken pair is no character: the replacement character, as Qt writes it.
            const char32_t u = QChar::isSurrogate(c) ? char32_t(QChar::ReplacementCharacter) : c;
            *out++ = static_cast<char>(0xe0 | u >> 12);
            *out++ = static_cast<char>(0x80 | (u >> 6 & 0x3f));
            *out++ = static_cast<char>(0x80 | (u & 0x3f));
        }
    }
    // Drops the reserved bytes that were not used.
    line.truncate(out - line.constData());
}

void SplitCopyRow(QByteArrayView row, QList<QByteArrayView>& fields)
{
    fields.clear();
    // An empty line counts as one empty field, not as none.
    if (row.isEmpty()) {
        fields.append(row);
        return;
    }
    const char* at = row.data();
    const char* const end = at + row.size();
    for (;;) {
        const char* tab = static_cast<const char*>(std::memchr(at, '\t', static_cast<size_t>(end - at)));
        if (!tab) {
            fields.append(QByteArrayView(at, end - at));
            return;
        }
        fields.append(QByteArrayView(at, tab - at));
        at = tab + 1;
    }
}

// --- reading ---

PgCopyOut::PgCopyOut(Connection& connection, const QString& query) : m_connection(connection)
{
    m_conn = HandleOf(connection);
    // m_open marks a stream in progress; next and the destructor act on the connection only while
    // it is set.
    StartCopy(connection, m_conn, QStringLiteral("COPY (") + query + QStringLiteral(") TO STDOUT"), PGRES_COPY_OUT);
    m_open = true;
}

PgCopyOut::~PgCopyOut()
{
    release();
    if (!m_open)
        return;
    // Stopped before the end: the server is asked to stop sending, and what it sent is read away.
    if (PGcancel* cancel = PQgetCancel(m_conn)) {
        char why[256];
        PQcancel(cancel, why, sizeof why);
        PQfreeCancel(cancel);
    }
    char* row = nullptr;
    while (PQgetCopyData(m_conn, &row, 0) > 0)
        PQfreemem(row);
    EndResults(m_conn);
}

void PgCopyOut::release()
{
    // m_row is libpq's buffer, freed with PQfreemem. m_rowView points into it, so row() is valid
    // only until the next call to next or the destructor.
    if (m_row)
        PQfreemem(m_row);
    m_row = nullptr;
    m_rowView = QByteArrayView();
}

bool PgCopyOut::next()
{
    release();
    if (!m_open)
        return false;
    // The last argument 0 makes the call block. A positive value is one row's length, -1 means the
    // copy ended, and -2 means it failed.
    const int length = PQgetCopyData(m_conn, &m_row, 0);
    if (length > 0) {
        // Drops the line feed: the row 1, tab, x, line feed has length 4 and gives a 3-byte view.
        m_rowView = QByteArrayView(m_row, m_row[length - 1] == '\n' ? length - 1 : length);
        return true;
    }
    m_open = false;
    // After -1, the end results carry any failure from the server. After -2, the connection's text
    // is taken first, and the results are still read so the connection is released.
    const QString why = length == -1 ? EndResults(m_conn) : ErrorText(m_conn);
    if (length != -1)
        EndResults(m_conn);
    if (!why.isEmpty())
        m_connection.fail(why);
    return false;
}

// --- writing ---

PgCopyIn::PgCopyIn(Connection& connection, const QString& table, const QStringList& columns)
    : m_connection(connection)
{
    const Dialect& d = connection.dialect();
    QStringList quoted;
    for (const QString& c : columns)
        quoted << d.quote(c);
    // Table t with columns a and b gives COPY t (a, b) FROM STDIN, each name quoted by the
    // dialect.
    m_statement = QStringLiteral("COPY ") + d.quote(table) + QStringLiteral(" (") + quoted.join(QStringLiteral(", "))
        + QStringLiteral(") FROM STDIN");
}

PgCopyIn::~PgCopyIn()
{
    // Only a stream still open here, one never paused or finished, is ended as failed.
    if (!m_open)
        return;
    // Stopped by a failure: the stream ends as failed, so the server keeps none of it.
    PQputCopyEnd(m_conn, "the copy was stopped");
    EndResults(m_conn);
}

void PgCopyIn::write(QByteArrayView lines, qint64 rows)
{
    // Empty input sends nothing and does not open a stream.
    if (lines.isEmpty())
        return;
    // The stream opens on the first write, and again on the first write after each pause.
    if (!m_open) {
        m_conn = HandleOf(m_connection);
        StartCopy(m_connection, m_conn, m_statement, PGRES_COPY_IN);
        m_open = true;
    }
    // PQputCopyData returns 1 once the data is queued. The rows are counted only after that.
    if (PQputCopyData(m_conn, lines.data(), static_cast<int>(lines.size())) != 1)
        m_connection.fail(ErrorText(m_conn));
    m_sent += rows;
}

void PgCopyIn::pause()
{
    if (!m_open)
        return;
    // m_open is cleared first, so that if anything below fails, the destructor does not end the
    // stream a second time.
    m_open = false;
    // A null message ends the stream as successful. If ending fails, the results are still read
    // before the failure is raised.
    if (PQputCopyEnd(m_conn, nullptr) != 1) {
        const QString why = ErrorText(m_conn);
        EndResults(m_conn);
        m_connection.fail(why);
    }
    // The server's verdict on the rows sent arrives in the results that follow the end.
    const QString why = EndResults(m_conn);
    if (!why.isEmpty())
        m_connection.fail(why);
}

} // namespace data
