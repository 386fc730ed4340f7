/*
 * Converts text to and from GB18030 and Big5 and checks bytes against them. GB goes through iconv,
 * except that a one-byte 80 is decoded as the euro sign; Big5 goes through decode and encode
 * tables built once from iconv's CP950 and the user-defined rows. Given a kept list, the decoders
 * note each character whose bytes encoding would not give back, and the encoders write those bytes
 * in its place, so that such text can be encoded to its first bytes.
 */
#include "platform/CodePage.h"

#include "platform/Big5UserArea.h"

#include <QStringView>

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace {

// One iconv conversion that never stops at a bad sequence: an unencodable character
// becomes the replacement, an undecodable byte becomes U+FFFD.
class Converter {
public:
    Converter(const char* to, const char* from)
        : m_cd(iconv_open(to, from))
    {
        if (m_cd == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error(std::string("code page not available: ") + from + " -> " + to);
    }
    ~Converter() { iconv_close(m_cd); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts `in`; on a bad input unit of `unit` bytes writes `replacement` and skips it.
    QByteArray run(const char* in, size_t inLeft, size_t unit, const QByteArray& replacement) const
    {
        // Resets the descriptor's shift state, since one Converter is reused for every call on its
        // thread.
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        QByteArray out;
        out.resize(static_cast<qsizetype>(inLeft * 2 + 16));
        char* inPtr = const_cast<char*>(in);
        char* outPtr = out.data();
        size_t outLeft = static_cast<size_t>(out.size());
        while (inLeft > 0) {
            size_t r = iconv(m_cd, &inPtr, &inLeft, &outPtr, &outLeft);
            if (r != static_cast<size_t>(-1))
                break;
            // A full buffer, or one with too little room left for a replacement, grows and the
            // same input is tried again.
            if (errno == E2BIG || outLeft < static_cast<size_t>(replacement.size()) + 8) {
                qsizetype used = outPtr - out.data();
                out.resize(out.size() * 2 + 16);
                outPtr = out.data() + used;
                outLeft = static_cast<size_t>(out.size() - used);
                continue;
            }
            // EILSEQ or EINVAL: replace one unit (a surrogate pair counts as one character).
            size_t skip = unit;
            // The input is UTF-16LE here, so the unit's low byte comes first; a high surrogate at
            // the failure skips four bytes, giving one "?" for the whole pair rather than two.
            if (unit == 2 && inLeft >= 4) {
                auto hi = static_cast<unsigned char>(inPtr[1]) << 8 | static_cast<unsigned char>(inPtr[0]);
                if (hi >= 0xD800 && hi <= 0xDBFF)
                    skip = 4;
            }
            // An input cut inside a unit skips only the bytes left, e.g. one byte of a three-byte
            // UTF-16 input.
            skip = std::min(skip, inLeft);
            memcpy(outPtr, replacement.constData(), static_cast<size_t>(replacement.size()));
            outPtr += replacement.size();
            outLeft -= static_cast<size_t>(replacement.size());
            inPtr += skip;
            inLeft -= skip;
        }
        out.resize(outPtr - out.data());
        return out;
    }

private:
    iconv_t m_cd;
};

// Text as 8-bit bytes through an encoder from UTF-16; "?" for what the code page cannot hold.
QByteArray Encode(const Converter& encoder, QStringView text)
{
    return encoder.run(reinterpret_cast<const char*>(text.utf16()), static_cast<size_t>(text.size()) * 2, 2,
                       QByteArrayLiteral("?"));
}

// 8-bit bytes as text through a decoder to UTF-16; U+FFFD for bytes the code page does not define.
QString Decode(const Converter& decoder, const QByteArray& bytes)
{
    // U+FFFD in little-endian byte order; with a unit of one byte, each byte iconv rejects gets
    // its own U+FFFD.
    static const QByteArray replacement("\xFD\xFF", 2);
    const QByteArray utf16 = decoder.run(bytes.constData(), static_cast<size_t>(bytes.size()), 1, replacement);
    return QString(reinterpret_cast<const QChar*>(utf16.constData()), utf16.size() / 2);
}

constexpr char16_t kReplacement = 0xFFFD;

// Encodes text through encodeRun, writing each kept code in place of its character.
template <typename EncodeRun>
QByteArray EncodeKeeping(const QString& text, const QList<KeptCode>& kept, EncodeRun encodeRun)
{
    // Kept codes must come sorted and apart: one starting before the end of the last code used,
    // empty, or running past the text is skipped and its characters are encoded as they are. E.g.
    // "a€b" with {1, 1, 80} gives the bytes of "a", then 80, then those of "b".
    const QStringView all(text);
    if (kept.isEmpty())
        return encodeRun(all);
    QByteArray out;
    qsizetype from = 0;
    for (const KeptCode& code : kept) {
        if (code.position < from || code.length <= 0 || code.position + code.length > all.size())
            continue;
        out += encodeRun(all.mid(from, code.position - from));
        out += code.bytes;
        from = code.position + code.length;
    }
    out += encodeRun(all.mid(from));
    return out;
}

// ---------------------------------------------------------------------------------------
// GB18030 through iconv

const Converter& GbEncoder()
{
    thread_local const Converter encoder("GB18030", "UTF-16LE");
    return encoder;
}

const Converter& GbDecoder()
{
    thread_local const Converter decoder("UTF-16LE", "GB18030");
    return decoder;
}

// The length of the GB sequence that starts at s[i]: one byte, a two-byte or a four-byte code.
qsizetype GbSequenceLength(const uint8_t* s, qsizetype i, qsizetype n)
{
    // Bytes below 81, FF, and a lead with nothing after it count alone. A second byte 30–39 marks
    // a four-byte code, which counts as four only when three bytes follow the lead: 81 30 81 30 is
    // four, 81 30 at the end is one.
    if (s[i] < 0x81 || s[i] == 0xFF || i + 1 >= n)
        return 1;
    if (s[i + 1] >= 0x30 && s[i + 1] <= 0x39)
        return i + 3 < n ? 4 : 1;
    return 2;
}

// Decodes GB one character at a time (80 is the euro sign of code page 936), listing in kept
// the characters whose bytes do not come back.
QString FromGbByCharacter(const QByteArray& bytes, QList<KeptCode>* kept)
{
    static const QByteArray euro("\x80", 1);
    static const QString replacement(1, QChar(kReplacement));
    // The GB bytes of U+FFFD itself, so a sequence that truly encodes U+FFFD counts as defined.
    static const QByteArray replacementBytes = Encode(GbEncoder(), replacement);
    QString text;
    const auto* s = reinterpret_cast<const uint8_t*>(bytes.constData());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const qsizetype length = GbSequenceLength(s, i, n);
        const QByteArray sequence = bytes.mid(i, length);
        const QString c = sequence == euro ? QStringLiteral("\u20AC") : Decode(GbDecoder(), sequence);
        const bool oneCharacter = c.size() == 1 || (c.size() == 2 && c[0].isHighSurrogate() && c[1].isLowSurrogate());
        const bool defined = oneCharacter && (c[0] != QChar(kReplacement) || sequence == replacementBytes);
        // Only the first byte of an undefined sequence is kept and replaced; the scan goes on at
        // the next byte, so a bad lead's trail is tried as a start of its own.
        if (!defined) {
            if (kept)
                kept->append({text.size(), 1, bytes.mid(i, 1)});
            text += QChar(kReplacement);
            ++i;
            continue;
        }
        // Bytes that decode but encode otherwise are kept whole, e.g. 80, whose € the encoder
        // writes with other bytes.
        if (kept && Encode(GbEncoder(), c) != sequence)
            kept->append({text.size(), c.size(), sequence});
        text += c;
        i += length;
    }
    return text;
}

// Decodes GB whole: the system's GB18030 between the one-byte euro signs (80) of code page 936.
QString DecodeGb(const QByteArray& bytes)
{
    const auto* s = reinterpret_cast<const uint8_t*>(bytes.constData());
    const qsizetype n = bytes.size();
    QString text;
    qsizetype from = 0;
    for (qsizetype i = 0; i < n;) {
        // Walking by sequence length takes 80 as the euro sign only where it starts a sequence,
        // never as a trail byte; each one splits the input, e.g. 41 80 42 decodes as "A", €, "B".
        if (s[i] != 0x80) {
            i += GbSequenceLength(s, i, n);
            continue;
        }
        text += Decode(GbDecoder(), bytes.mid(from, i - from));
        text += QChar(0x20AC);
        from = ++i;
    }
    // With no 80 in the input, one iconv call decodes it all.
    if (from == 0)
        return Decode(GbDecoder(), bytes);
    return text + Decode(GbDecoder(), bytes.mid(from));
}

// ---------------------------------------------------------------------------------------
// Big5 through tables built once from the system's code page 950 and the user-defined rows

constexpr int kTrails = 0xFE - 0x40 + 1;

// Index in the grid of 126 leads (81–FE) by 191 trails (40–FE), e.g. A4 40 is 35 × 191 = 6685;
// lead and trail must lie in those ranges.
size_t Big5Cell(uint8_t lead, uint8_t trail)
{
    return static_cast<size_t>(lead - 0x81) * kTrails + static_cast<size_t>(trail - 0x40);
}

struct Big5Tables {
    std::vector<char16_t> decode = std::vector<char16_t>(126 * kTrails, 0);  // 0: no character
    std::vector<uint16_t> encode = std::vector<uint16_t>(65536, 0);         // 0: no code
};

// Converts one short sequence with iconv; false when it does not convert whole.
bool ConvertOnce(iconv_t cd, const void* in, size_t inLength, uint8_t* out, size_t& outLength)
{
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* ip = const_cast<char*>(static_cast<const char*>(in));
    char* op = reinterpret_cast<char*>(out);
    size_t il = inLength;
    size_t ol = outLength;
    if (iconv(cd, &ip, &il, &op, &ol) == static_cast<size_t>(-1) || il != 0)
        return false;
    outLength -= ol;
    return true;
}

// The user-defined rows win over the system's code page in both tables. A decode counts only when
// iconv gives exactly two bytes, one UTF-16 unit.
Big5Tables BuildBig5Tables()
{
    Big5Tables tables;
    iconv_t decoder = iconv_open("UTF-16LE", "CP950");
    iconv_t encoder = iconv_open("CP950", "UTF-16LE");
    if (decoder == reinterpret_cast<iconv_t>(-1) || encoder == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error("code page not available: CP950");
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            char16_t c = big5_user_area::CharOf(static_cast<uint8_t>(lead), static_cast<uint8_t>(trail)).value_or(0);
            const uint8_t in[2] = {static_cast<uint8_t>(lead), static_cast<uint8_t>(trail)};
            uint8_t out[8];
            size_t outLength = sizeof out;
            if (c == 0 && ConvertOnce(decoder, in, 2, out, outLength) && outLength == 2)
                c = static_cast<char16_t>(out[0] | out[1] << 8);
            tables.decode[Big5Cell(static_cast<uint8_t>(lead), static_cast<uint8_t>(trail))] = c;
        }
    }
    // Starts at 80, leaving ASCII without a code; surrogates stay without one too, so
    // EncodeBig5Run writes "?" for them.
    for (uint32_t c = 0x80; c < 0x10000; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        if (const auto user = big5_user_area::CodeOf(static_cast<char16_t>(c))) {
            tables.encode[c] = *user;
            continue;
        }
        const uint8_t in[2] = {static_cast<uint8_t>(c & 0xFF), static_cast<uint8_t>(c >> 8)};
        uint8_t out[8];
        size_t outLength = sizeof out;
        if (ConvertOnce(encoder, in, 2, out, outLength) && outLength == 2)
            tables.encode[c] = static_cast<uint16_t>(out[0] << 8 | out[1]);
    }
    iconv_close(decoder);
    iconv_close(encoder);
    return tables;
}

const Big5Tables& Big5()
{
    static const Big5Tables tables = BuildBig5Tables();
    return tables;
}

QByteArray EncodeBig5Run(QStringView text)
{
    const Big5Tables& tables = Big5();
    QByteArray out;
    out.reserve(text.size() * 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80) {
            out += static_cast<char>(c);
            continue;
        }
        // The table has no code for a high surrogate, so a pair gives a single "?".
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i; // a character outside the BMP: Big5 holds none
        const uint16_t code = tables.encode[c];
        if (code == 0) {
            out += '?';
            continue;
        }
        out += static_cast<char>(code >> 8);
        out += static_cast<char>(code & 0xFF);
    }
    return out;
}

} // namespace

