/*
 * Checks the library's string entries against the reference Converter. open creates the
 * environment, loads the ten tables and creates the statement; each later call depends on it.
 * loadList and addTable change the statement's vocabulary list, and both then re-read the list
 * into a new Converter, so the reference sees the same terms. Each entry runs the library and the
 * reference on one input, and compare fetches the library's result in both forms. It returns an
 * empty string on a match, or one message on the first difference.
 */
#include "ReferenceCheck.h"

#include "TezC.h"

#include <algorithm>
#include <cstdio>

namespace reference {

namespace {

// The array index is the table slot passed to _TezLoadCCT, so the order of the names matters.
const char* const kTableFiles[10] = {"big5-gb.cct", "gb-big5.cct", "TD-TU.CCT", "SD-SU.CCT", "TD-SU.CCT",
                                     "SD-TU.CCT",   "TU-SU.CCT",   "SU-TU.CCT", "TU-TD.CCT", "SU-SD.CCT"};

// A result of the library in both its forms.
struct Fetched {
    // When rc is not zero, text and bytes stay empty.
    int32_t rc = 0;
    Text text;
    std::string bytes;
};

// Lengths below zero are clamped to zero. The byte buffer gets one extra unit, which is not
// counted in the size passed, and pop_back then removes it: a length of 5 gives a 6-byte buffer, 5
// passed, and 5 bytes kept.
Fetched fetch(int32_t rc, int32_t result) {
    Fetched f;
    f.rc = rc;
    if (rc != 0) return f;
    f.text.assign(size_t(std::max(0, _TezGetUniLen(result))), u'\0');
    _TezGetUniStr(result, f.text.data(), int32_t(f.text.size()));
    f.bytes.assign(size_t(std::max(0, _TezGetDBLen(result))) + 1, '\0');
    _TezGetDBStr(result, f.bytes.data(), int32_t(f.bytes.size() - 1));
    f.bytes.pop_back();
    return f;
}

// Where two outputs first differ, with some units around it.
template <typename S>
size_t firstDifference(const S& a, const S& b) {
    // When one output is a prefix of the other, the result is the shorter one's size: "ab" against
    // "abc" gives 2.
    size_t k = 0;
    while (k < a.size() && k < b.size() && a[k] == b[k]) ++k;
    return k;
}

std::string around(TextView s, size_t at) {
    // The excerpt starts 12 units before the difference, or at 0 when the difference is nearer the
    // start, and shows up to 30 units; substr stops at the end.
    const size_t from = at > 12 ? at - 12 : 0;
    return "\"" + utf8(s.substr(from, 30)) + "\"";
}

std::string hexAround(std::string_view s, size_t at) {
    // The excerpt starts 8 bytes back and shows 24 bytes. Each "%02X " takes three characters plus
    // the terminator, hence buf[4].
    const size_t from = at > 8 ? at - 8 : 0;
    std::string out;
    char buf[4];
    for (unsigned char b : s.substr(from, 24)) {
        std::snprintf(buf, sizeof buf, "%02X ", b);
        out += buf;
    }
    return "[" + out + "]";
}

std::string label(const char* family, int mode, int flag) {
    return std::string(family) + " mode " + std::to_string(mode) + " flag " + std::to_string(flag);
}

std::string differs(const std::string& what, TextView input, TextView expected, TextView got) {
    if (expected == got) return {};
    const size_t k = firstDifference(expected, got);
    return what + ": output unit " + std::to_string(k) + " of " + std::to_string(expected.size()) + " differs; input near " +
           around(input, k) + ", expected " + around(expected, k) + ", got " + around(got, k);
}

std::string differs(const std::string& what, TextView input, std::string_view expected, std::string_view got) {
    if (expected == got) return {};
    const size_t k = firstDifference(expected, got);
    // k / 2 places the byte index near the matching input unit, taking two bytes per unit.
    return what + ": output byte " + std::to_string(k) + " of " + std::to_string(expected.size()) + " differs; input near " +
           around(input, k / 2) + ", expected " + hexAround(expected, k) + ", got " + hexAround(got, k);
}

std::string failed(const std::string& what, int32_t rc) { return what + ": the library returned " + std::to_string(rc); }

// Modes 1 and 2 read Traditional text and modes 0 and 2 write it; the same mapping is used by the
// reference conversion.
Script sourceOf(int mode) { return mode == 1 || mode == 2 ? Script::Traditional : Script::Simplified; }
Script targetOf(int mode) { return mode == 0 || mode == 2 ? Script::Traditional : Script::Simplified; }

// A term as the library gives it out: GB18030 bytes into a buffer that is grown until it fits.
template <typename Get>
void termsOf(Get get, std::string& trad, std::string& simp, int32_t& status) {
    // Sizes run 64, 256, 1024 and so on. A result is accepted only when both lengths written back
    // are below the buffer size, so a length equal to the size counts as not fitting.
    for (int32_t size = 64;; size *= 4) {
        std::string a(size_t(size), '\0'), b(size_t(size), '\0');
        int32_t aLen = size, bLen = size;
        get(a.data(), &aLen, b.data(), &bLen, &status);
        if (aLen < size && bLen < size) {
            trad = a.substr(0, size_t(aLen));
            simp = b.substr(0, size_t(bLen));
            return;
        }
    }
}

}  // namespace

bool Check::open(const std::string& dataFolder, std::string& error) {
    _TezCreateEnv(&env_);
    for (int i = 0; i < 10; ++i)
        if (_TezLoadCCT(env_, i, (dataFolder + "/" + kTableFiles[i]).c_str(), 0, 0) != 0) {
            error = std::string("the library cannot load ") + kTableFiles[i];
            return false;
        }
    // The statement starts with no vocabulary list.
    _TezCreateStmt(env_, &stmt_, 1000);
    // This builds converter_ for the empty list, so the check entries can run before any list is
    // loaded.
    readVocabulary();
    return true;
}

int32_t Check::loadList(const std::string& path) {
    // The path crosses to the library as GB18030. The library's result is returned after the
    // vocabulary is re-read, whether the load worked or not.
    const int32_t rc = _TezLoadLST(stmt_, encode(tables_.pages, Script::Simplified, utf16(path)).c_str());
    readVocabulary();
    return rc;
}

void Check::addTable(const std::string& path, const std::vector<Item>& items, int32_t status) {
    int32_t pct = 0;
    // Items are inserted at indexes 0, 1, 2 and so on, in the given order, with their terms as
    // GB18030; the table's status is set after all items.
    _TezNewPCT(stmt_, encode(tables_.pages, Script::Simplified, utf16(path)).c_str(), &pct);
    for (size_t i = 0; i < items.size(); ++i)
        _TezPCTInsertItem(pct, int32_t(i), encode(tables_.pages, Script::Simplified, items[i].trad).c_str(),
                          encode(tables_.pages, Script::Simplified, items[i].simp).c_str(), items[i].status);
    _TezSetPCTStatus(pct, status);
    readVocabulary();
}

// The reference vocabulary is rebuilt from scratch on every call, in the library's order of tables
// and items, and converter_ is replaced.
void Check::readVocabulary() {
    Vocabulary vocabulary;
    int32_t count = 0;
    _TezGetPCTNum(stmt_, &count);
    for (int32_t t = 0; t < count; ++t) {
        int32_t pct = 0, items = 0;
        VocabularyTable table;
        _TezGetPCT(stmt_, t, &pct);
        _TezGetPCTStatus(pct, &table.status);
        _TezPCTGetItemNum(pct, &items);
        for (int32_t i = 0; i < items; ++i) {
            std::string trad, simp;
            Item item;
            termsOf([&](char* a, int32_t* aLen, char* b, int32_t* bLen,
                        int32_t* status) { _TezPCTGetItem(pct, i, a, aLen, b, bLen, status); },
                    trad, simp, item.status);
            // Terms cross as GB18030.
            item.trad = decode(tables_.pages, Script::Simplified, trad);
            item.simp = decode(tables_.pages, Script::Simplified, simp);
            table.items.push_back(std::move(item));
        }
        vocabulary.push_back(std::move(table));
    }
    converter_ = std::make_unique<Converter>(tables_, vocabulary);
}

// The library's result against the expected one: first in the form the entry makes (text for
// a UTF-16 result, else bytes), then in the other form its fetch entries give.
std::string Check::compare(const std::string& what, TextView input, int32_t rc, int32_t result, bool utf16Result,
                           const Text& expectedText, const std::string& expectedBytes) const {
    const Fetched got = fetch(rc, result);
    // When the library call fails, the expected values are not looked at; the message carries the
    // return code.
    if (got.rc != 0) return failed(what, got.rc);
    if (utf16Result) {
        std::string d = differs(what, input, expectedText, got.text);
        // The other form is compared only when the first one matches, so at most one difference is
        // reported.
        return d.empty() ? differs(what + " fetched as GB18030", input, expectedBytes, got.bytes) : d;
    }
    std::string d = differs(what, input, expectedBytes, got.bytes);
    return d.empty() ? differs(what + " fetched as UTF-16", input, expectedText, got.text) : d;
}

std::string Check::uu(TextView text, int mode, int flag) const {
    int32_t result = 0;
    const int32_t rc = _TezConvertStringUU(stmt_, text.data(), int32_t(text.size()), mode, flag, &result);
    const Text expected = converter_->uu(text, mode, flag);
    return compare(label("UU", mode, flag), text, rc, result, true, expected,
                   encode(tables_.pages, Script::Simplified, expected));
}

std::string Check::ud(TextView text, int mode, int flag) const {
    int32_t result = 0;
    const int32_t rc = _TezConvertStringUD(stmt_, text.data(), int32_t(text.size()), mode, flag, &result);
    const std::string expected = converter_->ud(text, mode, flag);
    // The expected bytes are in the target script's code page; decoding them in that page gives
    // the expected text for the UTF-16 fetch.
    return compare(label("UD", mode, flag), text, rc, result, false, decode(tables_.pages, targetOf(mode), expected),
                   expected);
}

std::string Check::du(std::string_view bytes, int mode, int flag) const {
    int32_t result = 0;
    const int32_t rc = _TezConvertStringDU(stmt_, bytes.data(), int32_t(bytes.size()), mode, flag, &result);
    const Text expected = converter_->du(bytes, mode, flag);
    // The input is reported as text decoded from the source page, so messages show characters
    // rather than bytes.
    return compare(label("DU", mode, flag), decode(tables_.pages, sourceOf(mode), bytes), rc, result, true, expected,
                   encode(tables_.pages, Script::Simplified, expected));
}

std::string Check::dd(std::string_view bytes, int mode, int flag) const {
    int32_t result = 0;
    const int32_t rc = _TezConvertStringDD(stmt_, bytes.data(), int32_t(bytes.size()), mode, flag, &result);
    const std::string expected = converter_->dd(bytes, mode, flag);
    return compare(label("DD", mode, flag), decode(tables_.pages, sourceOf(mode), bytes), rc, result, false,
                   decode(tables_.pages, targetOf(mode), expected), expected);
}

std::string Check::all(TextView text) const {
    for (int mode = 0; mode < 4; ++mode) {
        // The 8-bit entries get the text encoded in the code page of the mode's source script.
        const std::string bytes = encode(tables_.pages, sourceOf(mode), text);
        for (int flag : {0, -1})
            for (const std::string& d : {uu(text, mode, flag), ud(text, mode, flag), du(bytes, mode, flag), dd(bytes, mode, flag)})
                if (!d.empty()) return d;
    }
    return {};
}

// A valid surrogate pair becomes one code point, and a lone surrogate becomes U+FFFD: for example,
// U+4E2D becomes E4 B8 AD.
std::string utf8(TextView text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        else if (c >= 0xD800 && c <= 0xDFFF)
            c = 0xFFFD;
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | c >> 6);
            out += char(0x80 | (c & 63));
        } else if (c < 0x10000) {
            out += char(0xE0 | c >> 12);
            out += char(0x80 | (c >> 6 & 63));
            out += char(0x80 | (c & 63));
        } else {
            out += char(0xF0 | c >> 18);
            out += char(0x80 | (c >> 12 & 63));
            out += char(0x80 | (c >> 6 & 63));
            out += char(0x80 | (c & 63));
        }
    }
    return out;
}

Text utf16(std::string_view text) {
    Text out;
    for (size_t i = 0; i < text.size();) {
        const auto b = static_cast<uint8_t>(text[i]);
        // The length comes from the lead byte alone: for example, C3 A9 gives 2 and the code point
        // 0xE9.
        const size_t len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        uint32_t c = len == 1 ? b : len == 2 ? b & 0x1F : len == 3 ? b & 0x0F : b & 0x07;
        // A sequence cut off at the end keeps the bits read so far, and i then moves past the end,
        // which ends the loop.
        for (size_t k = 1; k < len && i + k < text.size(); ++k) c = c << 6 | (static_cast<uint8_t>(text[i + k]) & 0x3F);
        i += len;
        if (c < 0x10000) {
            out += static_cast<char16_t>(c);
        } else {
            // Code points above the BMP are split into a pair: for example, U+20000 becomes D840
            // DC00.
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
    }
    return out;
}

}  // namespace reference
