#pragma once
// Big5 (code page 950 flavour), GB18030 and UTF-8 <-> UTF-16, driven by the code page
// sections of the conversion tables.
#include "TezCodes.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tezc {

constexpr size_t kDbcsLeads = 126;   // 0x81..0xFE
constexpr size_t kDbcsTrails = 191;  // 0x40..0xFE
constexpr size_t kDbcsCells = kDbcsLeads * kDbcsTrails;
constexpr size_t kGbFourByteBmp = 39420;  // four-byte codes 0x81308130..0x8439FE39

// How a character the target code page cannot hold is written.
enum class Unmappable { Question, HtmlReference };

// Counts the line ends (LF, CR LF, CR) of 8-bit text given part by part: a code page's bytes
// 0x0A and 0x0D are those characters and nothing else.
class LineEnds {
public:
    void feed(std::string_view bytes);
    uint64_t count() const { return count_ + (afterCr_ ? 1 : 0); }

private:
    uint64_t count_ = 0;
    bool afterCr_ = false;  // the last byte fed is a CR whose LF may follow
};

// The characters an encoder wrote as "?" because the code page has no code for them (a lone
// surrogate counts as one): how many, and the first kKept with their code point (a lone
// surrogate's unit) and where their "?" stands in the whole output, at, and, once the output
// is whole (findLines), their line.
struct LostChars {
    static constexpr size_t kKept = TEZ_LOST_CHARS_KEPT;
    struct Char {
        uint32_t codePoint = 0;
        uint64_t at = 0;
        uint32_t line = 0;
    };
    uint64_t count = 0;
    std::vector<Char> first;
    // The output's bytes before the part being encoded: where a "?" of the part stands.
    uint64_t base = 0;

    void note(uint32_t codePoint, size_t atInPart) {
        if (first.size() < kKept) first.push_back({codePoint, base + atInPart, 0});
        ++count;
    }
    void clear() {
        count = 0;
        first.clear();
        base = 0;
    }
    // Sets the kept characters' lines (1-based) from the output's bytes: feed(from, to, ends)
    // gives ends the bytes [from, to) of the output, in order; false when it could not read
    // them (the lines then stay 0).
    void findLines(const std::function<bool(uint64_t from, uint64_t to, LineEnds& ends)>& feed);
};

struct Big5Tables {
    const uint16_t* decode = nullptr;  // kDbcsCells
    const uint16_t* encode = nullptr;  // 65536
};
struct GbTables {
    const uint16_t* decode = nullptr;  // kDbcsCells + kGbFourByteBmp
    const uint32_t* encode = nullptr;  // 65536
};

// The decoders give out the decoded text (what it held before is overwritten).
void decodeBig5(const uint16_t* table, std::string_view in, std::u16string& out);
void decodeGb(const uint16_t* table, std::string_view in, std::u16string& out);
// Decoding a part of a longer text into a buffer that only grows: the units are written
// from out[at] on and the end of them is returned; out is lengthened when it is too short,
// never shortened, and what lies after the end is left as it was. Unless final, a
// character that the end of the part cuts off is left undecoded. used is set to the bytes
// decoded; decoding the rest after them gives the units of decoding the whole text at once.
size_t decodeBig5Into(const uint16_t* table, std::string_view in, std::u16string& out, size_t at, bool final,
                      size_t& used);
size_t decodeGbInto(const uint16_t* table, std::string_view in, std::u16string& out, size_t at, bool final,
                    size_t& used);
size_t decodeUtf8Into(std::string_view in, std::u16string& out, size_t at, bool final, size_t& used);
// GB18030 bytes of the text (what out held before is overwritten).
void encodeGb(const uint32_t* table, std::u16string_view in, std::string& out, Unmappable how);
// Encoding into a buffer that only grows, from out[0] on: returns the end of the bytes.
// With lost, each character written as "?" is noted there.
size_t encodeBig5Into(const uint16_t* table, std::u16string_view in, std::string& out, Unmappable how,
                      LostChars* lost = nullptr);
size_t encodeGbInto(const uint32_t* table, std::u16string_view in, std::string& out, Unmappable how,
                    LostChars* lost = nullptr);
// True when every character of the text has a one- or two-byte GB code.
bool fitsGbTwoByte(const uint32_t* table, std::u16string_view in);

// Decodes with the system's iconv from the named encoding, appending to out. A byte it
// cannot decode becomes U+FFFD, or fails the whole text when strict. False when iconv
// lacks the encoding.
bool decodeIconv(const char* encoding, std::string_view in, std::u16string& out, bool strict);

bool isValidUtf8(std::string_view in);
bool hasNonAscii(std::string_view in);
void decodeUtf8(std::string_view in, std::u16string& out);
void encodeUtf8(std::u16string_view in, std::string& out);
// UTF-8 of the text into out, which holds 3 bytes for each unit; returns the bytes written. A
// lone surrogate becomes U+FFFD.
size_t encodeUtf8Into(std::u16string_view in, char* out);

inline bool isHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
inline bool isLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

inline size_t dbcsIndex(uint8_t lead, uint8_t trail) {
    return size_t(lead - 0x81) * kDbcsTrails + size_t(trail - 0x40);
}

}  // namespace tezc