QByteArray ToGB(const QString& text, const QList<KeptCode>& kept)
{
    return EncodeKeeping(text, kept, [](QStringView run) { return Encode(GbEncoder(), run); });
}

QString FromGB(const QByteArray& bytes, QList<KeptCode>* kept)
{
    QString text = DecodeGb(bytes);
    // Without a list the whole decode is the answer. With one, a whole decode that encodes back to
    // the same bytes needs no kept codes; only otherwise is the input decoded again one character
    // at a time.
    if (!kept || ToGB(text) == bytes)
        return text;
    return FromGbByCharacter(bytes, kept);
}

QByteArray ToBig5(const QString& text, const QList<KeptCode>& kept)
{
    return EncodeKeeping(text, kept, EncodeBig5Run);
}

QList<qsizetype> UnheldByBig5(QStringView text)
{
    const Big5Tables& tables = Big5();
    QList<qsizetype> unheld;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80)
            continue;
        // A pair is listed once, at its high half, matching the single "?" EncodeBig5Run writes
        // for it.
        const bool pair = QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        if (pair || tables.encode[c] == 0)
            unheld.append(i);
        if (pair)
            ++i;
    }
    return unheld;
}

QList<qsizetype> UnheldByGB(QStringView text)
{
    QList<qsizetype> unheld;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            unheld.append(i);
    }
    return unheld;
}

