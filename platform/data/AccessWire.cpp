/*
 * Encodes and decodes the messages exchanged between the program and the Access reader process.
 * Each message is a one-byte kind and a four-byte little-endian body length, followed by the body.
 * Writer gathers messages in a buffer and writes them to a descriptor; Reader buffers what it
 * reads and hands back whole messages. Bodies use two styles: fixed 64-bit little-endian integers
 * with length-prefixed texts for descriptions and requests, and a compact row style of one type
 * byte a value with varint lengths and zigzag integers. BodyReader throws DataError on any length
 * that runs past the body and on any unknown type byte.
 */
#include "platform/data/AccessWire.h"

#include "platform/data/DataError.h"

#include <QSysInfo>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <poll.h>
#include <unistd.h>

namespace data::wire {

namespace {

// The kind byte plus the 32-bit body length.
constexpr qsizetype kHeaderSize = 5;
// No message of a real file comes near this: a longer length is a broken stream.
constexpr quint32 kMaxBody = 1u << 30;

} // namespace

// Fixed width and little-endian, so both sides decode it whatever the host byte order.
void Body::putInt(qint64 v)
{
    const qint64 le = qToLittleEndian(v);
    m_bytes.append(reinterpret_cast<const char*>(&le), sizeof le);
}

// The double's bit pattern travels as one little-endian integer, and takeDouble reverses it.
void Body::putDouble(double v)
{
    qint64 bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    putInt(bits);
}

// The count is in UTF-16 units; the units follow as they lie in memory, two bytes each.
void Body::putText(const QString& s)
{
    putInt(s.size());
    m_bytes.append(reinterpret_cast<const char*>(s.utf16()), s.size() * 2);
}

void Body::putBytes(const QByteArray& b)
{
    putInt(b.size());
    m_bytes.append(b);
}

void Body::putTexts(const QStringList& list)
{
    putInt(list.size());
    for (const QString& s : list)
        putText(s);
}

// Seven bits a byte, lowest group first, with the high bit set while more follow. For example, 300
// gives 0xAC 0x02. A 64-bit value needs at most ten bytes.
void Body::putVarint(quint64 v)
{
    char bytes[10];
    int n = 0;
    do {
        const char low = static_cast<char>(v & 0x7f);
        v >>= 7;
        bytes[n++] = static_cast<char>(low | (v ? 0x80 : 0));
    } while (v);
    m_bytes.append(bytes, n);
}

void Body::putRowStart(qsizetype values)
{
    putVarint(static_cast<quint64>(values));
}

// wide picks Long or Int, which decides whether the receiving side rebuilds a qint64 or an int.
// Zigzag maps 0, -1, 1, -2 to 0, 1, 2, 3.
void Body::putIntValue(qint64 v, bool wide)
{
    m_bytes.append(wide ? Value::Long : Value::Int);
    // Small magnitudes take few bytes, negative ones too.
    putVarint((static_cast<quint64>(v) << 1) ^ static_cast<quint64>(v >> 63));
}

// Always eight bytes, low byte first; big-endian hosts reverse them.
void Body::putDoubleValue(double v)
{
    m_bytes.append(Value::Double);
    char bytes[sizeof v];
    std::memcpy(bytes, &v, sizeof v);
    if constexpr (QSysInfo::ByteOrder == QSysInfo::BigEndian)
        std::reverse(bytes, bytes + sizeof v);
    m_bytes.append(bytes, sizeof v);
}

// A type byte, the unit count as a varint, then 2n bytes with each unit's low byte first.
// Little-endian hosts copy the units in one piece.
void Body::putTextValue(const char16_t* units, qsizetype n)
{
    m_bytes.append(Value::Text);
    putVarint(static_cast<quint64>(n));
    const qsizetype at = m_bytes.size();
    m_bytes.resize(at + 2 * n);
    char* out = m_bytes.data() + at;
    if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
        std::memcpy(out, units, static_cast<size_t>(2 * n));
        return;
    }
    for (qsizetype i = 0; i < n; ++i) {
        out[2 * i] = static_cast<char>(units[i] & 0xff);
        out[2 * i + 1] = static_cast<char>(units[i] >> 8);
    }
}

