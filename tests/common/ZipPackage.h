#pragma once
// Reads the parts of a zip package (an Office XML document) for tests, without an outside
// program: the central directory gives each part's place, zlib inflates it.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QtEndian>

#include <zlib.h>

namespace zip_package_detail {

inline quint16 Le16(const QByteArray& bytes, qsizetype at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

inline quint32 Le32(const QByteArray& bytes, qsizetype at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

struct Entry {
    QString name;
    quint16 method = 0;
    quint32 compressedSize = 0;
    quint32 size = 0;
    quint32 localHeader = 0;
};

// The central directory's entries; empty when the bytes are no zip package.
inline QList<Entry> Entries(const QByteArray& bytes)
{
    constexpr qsizetype endRecordSize = 22;
    QList<Entry> entries;
    if (bytes.size() < endRecordSize)
        return entries;
    // The end record lies in the last 64 KiB (a comment of up to 65535 bytes may follow it).
    qsizetype end = -1;
    for (qsizetype at = bytes.size() - endRecordSize; at >= 0 && at >= bytes.size() - endRecordSize - 0xFFFF; --at) {
        if (Le32(bytes, at) == 0x06054b50) {
            end = at;
            break;
        }
    }
    if (end < 0)
        return entries;
    const quint16 count = Le16(bytes, end + 10);
    qsizetype at = Le32(bytes, end + 16);
    for (quint16 i = 0; i < count; ++i) {
        if (at + 46 > bytes.size() || Le32(bytes, at) != 0x02014b50)
            return {};
        Entry entry;
        entry.method = Le16(bytes, at + 10);
        entry.compressedSize = Le32(bytes, at + 20);
        entry.size = Le32(bytes, at + 24);
        const quint16 nameLength = Le16(bytes, at + 28);
        const quint16 extraLength = Le16(bytes, at + 30);
        const quint16 commentLength = Le16(bytes, at + 32);
        entry.localHeader = Le32(bytes, at + 42);
        if (at + 46 + nameLength > bytes.size())
            return {};
        entry.name = QString::fromUtf8(bytes.constData() + at + 46, nameLength);
        entries.append(entry);
        at += 46 + nameLength + extraLength + commentLength;
    }
    return entries;
}

// The entry's bytes, stored or deflated; a null array when they cannot be read.
inline QByteArray Contents(const QByteArray& bytes, const Entry& entry)
{
    const qsizetype local = entry.localHeader;
    if (local + 30 > bytes.size() || Le32(bytes, local) != 0x04034b50)
        return {};
    const qsizetype data = local + 30 + Le16(bytes, local + 26) + Le16(bytes, local + 28);
    if (data + qsizetype(entry.compressedSize) > bytes.size())
        return {};
    const QByteArray packed = bytes.mid(data, entry.compressedSize);
    if (entry.method == 0)
        return packed;
    if (entry.method != 8)
        return {};
    QByteArray out(qsizetype(entry.size), Qt::Uninitialized);
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return {};
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.constData()));
    stream.avail_in = uInt(packed.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    const int result = inflate(&stream, Z_FINISH);
    inflateEnd(&stream);
    if (result != Z_STREAM_END || stream.total_out != entry.size)
        return {};
    if (out.isNull())
        out = QByteArray("");
    return out;
}

} // namespace zip_package_detail

// The names of the package's parts; empty when the file is no zip package.
inline QStringList ZipPartNames(const QString& package)
{
    QFile file(package);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList names;
    for (const auto& entry : zip_package_detail::Entries(file.readAll()))
        names.append(entry.name);
    return names;
}

// The bytes of the package's part `name`; a null array when the file is no zip package,
// has no such part or the part cannot be inflated.
inline QByteArray ZipPart(const QString& package, const QString& name)
{
    QFile file(package);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    for (const auto& entry : zip_package_detail::Entries(bytes)) {
        if (entry.name == name)
            return zip_package_detail::Contents(bytes, entry);
    }
    return {};
}