QString FromBig5(const QByteArray& bytes, QList<KeptCode>* kept)
{
    const Big5Tables& tables = Big5();
    QString text;
    text.reserve(bytes.size());
    const auto* s = reinterpret_cast<const uint8_t*>(bytes.constData());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const uint8_t lead = s[i];
        if (lead < 0x80) {
            text += QChar(lead);
            ++i;
            continue;
        }
        char16_t c = 0;
        // A lead outside 81–FE, a missing trail, a trail outside 40–FE or an empty cell all give
        // U+FFFD for the one byte, keeping that byte, and the scan goes on at the next one.
        if (lead >= 0x81 && lead <= 0xFE && i + 1 < n && s[i + 1] >= 0x40 && s[i + 1] <= 0xFE)
            c = tables.decode[Big5Cell(lead, s[i + 1])];
        if (c == 0) {
            if (kept)
                kept->append({text.size(), 1, bytes.mid(i, 1)});
            text += QChar(kReplacement);
            ++i;
            continue;
        }
        // When two codes decode to one character, only the one the encode table holds goes back
        // unkept; the other is kept with both its bytes.
        if (kept && tables.encode[c] != (lead << 8 | s[i + 1]))
            kept->append({text.size(), 1, bytes.mid(i, 2)});
        text += QChar(c);
        i += 2;
    }
    return text;
}