// Each byte becomes one UTF-16 unit. Up to 64 units are built on the stack; longer text goes
// through QString::fromLatin1.
void Body::putAsciiValue(const char* text, qsizetype n)
{
    char16_t units[64];
    if (n > qsizetype(std::size(units))) {
        const QString s = QString::fromLatin1(text, n);
        return putTextValue(reinterpret_cast<const char16_t*>(s.utf16()), n);
    }
    std::copy(text, text + n, units);
    putTextValue(units, n);
}

void Body::putBytesValue(const char* bytes, qsizetype n)
{
    m_bytes.append(Value::Bytes);
    putVarint(static_cast<quint64>(n));
    m_bytes.append(bytes, n);
}

// Bool, Int, LongLong, Double and QByteArray keep their own encodings. Every other type goes as
// its toString text.
void Body::putValue(const QVariant& v)
{
    if (!v.isValid() || v.isNull()) {
        putNullValue();
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Bool: putBoolValue(v.toBool()); return;
    case QMetaType::Int: putIntValue(v.toInt(), false); return;
    case QMetaType::LongLong: putIntValue(v.toLongLong(), true); return;
    case QMetaType::Double: putDoubleValue(v.toDouble()); return;
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        putBytesValue(b.constData(), b.size());
        return;
    }
    default: {
        const QString text = v.toString();
        putTextValue(reinterpret_cast<const char16_t*>(text.utf16()), text.size());
        return;
    }
    }
}

// The value count first, so takeRow and RowDecoder can check it before reading the values.
void Body::putRow(const QVariantList& row)
{
    putRowStart(row.size());
    for (const QVariant& v : row)
        putValue(v);
}

// Each column is written as name, kind, length and type text, the order takeColumns reads back.
void Body::putColumns(const QList<Column>& columns)
{
    putInt(columns.size());
    for (const Column& c : columns) {
        putText(c.name);
        putInt(static_cast<int>(c.kind));
        putInt(c.length);
        putText(c.typeText);
    }
}

void Body::putOpened(const OpenedFile& f)
{
    putTexts(f.tables);
    putInt(f.jet3 ? 1 : 0);
    putInt(f.headerCodePage);
    putInt(f.codePage);
    putBytes(f.textSample);
}

// Every read passes through here. It rejects a negative n or one past the unread rest, then
// advances m_at and returns a pointer into the body.
const char* BodyReader::take(qsizetype n)
{
    if (n < 0 || m_body.size() - m_at < n)
        throw DataError(QStringLiteral("The Access reader sent a broken message"));
    const char* p = m_body.constData() + m_at;
    m_at += n;
    return p;
}

qint64 BodyReader::takeInt()
{
    qint64 le = 0;
    std::memcpy(&le, take(sizeof le), sizeof le);
    return qFromLittleEndian(le);
}

double BodyReader::takeDouble()
{
    const qint64 bits = takeInt();
    double v = 0;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

QString BodyReader::takeText()
{
    const qint64 n = takeInt();
    // n is bounded by the body size before it is doubled, so n * 2 cannot overflow; take then
    // checks it against what is left.
    if (n < 0 || n > m_body.size())
        throw DataError(QStringLiteral("The Access reader sent a broken message"));
    const char* p = take(n * 2);
    QString s(static_cast<qsizetype>(n), Qt::Uninitialized);
    std::memcpy(s.data(), p, static_cast<size_t>(n) * 2);
    return s;
}

// take rejects a negative or too long length.
QByteArray BodyReader::takeBytes()
{
    const qint64 n = takeInt();
    return QByteArray(take(n), static_cast<qsizetype>(n));
}

QStringList BodyReader::takeTexts()
{
    const qint64 n = takeInt();
    QStringList list;
    for (qint64 i = 0; i < n; ++i)
        list << takeText();
    return list;
}

// Ten bytes at most (shifts 0 to 63). A tenth byte that still has its high bit set throws.
quint64 BodyReader::takeVarint()
{
    quint64 v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
        const unsigned char b = static_cast<unsigned char>(*take(1));
        v |= static_cast<quint64>(b & 0x7f) << shift;
        if (!(b & 0x80))
            return v;
    }
    throw DataError(QStringLiteral("The Access reader sent a broken message"));
}

