/*
 * Converts between bytes and text for the six encodings: code pages through the platform
 * converters with their kept codes, UTF-8 through Qt's decoder, UTF-16 through loops over code
 * units. Marks are stripped on decoding and added on encoding except for plain UTF-8.
 */
#include "core/TextEncoding.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>

namespace {

const QByteArray kUtf8Mark("\xEF\xBB\xBF", 3);
const QByteArray kUtf16LeMark("\xFF\xFE", 2);
const QByteArray kUtf16BeMark("\xFE\xFF", 2);

// Reads two bytes per code unit in the given order, and the halving drops an odd last byte; bytes
// 4E 2D give U+4E2D big-endian and U+2D4E little-endian.
QString DecodeUtf16(const QByteArray& bytes, bool bigEndian)
{
    const qsizetype units = bytes.size() / 2;
    QString text(units, Qt::Uninitialized);
    const auto* s = reinterpret_cast<const uint8_t*>(bytes.constData());
    for (qsizetype i = 0; i < units; ++i) {
        const uint8_t first = s[2 * i];
        const uint8_t second = s[2 * i + 1];
        text[i] = QChar(static_cast<char16_t>(bigEndian ? first << 8 | second : second << 8 | first));
    }
    return text;
}

// Writes each code unit's low byte at the odd offset for big-endian and at the even one for
// little-endian.
QByteArray EncodeUtf16(const QString& text, bool bigEndian)
{
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        bytes[2 * i + (bigEndian ? 1 : 0)] = static_cast<char>(unit & 0xFF);
        bytes[2 * i + (bigEndian ? 0 : 1)] = static_cast<char>(unit >> 8);
    }
    return bytes;
}

} // namespace

bool IsCodePage(TextEncoding encoding)
{
    return encoding == TextEncoding::Gb || encoding == TextEncoding::Big5;
}

TextEncoding MarkedEncoding(const QByteArray& bytes, bool* marked)
{
    // Gb also stands for no mark at all, so callers that must tell the cases apart pass marked.
    TextEncoding encoding = TextEncoding::Gb;
    bool found = true;
    if (bytes.startsWith(kUtf8Mark))
        encoding = TextEncoding::Utf8Bom;
    else if (bytes.startsWith(kUtf16LeMark))
        encoding = TextEncoding::Utf16Le;
    else if (bytes.startsWith(kUtf16BeMark))
        encoding = TextEncoding::Utf16Be;
    else
        found = false;
    if (marked)
        *marked = found;
    return encoding;
}

QString DecodeText(const QByteArray& bytes, TextEncoding encoding, QList<KeptCode>* kept)
{
    switch (encoding) {
    case TextEncoding::Gb:
        return FromGB(bytes, kept);
    case TextEncoding::Big5:
        return FromBig5(bytes, kept);
    case TextEncoding::Utf8:
    case TextEncoding::Utf8Bom: {
        // Utf8 drops a leading mark too, so both values read the same text.
        const qsizetype skip = bytes.startsWith(kUtf8Mark) ? kUtf8Mark.size() : 0;
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        return utf8.decode(QByteArrayView(bytes).sliced(skip));
    }
    case TextEncoding::Utf16Le:
    case TextEncoding::Utf16Be: {
        bool marked = false;
        MarkedEncoding(bytes, &marked);
        // Skips two bytes whenever the bytes start with any mark MarkedEncoding knows, and decodes
        // in the requested byte order whichever mark it was.
        return DecodeUtf16(bytes.mid(marked ? 2 : 0), encoding == TextEncoding::Utf16Be);
    }
    }
    return QString();
}

namespace {

// The offsets of the characters a code page writes as "?": those it cannot hold, but for
// the ones whose own bytes the kept codes write.
QList<qsizetype> UnheldCharacters(const QString& text, TextEncoding encoding, const QList<KeptCode>& kept)
{
    QList<qsizetype> unheld = encoding == TextEncoding::Big5 ? UnheldByBig5(text)
                              : encoding == TextEncoding::Gb ? UnheldByGB(text)
                                                             : QList<qsizetype>();
    // Drops offsets inside a kept code's span: with position 5 and length 2, offsets 5 and 6 go
    // and 7 stays.
    unheld.removeIf([&](qsizetype at) {
        return std::any_of(kept.begin(), kept.end(), [&](const KeptCode& code) {
            return at >= code.position && at < code.position + code.length;
        });
    });
    return unheld;
}

} // namespace

QByteArray EncodeText(const QString& text, TextEncoding encoding, const QList<KeptCode>& kept, LostCharacters* lost)
{
    // Computed before encoding; for the Unicode encodings the offset list is empty.
    if (lost)
        *lost = LostCharactersAt(text, UnheldCharacters(text, encoding, kept));
    switch (encoding) {
    case TextEncoding::Gb:
        return ToGB(text, kept);
    case TextEncoding::Big5:
        return ToBig5(text, kept);
    case TextEncoding::Utf8:
        return text.toUtf8();
    case TextEncoding::Utf8Bom:
        return kUtf8Mark + text.toUtf8();
    case TextEncoding::Utf16Le:
        return kUtf16LeMark + EncodeUtf16(text, false);
    case TextEncoding::Utf16Be:
        return kUtf16BeMark + EncodeUtf16(text, true);
    }
    return QByteArray();
}