namespace {

// Which two-byte GB codes the system's GB18030 defines (by lead and trail, as Big5Cell).
const std::vector<bool>& GbTwoByteDefined()
{
    // Built once by asking iconv for each code of the same 126 × 191 grid as Big5Cell; a code
    // counts when it decodes to one character other than U+FFFD. Trail 7F is never asked and stays
    // undefined.
    static const std::vector<bool> defined = [] {
        std::vector<bool> cells(126 * kTrails, false);
        for (int lead = 0x81; lead <= 0xFE; ++lead)
            for (int trail = 0x40; trail <= 0xFE; ++trail) {
                if (trail == 0x7F)
                    continue;
                const char code[2] = {static_cast<char>(lead), static_cast<char>(trail)};
                const QString c = Decode(GbDecoder(), QByteArray(code, 2));
                cells[Big5Cell(static_cast<uint8_t>(lead), static_cast<uint8_t>(trail))] =
                    c.size() == 1 && c[0] != QChar(kReplacement);
            }
        return cells;
    }();
    return defined;
}

bool GbFourByteDefined(const uint8_t* s)
{
    // The caller has four bytes at s; the third must be 81–FE and the fourth 30–39 before iconv is
    // asked, and the code may decode to a BMP character or a surrogate pair.
    if (s[2] < 0x81 || s[2] > 0xFE || s[3] < 0x30 || s[3] > 0x39)
        return false;
    const QString c = Decode(GbDecoder(), QByteArray(reinterpret_cast<const char*>(s), 4));
    const bool pair = c.size() == 2 && c[0].isHighSurrogate() && c[1].isLowSurrogate();
    return (c.size() == 1 && c[0] != QChar(kReplacement)) || pair;
}

} // namespace