qsizetype BodyReader::takeRowStart()
{
    const quint64 n = takeVarint();
    // Every value takes at least one byte.
    if (n > static_cast<quint64>(m_body.size() - m_at))
        throw DataError(QStringLiteral("The Access reader sent a broken message"));
    return static_cast<qsizetype>(n);
}

void BodyReader::takeValue(Value& v)
{
    v.type = static_cast<Value::Type>(*take(1));
    switch (v.type) {
    case Value::Null:
    case Value::False:
    case Value::True: return;
    case Value::Int:
    case Value::Long: {
        const quint64 z = takeVarint();
        // Undoes the zigzag. For example, z = 3 gives 1 ^ all ones, which is -2.
        v.integer = static_cast<qint64>((z >> 1) ^ (0 - (z & 1)));
        return;
    }
    case Value::Double: {
        char bytes[sizeof v.real];
        std::memcpy(bytes, take(sizeof bytes), sizeof bytes);
        if constexpr (QSysInfo::ByteOrder == QSysInfo::BigEndian)
            std::reverse(bytes, bytes + sizeof bytes);
        std::memcpy(&v.real, bytes, sizeof bytes);
        return;
    }
    case Value::Text: {
        const quint64 n = takeVarint();
        // The bound keeps 2 * n from overflowing before take checks it against the rest.
        if (n > static_cast<quint64>(m_body.size()))
            throw DataError(QStringLiteral("The Access reader sent a broken message"));
        const char* p = take(static_cast<qsizetype>(2 * n));
        v.text.resize(static_cast<qsizetype>(n));
        char16_t* out = reinterpret_cast<char16_t*>(v.text.data());
        if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
            std::memcpy(out, p, static_cast<size_t>(2 * n));
            return;
        }
        for (quint64 i = 0; i < n; ++i)
            out[i] = static_cast<char16_t>(static_cast<unsigned char>(p[2 * i])
                                           | static_cast<unsigned char>(p[2 * i + 1]) << 8);
        return;
    }
    case Value::Bytes: {
        const quint64 n = takeVarint();
        if (n > static_cast<quint64>(m_body.size()))
            throw DataError(QStringLiteral("The Access reader sent a broken message"));
        v.bytes = QByteArray(take(static_cast<qsizetype>(n)), static_cast<qsizetype>(n));
        return;
    }
    }
    throw DataError(QStringLiteral("The Access reader sent a broken message"));
}

QVariant BodyReader::takeValue()
{
    Value v;
    takeValue(v);
    switch (v.type) {
    case Value::Null: return QVariant();
    case Value::False: return QVariant(false);
    case Value::True: return QVariant(true);
    // Narrowed back to int, matching putIntValue with wide false.
    case Value::Int: return QVariant(static_cast<int>(v.integer));
    case Value::Long: return QVariant(v.integer);
    case Value::Double: return QVariant(v.real);
    case Value::Text: return QVariant(v.text);
    case Value::Bytes: return QVariant(v.bytes);
    }
    return QVariant();
}

void BodyReader::takeRow(QVariantList& row)
{
    const qsizetype n = takeRowStart();
    row.clear();
    row.reserve(n);
    for (qsizetype i = 0; i < n; ++i)
        row.append(takeValue());
}

QList<Column> BodyReader::takeColumns()
{
    const qint64 n = takeInt();
    QList<Column> columns;
    for (qint64 i = 0; i < n; ++i) {
        Column c;
        c.name = takeText();
        c.kind = static_cast<ColumnKind>(takeInt());
        c.length = static_cast<int>(takeInt());
        c.typeText = takeText();
        columns << c;
    }
    return columns;
}

OpenedFile BodyReader::takeOpened()
{
    OpenedFile f;
    f.tables = takeTexts();
    f.jet3 = takeInt() != 0;
    f.headerCodePage = static_cast<int>(takeInt());
    f.codePage = static_cast<int>(takeInt());
    f.textSample = takeBytes();
    return f;
}

