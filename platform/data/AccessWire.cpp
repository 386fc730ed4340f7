#include "platform/data/AccessWire.h"

#include "platform/data/DataError.h"

#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <poll.h>
#include <unistd.h>

namespace data::wire {

namespace {

enum ValueTag : char { TagNull, TagFalse, TagTrue, TagInt, TagLong, TagDouble, TagText, TagBytes };

constexpr qsizetype kHeaderSize = 5;
// No message of a real file comes near this: a longer length is a broken stream.
constexpr quint32 kMaxBody = 1u << 30;

} // namespace

void Body::putInt(qint64 v)
{
    const qint64 le = qToLittleEndian(v);
    m_bytes.append(reinterpret_cast<const char*>(&le), sizeof le);
}

void Body::putDouble(double v)
{
    qint64 bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    putInt(bits);
}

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

void Body::putValue(const QVariant& v)
{
    if (!v.isValid() || v.isNull()) {
        m_bytes.append(TagNull);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Bool: m_bytes.append(v.toBool() ? TagTrue : TagFalse); return;
    case QMetaType::Int:
        m_bytes.append(TagInt);
        putInt(v.toInt());
        return;
    case QMetaType::LongLong:
        m_bytes.append(TagLong);
        putInt(v.toLongLong());
        return;
    case QMetaType::Double:
        m_bytes.append(TagDouble);
        putDouble(v.toDouble());
        return;
    case QMetaType::QByteArray:
        m_bytes.append(TagBytes);
        putBytes(v.toByteArray());
        return;
    default:
        m_bytes.append(TagText);
        putText(v.toString());
        return;
    }
}

void Body::putRow(const QVariantList& row)
{
    putInt(row.size());
    for (const QVariant& v : row)
        putValue(v);
}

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
    if (n < 0 || n > m_body.size())
        throw DataError(QStringLiteral("The Access reader sent a broken message"));
    const char* p = take(n * 2);
    QString s(static_cast<qsizetype>(n), Qt::Uninitialized);
    std::memcpy(s.data(), p, static_cast<size_t>(n) * 2);
    return s;
}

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

QVariant BodyReader::takeValue()
{
    switch (*take(1)) {
    case TagNull: return QVariant();
    case TagFalse: return QVariant(false);
    case TagTrue: return QVariant(true);
    case TagInt: return QVariant(static_cast<int>(takeInt()));
    case TagLong: return QVariant(takeInt());
    case TagDouble: return QVariant(takeDouble());
    case TagText: return QVariant(takeText());
    case TagBytes: return QVariant(takeBytes());
    default: throw DataError(QStringLiteral("The Access reader sent a broken message"));
    }
}

void BodyReader::takeRow(QVariantList& row)
{
    const qint64 n = takeInt();
    if (n < 0 || n > m_body.size())
        throw DataError(QStringLiteral("The Access reader sent a broken message"));
    row.clear();
    row.reserve(static_cast<qsizetype>(n));
    for (qint64 i = 0; i < n; ++i)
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
        m_in.resize(old + std::max<qsizetype>(0, n));
        if (n <= 0)
            return false;
    }
    return true;
}

bool Reader::waitReadable()
{
    if (m_silenceLimit.count() < 0)
        return true;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end = Clock::now() + m_silenceLimit;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
        pollfd p {m_fd, POLLIN, 0};
        const int r = ::poll(&p, 1, static_cast<int>(std::max<qint64>(0, std::min<qint64>(left.count(), INT_MAX))));
        if (r > 0)
            return true;
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            return true; // the read reports the descriptor's fault
        m_silent = true;
        return false;
    }
}

bool Reader::receive(char& kind, QByteArray& body)
{
    if (!fill(kHeaderSize))
        return false;
    kind = m_in[m_at];
    quint32 length = 0;
    std::memcpy(&length, m_in.constData() + m_at + 1, sizeof length);
    length = qFromLittleEndian(length);
    if (length > kMaxBody)
        return false;
    if (!fill(kHeaderSize + static_cast<qsizetype>(length)))
        return false;
    body = m_in.mid(m_at + kHeaderSize, static_cast<qsizetype>(length));
    m_at += kHeaderSize + static_cast<qsizetype>(length);
    return true;
}

} // namespace data::wire