qsizetype FirstUndefinedGbByte(QByteArrayView bytes, qsizetype* whole)
{
    const auto* s = reinterpret_cast<const uint8_t*>(bytes.data());
    const qsizetype n = bytes.size();
    const std::vector<bool>& twoByte = GbTwoByteDefined();
    qsizetype i = 0;
    while (i < n) {
        // A lead at the end, or a four-byte code the end cuts: the next part's.
        if (whole && s[i] >= 0x81 && s[i] != 0xFF &&
            (i + 1 >= n || (s[i + 1] >= 0x30 && s[i + 1] <= 0x39 && i + 3 >= n)))
            break;
        const qsizetype length = GbSequenceLength(s, i, n);
        bool defined = false;
        // Length 1 means a byte that starts nothing longer: up to 80 it is a character, while FF
        // or a lead with no complete code after it is not, e.g. 41 81 gives 1 without whole.
        if (length == 1)
            defined = s[i] <= 0x80; // 80 is the euro sign of code page 936
        else if (length == 2)
            defined = s[i + 1] >= 0x40 && s[i + 1] <= 0xFE && twoByte[Big5Cell(s[i], s[i + 1])];
        else
            defined = GbFourByteDefined(s + i);
        if (!defined)
            return i;
        i += length;
    }
    // *whole is written only when no undefined byte was found; with 41 81 and whole, the result is
    // -1 and *whole is 1.
    if (whole)
        *whole = i;
    return -1;
}

qsizetype FirstUndefinedBig5Byte(QByteArrayView bytes, qsizetype* whole)
{
    const Big5Tables& tables = Big5();
    const auto* s = reinterpret_cast<const uint8_t*>(bytes.data());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        if (s[i] < 0x80) {
            ++i;
            continue;
        }
        if (whole && i + 1 >= n && s[i] >= 0x81 && s[i] <= 0xFE)
            break; // the next part's
        // The same tests FromBig5 makes, so the offset is where FromBig5 would first write U+FFFD.
        if (s[i] < 0x81 || s[i] > 0xFE || i + 1 >= n || s[i + 1] < 0x40 || s[i + 1] > 0xFE ||
            tables.decode[Big5Cell(s[i], s[i + 1])] == 0)
            return i;
        i += 2;
    }
    if (whole)
        *whole = i;
    return -1;
}
