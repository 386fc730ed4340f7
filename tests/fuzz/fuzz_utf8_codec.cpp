// The library's UTF-8 codec on any bytes, beside a decoder that states its rules one character
// at a time: a well-formed character gives its units; any other byte gives U+FFFD and the
// next character starts at the byte after it. Decoding in two parts (the first not the last, the
// rest from where it stopped) gives the same units; well-formed text encodes back to itself;
// any UTF-16 encodes to UTF-8 that decodes to it with each lone surrogate as U+FFFD.
#include "tezc/src/CodePage.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void Require(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "fuzz_utf8_codec: %s\n", what);
        std::abort();
    }
}

// The length of the well-formed character at s[i], or 0.
size_t CharacterAt(std::string_view s, size_t i, uint32_t& code)
{
    const auto b = static_cast<uint8_t>(s[i]);
    size_t len = 0;
    uint32_t min = 0;
    if (b < 0x80) return code = b, 1;
    if (b >= 0xC2 && b <= 0xDF) len = 2, code = b & 0x1F, min = 0x80;
    else if (b >= 0xE0 && b <= 0xEF) len = 3, code = b & 0x0F, min = 0x800;
    else if (b >= 0xF0 && b <= 0xF4) len = 4, code = b & 0x07, min = 0x10000;
    else return 0;
    if (i + len > s.size()) return 0;
    for (size_t k = 1; k < len; ++k) {
        const auto t = static_cast<uint8_t>(s[i + k]);
        if ((t & 0xC0) != 0x80) return 0;
        code = code << 6 | (t & 0x3F);
    }
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return len;
}

std::u16string ReferenceDecode(std::string_view s)
{
    std::u16string out;
    for (size_t i = 0; i < s.size();) {
        uint32_t code = 0;
        const size_t len = CharacterAt(s, i, code);
        if (len == 0) {
            out += char16_t(0xFFFD);
            ++i;
        } else if (code >= 0x10000) {
            out += char16_t(0xD800 + ((code - 0x10000) >> 10));
            out += char16_t(0xDC00 + ((code - 0x10000) & 0x3FF));
            i += len;
        } else {
            out += char16_t(code);
            i += len;
        }
    }
    return out;
}

std::u16string Decoded(std::string_view bytes)
{
    std::u16string out;
    tezc::decodeUtf8(bytes, out);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks where the input is cut in two; the rest is the text.
    const size_t cut = data[0];
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::u16string whole = Decoded(bytes);
    Require(whole == ReferenceDecode(bytes), "decoded otherwise than character by character");

    const size_t at = std::min(cut, bytes.size());
    std::u16string parts;
    size_t used = 0;
    parts.resize(tezc::decodeUtf8Into(bytes.substr(0, at), parts, 0, false, used));
    Require(used <= at && at - used < 4, "the first part stopped before its last character");
    const size_t end = parts.size();
    parts.resize(tezc::decodeUtf8Into(bytes.substr(used), parts, end, true, used));
    Require(parts == whole, "decoded in two parts otherwise than at once");

    if (tezc::isValidUtf8(bytes)) {
        std::string back;
        tezc::encodeUtf8(whole, back);
        Require(back == bytes, "well-formed text encoded back otherwise");
    }

    // The bytes as UTF-16 units, lone surrogates and all.
    std::u16string units(bytes.size() / 2, u'\0');
    for (size_t k = 0; k < units.size(); ++k)
        units[k] = static_cast<char16_t>(static_cast<uint8_t>(bytes[2 * k]) | static_cast<uint8_t>(bytes[2 * k + 1]) << 8);
    std::string encoded;
    tezc::encodeUtf8(units, encoded);
    std::u16string expected = units;
    for (size_t k = 0; k < expected.size(); ++k) {
        const char16_t c = expected[k];
        if (c >= 0xD800 && c <= 0xDBFF && k + 1 < expected.size() && expected[k + 1] >= 0xDC00 && expected[k + 1] <= 0xDFFF)
            ++k;
        else if (c >= 0xD800 && c <= 0xDFFF)
            expected[k] = 0xFFFD;
    }
    Require(Decoded(encoded) == expected, "UTF-16 encoded to bytes that decode otherwise");
    return 0;
}
