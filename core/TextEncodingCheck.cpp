#include "core/TextEncodingCheck.h"

#include "core/TextEncodingDetect.h"
#include "platform/CodePage.h"

#include <QBuffer>
#include <QUtf8StringView>

#include <algorithm>
#include <functional>

namespace {

constexpr qint64 kPart = 1 << 20;
constexpr qint64 kSample = 256 * 1024;

// Looks at one part of the file (the last when last is set): the offset in it where the look
// stops, or -1 to go on; *used is set to the length of the start of the part it is done
// with, the rest being carried over to the next part.
using PartScan = std::function<qsizetype(QByteArrayView part, bool last, qsizetype* used)>;

// Hands the file from `from` on to scan in parts of about kPart bytes. Returns the offset in
// the file where scan stopped, or -1.
qint64 ScanInParts(QIODevice& file, qint64 from, const PartScan& scan)
{
    if (!file.seek(from))
        return -1;
    QByteArray buffer;
    qint64 at = from;
    for (bool last = false; !last;) {
        const QByteArray more = file.read(kPart);
        last = more.isEmpty();
        buffer += more;
        qsizetype used = buffer.size();
        const qsizetype stop = scan(buffer, last, &used);
        if (stop >= 0)
            return at + stop;
        at += used;
        buffer.remove(0, used);
    }
    return -1;
}

PartScan CodePageScan(TextEncoding codePage)
{
    return [codePage](QByteArrayView part, bool last, qsizetype* used) {
        qsizetype* whole = last ? nullptr : used;
        return codePage == TextEncoding::Big5 ? FirstUndefinedBig5Byte(part, whole) : FirstUndefinedGbByte(part, whole);
    };
}

bool ReadsAsUtf8(QIODevice& file)
{
    file.seek(0);
    if (file.peek(3) == QByteArrayView("\xEF\xBB\xBF"))
        return true;
    bool beyondAscii = false;
    const qint64 stop = ScanInParts(file, 0, [&](QByteArrayView part, bool last, qsizetype* used) -> qsizetype {
        // A character the end of the part cuts (its lead and what follows) is the next part's.
        qsizetype end = part.size();
        if (!last) {
            qsizetype i = end;
            while (i > 0 && i > end - 4 && (static_cast<uint8_t>(part[i - 1]) & 0xC0) == 0x80)
                --i;
            if (i > 0 && static_cast<uint8_t>(part[i - 1]) >= 0xC0)
                end = i - 1;
        }
        *used = end;
        const QByteArrayView whole = part.first(end);
        beyondAscii = beyondAscii || std::any_of(whole.begin(), whole.end(), [](char c) { return static_cast<uint8_t>(c) >= 0x80; });
        return QUtf8StringView(whole).isValidUtf8() ? -1 : 0;
    });
    return stop < 0 && beyondAscii;
}

// The first UTF-16 code unit after the mark that is no character (a surrogate without its
// partner), or an odd last byte.
qint64 FirstUndefinedUtf16Byte(QIODevice& file)
{
    file.seek(0);
    const QByteArray mark = file.peek(2);
    const bool bigEndian = mark == QByteArrayView("\xFE\xFF");
    const bool marked = bigEndian || mark == QByteArrayView("\xFF\xFE");
    auto unitAt = [bigEndian](QByteArrayView part, qsizetype i) {
        const auto a = static_cast<uint8_t>(part[i]);
        const auto b = static_cast<uint8_t>(part[i + 1]);
        return static_cast<char16_t>(bigEndian ? a << 8 | b : b << 8 | a);
    };
    return ScanInParts(file, marked ? 2 : 0, [&](QByteArrayView part, bool last, qsizetype* used) -> qsizetype {
        qsizetype i = 0;
        for (; i + 1 < part.size(); i += 2) {
            const char16_t unit = unitAt(part, i);
            if (QChar::isLowSurrogate(unit))
                return i;
            if (!QChar::isHighSurrogate(unit))
                continue;
            if (i + 3 >= part.size() && !last)
                break; // its partner is the next part's
            if (i + 3 >= part.size() || !QChar::isLowSurrogate(unitAt(part, i + 2)))
                return i;
            i += 2;
        }
        *used = i;
        return last && i < part.size() ? i : -1;
    });
}

// The start of the file for the detector, cut after its last ASCII byte so that no character
// is cut in two.
QByteArray DetectorSample(QIODevice& file)
{
    file.seek(0);
    QByteArray sample = file.read(kSample);
    if (!file.atEnd()) {
        qsizetype end = sample.size();
        while (end > 0 && static_cast<uint8_t>(sample[end - 1]) >= 0x80)
            --end;
        if (end > 0)
            sample.truncate(end);
    }
    return sample;
}

} // namespace

EncodingCheck CheckTextFileEncoding(QIODevice& file, TextEncoding expected)
{
    EncodingCheck check;
    const bool unicode = !IsCodePage(expected);
    if (unicode) {
        check.undefinedAt = FirstUndefinedUtf16Byte(file);
    } else {
        if (ReadsAsUtf8(file))
            return check;
        check.undefinedAt = ScanInParts(file, 0, CodePageScan(expected));
    }
    if (check.undefinedAt >= 0)
        return check;
    const QByteArray sample = DetectorSample(file);
    bool marked = false;
    MarkedEncoding(sample, &marked);
    if (unicode && marked && !sample.startsWith("\xEF\xBB\xBF"))
        return check;
    const std::optional<TextEncoding> confident = ConfidentTextEncoding(sample);
    if (!confident || *confident == expected)
        return check;
    // Unmarked UTF-16 is read little-endian; UTF-8 is read in place of a code page.
    if (unicode ? *confident != TextEncoding::Utf16Le : *confident != TextEncoding::Utf8)
        check.looksLike = confident;
    return check;
}

EncodingCheck CheckTextEncoding(QByteArrayView bytes, TextEncoding expected)
{
    QByteArray copy = bytes.toByteArray();
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return CheckTextFileEncoding(buffer, expected);
}