// Only appends the header and body to the buffer; nothing reaches the descriptor until flush.
void Writer::gather(char kind, const QByteArray& body)
{
    char header[kHeaderSize];
    header[0] = kind;
    const quint32 length = qToLittleEndian(static_cast<quint32>(body.size()));
    std::memcpy(header + 1, &length, sizeof length);
    m_out.append(header, kHeaderSize);
    m_out.append(body);
}

bool Writer::send(char kind, const QByteArray& body)
{
    gather(kind, body);
    return flush();
}

// Writes nothing while fewer than atLeast bytes are gathered, which lets SendRows write whole
// batches. Short writes and EINTR are retried. A failing or zero-length write returns false and
// leaves the buffer as it is.
bool Writer::flush(qsizetype atLeast)
{
    if (m_out.isEmpty() || m_out.size() < atLeast)
        return true;
    const char* p = m_out.constData();
    qsizetype left = m_out.size();
    while (left > 0) {
        const ssize_t n = ::write(m_fd, p, static_cast<size_t>(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        left -= n;
    }
    m_out.clear();
    return true;
}

// Makes sure at least needed unread bytes are buffered. The buffer is emptied once fully consumed
// and compacted once more than 1 MiB has been consumed, and reads take at least 64 KiB. Returns
// false on end of file, a read error or a silence timeout.
bool Reader::fill(qsizetype needed)
{
    if (m_at > 0 && m_at == m_in.size()) {
        m_in.clear();
        m_at = 0;
    }
    while (m_in.size() - m_at < needed) {
        if (m_at > (1 << 20)) {
            m_in.remove(0, m_at);
            m_at = 0;
        }
        const qsizetype old = m_in.size();
        const qsizetype chunk = std::max<qsizetype>(65536, needed - (old - m_at));
        m_in.resize(old + chunk);
        ssize_t n = 0;
        if (!waitReadable()) {
            m_in.resize(old);
            return false;
        }
        do
            n = ::read(m_fd, m_in.data() + old, static_cast<size_t>(chunk));
        while (n < 0 && errno == EINTR);
        // A failed read leaves the buffer at its old size.
        m_in.resize(old + std::max<qsizetype>(0, n));
        if (n <= 0)
            return false;
    }
    return true;
}

// With no silence limit and no callback, the read may block. Otherwise poll waits in slices of at
// most 100 ms and calls m_whileWaiting between them. m_silent is set once the limit passes with
// nothing to read.
bool Reader::waitReadable()
{
    if (m_silenceLimit.count() < 0 && !m_whileWaiting)
        return true;
    using Clock = std::chrono::steady_clock;
    const bool limited = m_silenceLimit.count() >= 0;
    const Clock::time_point end = Clock::now() + m_silenceLimit;
    // Waited for in slices when something is to be done meanwhile.
    constexpr qint64 kSlice = 100;
    for (;;) {
        qint64 wait = limited ? std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count() : -1;
        if (m_whileWaiting)
            wait = wait < 0 ? kSlice : std::min(wait, kSlice);
        pollfd p {m_fd, POLLIN, 0};
        const int r = ::poll(&p, 1, static_cast<int>(std::clamp<qint64>(wait, -1, INT_MAX)));
        if (r > 0)
            return true;
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            return true; // the read reports the descriptor's fault
        if (limited && Clock::now() >= end) {
            m_silent = true;
            return false;
        }
        if (m_whileWaiting)
            m_whileWaiting();
    }
}

// A message is consumed only once it is whole. The body is copied out, and the buffered bytes
// after it stay for the next call.
bool Reader::receive(char& kind, QByteArray& body)
{
    if (!fill(kHeaderSize))
        return false;
    kind = m_in[m_at];
    quint32 length = 0;
    std::memcpy(&length, m_in.constData() + m_at + 1, sizeof length);
    length = qFromLittleEndian(length);
    // A length beyond kMaxBody is treated as a broken stream and ends receiving.
    if (length > kMaxBody)
        return false;
    if (!fill(kHeaderSize + static_cast<qsizetype>(length)))
        return false;
    body = m_in.mid(m_at + kHeaderSize, static_cast<qsizetype>(length));
    m_at += kHeaderSize + static_cast<qsizetype>(length);
    return true;
}

} // namespace data::wire
