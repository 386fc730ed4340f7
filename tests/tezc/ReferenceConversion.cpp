#include "ReferenceConversion.h"

#include <algorithm>
#include <optional>

namespace reference {

namespace {

// Replaces the longest key at each position by its replacement; other units stay.
Text replaceLongest(const Dictionary& dictionary, TextView text) {
    Text out;
    for (size_t pos = 0; pos < text.size();) {
        const Text* value = nullptr;
        const size_t len = dictionary.longest(text.substr(pos), &value);
        if (len == 0) {
            out += text[pos++];
        } else {
            out += *value;
            pos += len;
        }
    }
    return out;
}

// ---- conversion toward the other script ----
//
// The text becomes a row of pieces chosen from left to right: proper nouns first
// (convertAroundProperNouns); between them the longest match, of the code table's phrases
// those that cut into no term (Stretch::longestPiece), where a term or a phrase may give way
// to a new division of the span it shares with matches that run past it (Stretch::divisionOf,
// Stretch::phraseDivisionOf); each piece written as Stretch::write says.

// The longest span of units a term may be divided in: a longer one keeps its term.
constexpr size_t kLongestDividedSpan = 32;

// What converts a text toward the other script.
struct ScriptMatchers {
    const Dictionary& code;        // phrases and characters of the source script
    const Dictionary& otherWay;    // the opposite direction's table
    const Dictionary* terms;       // vocabulary terms keyed by their source-script side
    const Dictionary* present;     // toward Traditional: terms already in Traditional form, keyed
                                   // by the code conversion of their Simplified side
    const Dictionary& protect;     // proper nouns
    bool termsWinTies;             // toward Simplified: of divisions into equally few pieces, the
                                   // one with more units in terms (the code phrases there are few
                                   // and mostly pick a character, not words)
};

enum class From { Copy, Term, Present, Phrase };

// A piece of the text: len units written as value (a copied unit has none).
struct Piece {
    From from = From::Copy;
    size_t len = 1;
    const Text* value = nullptr;
    bool isTerm() const { return from == From::Term || from == From::Present; }
};

// The text between two proper nouns, converted as if nothing stood around it.
class Stretch {
public:
    Stretch(const ScriptMatchers& m, TextView text) : m_(m), text_(text), mixed_(text) {
        // A term typed in mixed scripts is found in the text with every unit of the other
        // script brought to the source script: a unit that the opposite table changes into
        // one other unit, and that the code table does not change (which makes it a unit of
        // the source script already, such as a variant that stays itself).
        for (char16_t& c : mixed_)
            if (m_.code.unitOf(c) == c) c = m_.otherWay.unitOf(c);
    }

    void convert(Text& out) {
        for (size_t p = 0; p < text_.size();) {
            const Piece piece = longestPiece(p);
            const std::vector<Piece> pieces = piece.len < 2         ? std::vector<Piece>{}
                                              : piece.isTerm()      ? divisionOf(p, piece)
                                                                    : phraseDivisionOf(p, piece);
            for (const Piece& each : pieces.empty() ? std::vector<Piece>{piece} : pieces) {
                write(each, p, out);
                p += each.len;
            }
        }
    }

private:
    TextView at(size_t p) const { return text_.substr(p); }

    // Whether a term typed in mixed scripts is looked up at p: where the unit there or the
    // one after it is of the other script.
    bool mixedAt(size_t p) const {
        return mixed_[p] != text_[p] || (p + 1 < text_.size() && mixed_[p + 1] != text_[p + 1]);
    }
    // Whether the terms are looked up at p in the text brought to the source script too: where
    // it is mixed and the text as typed has no term of two or more units there.
    bool looksUpMixed(size_t p) const { return m_.terms && mixedAt(p) && m_.terms->longest(at(p)) < 2; }

    // The longest term at p, as typed or (see looksUpMixed) in the text brought to the source
    // script; as typed wins a tie.
    Piece termAt(size_t p) const {
        Piece best{From::Term, 0};
        if (!m_.terms) return best;
        best.len = m_.terms->longest(at(p), &best.value);
        const Text* value = nullptr;
        if (!looksUpMixed(p)) return best;
        if (const size_t len = m_.terms->longest(TextView(mixed_).substr(p), &value); len > best.len)
            best = {From::Term, len, value};
        return best;
    }
    Piece presentAt(size_t p) const {
        Piece best{From::Present, 0};
        if (m_.present) best.len = m_.present->longest(at(p), &best.value);
        return best;
    }
    Piece phraseAt(size_t p) const {
        Piece best{From::Phrase, 0};
        best.len = m_.code.longest(at(p), &best.value);
        return best;
    }

    // Whether a phrase of len units at p cuts into a term: whether the longest term (as typed,
    // typed in mixed scripts, or already present) at a unit after p inside the phrase runs past
    // its end. A term wins its place over a phrase that starts before it and ends inside it
    // (the units before the term convert as they would alone); a phrase that holds a whole
    // term stands.
    bool cutsIntoTerm(size_t p, size_t len) const {
        for (size_t q = p + 1; q < p + len; ++q)
            if (q + std::max(termAt(q).len, presentAt(q).len) > p + len) return true;
        return false;
    }
    // The code table's longest phrase at p that cuts into no term.
    Piece phraseBefore(size_t p) const {
        Piece best{From::Phrase, 0};
        for (const size_t len : m_.code.lengths(at(p)))
            if (!cutsIntoTerm(p, len)) best = {From::Phrase, len, m_.code.find(at(p).substr(0, len))};
        return best;
    }

    // The longest match at p, of the code table's phrases those that cut into no term: a term
    // already present only when it is longer than the others; then a term when it is at least
    // as long as the code table's phrase; then the phrase; else the unit is copied.
    Piece longestPiece(size_t p) const {
        const Piece term = termAt(p), present = presentAt(p), phrase = phraseBefore(p);
        if (present.len > term.len && present.len > phrase.len) return present;
        if (term.len > 0 && term.len >= phrase.len) return term;
        if (phrase.len > 0) return phrase;
        return Piece{};
    }

    // How far the longest match at p reaches (at least its unit); byTerm is set when a term
    // reaches further there than every phrase (and further than the unit).
    size_t reachOf(size_t p, bool& byTerm) const {
        const size_t terms = std::max(termAt(p).len, presentAt(p).len);
        const size_t phrases = phraseBefore(p).len;
        if (terms > std::max<size_t>(phrases, 1)) byTerm = true;
        return std::max<size_t>({1, terms, phrases});
    }

    // A term of two or more units at p: the pieces to write instead of it, or none when it
    // stands. Where a match that starts inside the term reaches past it, the span they
    // cover together (growing while matches inside reach further) may be divided anew:
    // - where a term reaches past it: always, into the fewest pieces;
    // - where only code phrases do, and the code table has a phrase at p at least as long
    //   as the term: never (the term stands);
    // - otherwise into the fewest pieces, unless the term has three or more units, a division
    //   that begins with it takes no more pieces, and the fewest pieces do not begin with a
    //   term.
    // A span longer than kLongestDividedSpan is never divided.
    std::vector<Piece> divisionOf(size_t p, const Piece& term) const {
        bool byTerm = false;
        const size_t end = spanEnd(p, term.len, byTerm);
        if (end == p + term.len || end - p > kLongestDividedSpan) return {};
        if (!byTerm && phraseAt(p).len >= term.len) return {};
        bool frontFewest = false;
        std::vector<Piece> pieces = fewestPieces(p, end, term.len, frontFewest);
        if (byTerm || !frontFewest || pieces.front().isTerm() || term.len < 3) return pieces;
        return {};
    }

    // A code phrase of two or more units at p: the pieces to write instead of it, or none when
    // it stands. Where a match that starts inside it reaches past it, the span they cover
    // together is divided into the fewest pieces where every division that begins with the
    // phrase takes more; a span longer than kLongestDividedSpan is never divided.
    std::vector<Piece> phraseDivisionOf(size_t p, const Piece& phrase) const {
        bool byTerm = false;
        const size_t end = spanEnd(p, phrase.len, byTerm);
        if (end == p + phrase.len || end - p > kLongestDividedSpan) return {};
        bool frontFewest = false;
        std::vector<Piece> pieces = fewestPieces(p, end, phrase.len, frontFewest);
        return frontFewest ? std::vector<Piece>{} : pieces;
    }

    // Where the span of a piece of len units at p ends: grown while a match that starts inside
    // it reaches further; byTerm as reachOf sets it.
    size_t spanEnd(size_t p, size_t len, bool& byTerm) const {
        size_t end = p + len;
        for (size_t q = p + 1; q < end && end - p <= kLongestDividedSpan; ++q) end = std::max(end, q + reachOf(q, byTerm));
        return end;
    }

    // Every piece that starts at q and ends by end, one per length: of equal lengths a term
    // (as typed before one in the text brought to the source script, see looksUpMixed), then a
    // phrase (one that cuts into no term), then a term already present, then the copied unit.
    std::vector<Piece> piecesAt(size_t q, size_t end) const {
        std::vector<Piece> pieces;
        auto offer = [&](From from, const Dictionary* d, TextView text) {
            if (!d) return;
            for (size_t len : d->lengths(text.substr(0, end - q)))
                if (std::none_of(pieces.begin(), pieces.end(), [&](const Piece& x) { return x.len == len; }))
                    pieces.push_back({from, len, d->find(text.substr(0, len))});
        };
        offer(From::Term, m_.terms, at(q));
        if (looksUpMixed(q)) offer(From::Term, m_.terms, TextView(mixed_).substr(q));
        for (size_t len : m_.code.lengths(at(q).substr(0, end - q)))
            if (!cutsIntoTerm(q, len) && std::none_of(pieces.begin(), pieces.end(), [&](const Piece& x) { return x.len == len; }))
                pieces.push_back({From::Phrase, len, m_.code.find(at(q).substr(0, len))});
        offer(From::Present, m_.present, at(q));
        if (std::none_of(pieces.begin(), pieces.end(), [](const Piece& x) { return x.len == 1; }))
            pieces.push_back(Piece{});
        return pieces;
    }

    // Divides [p, end) into the fewest pieces; of those, the division whose terms cover the
    // fewest units (code phrases, whose context picks the characters, cover the rest), or the
    // most with termsWinTies; of those, the one whose pieces are longest from the front.
    // frontFewest tells whether a division that begins with a piece of frontLen units takes no
    // more pieces.
    std::vector<Piece> fewestPieces(size_t p, size_t end, size_t frontLen, bool& frontFewest) const {
        struct Best {
            size_t pieces = 0, termUnits = 0;
            Piece first;
        };
        // best[k]: the best division of [p + k, end).
        std::vector<Best> best(end - p + 1);
        for (size_t k = end - p; k-- > 0;) {
            std::optional<Best> chosen;
            for (const Piece& piece : piecesAt(p + k, end)) {
                const Best& rest = best[k + piece.len];
                const Best option{rest.pieces + 1, rest.termUnits + (piece.isTerm() ? piece.len : 0), piece};
                const auto key = [&](const Best& b) {
                    return std::pair(b.pieces, m_.termsWinTies ? -ptrdiff_t(b.termUnits) : ptrdiff_t(b.termUnits));
                };
                if (!chosen || key(option) < key(*chosen) ||
                    (key(option) == key(*chosen) && piece.len > chosen->first.len))
                    chosen = option;
            }
            best[k] = *chosen;
        }
        frontFewest = best[frontLen].pieces + 1 <= best[0].pieces;
        std::vector<Piece> pieces;
        for (size_t k = 0; k < end - p; k += pieces.back().len) pieces.push_back(best[k].first);
        return pieces;
    }

    // A term as its table gives it; a phrase by code, and toward Traditional then with the
    // terms already present in the converted phrase replaced (a phrase of two or more units).
    void write(const Piece& piece, size_t p, Text& out) const {
        if (piece.from == From::Copy) out += text_[p];
        else if (piece.from == From::Phrase && m_.present && piece.len > 1) out += replaceLongest(*m_.present, *piece.value);
        else out += *piece.value;
    }

    const ScriptMatchers& m_;
    TextView text_;
    Text mixed_;
};

// Proper nouns are written as their table gives them (the longest at a position wins); the
// text between them is converted stretch by stretch.
Text convertAroundProperNouns(const ScriptMatchers& m, TextView text) {
    Text out;
    for (size_t pos = 0; pos < text.size();) {
        const Text* value = nullptr;
        if (const size_t len = m.protect.longest(text.substr(pos), &value)) {
            out += *value;
            pos += len;
            continue;
        }
        size_t stop = pos + 1;
        while (stop < text.size() && m.protect.longest(text.substr(stop)) == 0) ++stop;
        Stretch(m, text.substr(pos, stop - pos)).convert(out);
        pos = stop;
    }
    return out;
}

// ---- code pages ----

constexpr char16_t kReplacement = 0xFFFD;
// Four-byte GB18030 codes count linearly from 81 30 81 30; the planes beyond the BMP begin at
// 90 30 81 30.
constexpr uint32_t kGbFourByteBmpCodes = 39420;
constexpr uint32_t kGbSupplementaryStart = 189000;

size_t cellOf(uint8_t lead, uint8_t trail) { return size_t(lead - 0x81) * 191 + (trail - 0x40); }
bool isLead(uint8_t b) { return b >= 0x81 && b <= 0xFE; }
bool isDigit(uint8_t b) { return b >= 0x30 && b <= 0x39; }

void appendCodePoint(Text& out, uint32_t cp) {
    if (cp < 0x10000) {
        out += static_cast<char16_t>(cp);
    } else {
        out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
        out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    }
}

// The character whose bytes begin at b[i] (a byte of 0x80 or above): how many bytes it takes
// (0 when none begins there) and what it is.
size_t big5CharAt(const CodePages& pages, std::string_view b, size_t i, uint32_t& cp) {
    const auto lead = static_cast<uint8_t>(b[i]);
    if (!isLead(lead) || i + 1 >= b.size()) return 0;
    const auto trail = static_cast<uint8_t>(b[i + 1]);
    if (trail < 0x40 || trail > 0xFE) return 0;
    cp = pages.big5Decode[cellOf(lead, trail)];
    return cp ? 2 : 0;
}

size_t gbCharAt(const CodePages& pages, std::string_view b, size_t i, uint32_t& cp) {
    auto byte = [&](size_t k) { return i + k < b.size() ? static_cast<uint8_t>(b[i + k]) : uint8_t(0); };
    if (byte(0) == 0x80) {  // the euro sign's one-byte code of code page 936
        cp = 0x20AC;
        return 1;
    }
    if (!isLead(byte(0)) || i + 1 >= b.size()) return 0;
    if (byte(1) >= 0x40 && byte(1) <= 0xFE && byte(1) != 0x7F) {
        cp = pages.gbDecode[cellOf(byte(0), byte(1))];
        return cp ? 2 : 0;
    }
    if (i + 3 >= b.size() || !isDigit(byte(1)) || !isLead(byte(2)) || !isDigit(byte(3))) return 0;
    const uint32_t linear = (byte(0) - 0x81) * 12600 + (byte(1) - 0x30) * 1260 + (byte(2) - 0x81) * 10 + (byte(3) - 0x30);
    if (linear < kGbFourByteBmpCodes && pages.gbDecode[191 * 126 + linear] != 0) {
        cp = pages.gbDecode[191 * 126 + linear];
        return 4;
    }
    if (linear >= kGbSupplementaryStart && linear < kGbSupplementaryStart + 0x100000) {
        cp = 0x10000 + (linear - kGbSupplementaryStart);
        return 4;
    }
    return 0;
}

uint32_t gbFourByteCode(uint32_t cp) {
    const uint32_t linear = kGbSupplementaryStart + (cp - 0x10000);
    return (0x81 + linear / 12600) << 24 | (0x30 + linear / 1260 % 10) << 16 | (0x81 + linear / 10 % 126) << 8 |
           (0x30 + linear % 10);
}

}  // namespace

Converter::Converter(const Tables& tables, const Vocabulary& vocabulary) : tables_(tables) {
    buildDictionaries(vocabulary);
}

// Items of tables in use, in the list's order: an item in use with both terms, and not one
// that holds only for the other direction (proper nouns hold for both). Proper nouns protect
// their text in both directions and, inside one script, stand for themselves.
void Converter::buildDictionaries(const Vocabulary& vocabulary) {
    const Dictionary& toTrad = tables_.toTraditional;
    const Dictionary& toSimp = tables_.toSimplified;
    for (const VocabularyTable& table : vocabulary) {
        if (!(table.status & kTableInUse)) continue;
        const bool proper = table.status & kTableProperNouns;
        for (const Item& it : table.items) {
            if (!(it.status & kItemInUse) || it.trad.empty() || it.simp.empty()) continue;
            const bool towardTrad = proper || !(it.status & kItemOnlyTowardSimplified);
            const bool towardSimp = proper || !(it.status & kItemOnlyTowardTraditional);
            if (towardTrad) {
                termsToTraditional_.add(it.simp, it.trad);
                if (proper) protectedToTraditional_.add(it.simp, it.trad);
                traditionalTowardTraditional_.add(proper ? it.trad : replaceLongest(toTrad, it.simp), it.trad);
                simplifiedTowardTraditional_.add(it.simp, proper ? it.simp : replaceLongest(toSimp, it.trad));
            }
            if (towardSimp) {
                termsToSimplified_.add(it.trad, it.simp);
                if (proper) protectedToSimplified_.add(it.trad, it.simp);
                traditionalTowardSimplified_.add(it.trad, proper ? it.trad : replaceLongest(toTrad, it.simp));
                simplifiedTowardSimplified_.add(proper ? it.simp : replaceLongest(toSimp, it.trad), it.simp);
            }
        }
    }
}

Text Converter::convertScript(TextView text, Script to, bool withVocabulary) const {
    const bool toTrad = to == Script::Traditional;
    const ScriptMatchers m{
        toTrad ? tables_.toTraditional : tables_.toSimplified,
        toTrad ? tables_.toSimplified : tables_.toTraditional,
        !withVocabulary ? nullptr : toTrad ? &termsToTraditional_ : &termsToSimplified_,
        withVocabulary && toTrad ? &traditionalTowardTraditional_ : nullptr,
        toTrad ? protectedToTraditional_ : protectedToSimplified_,
        !toTrad};
    return convertAroundProperNouns(m, text);
}

Text Converter::convertUsage(TextView text, Script script, Usage usage) const {
    const bool towardTrad = usage == Usage::TowardTraditional;
    if (script == Script::Traditional)
        return replaceLongest(towardTrad ? traditionalTowardTraditional_ : traditionalTowardSimplified_, text);
    return replaceLongest(towardTrad ? simplifiedTowardTraditional_ : simplifiedTowardSimplified_, text);
}

// Mode 0: Simplified to Traditional, 1: Traditional to Simplified, with vocabulary when the
// flag is set; 2: inside Traditional text, 3: inside Simplified text, toward the text's own
// script's usage or the other's: for UTF-16 text a set flag means the other's, for 8-bit
// text its own.
Text Converter::convertMode(TextView text, int mode, int flag, Family family) const {
    const bool own = family == Family::EightBit ? flag != 0 : flag == 0;
    switch (mode) {
    case 0: return convertScript(text, Script::Traditional, flag != 0);
    case 1: return convertScript(text, Script::Simplified, flag != 0);
    case 2: return convertUsage(text, Script::Traditional, own ? Usage::TowardTraditional : Usage::TowardSimplified);
    default: return convertUsage(text, Script::Simplified, own ? Usage::TowardSimplified : Usage::TowardTraditional);
    }
}

namespace {
Script sourceOf(int mode) { return mode == 1 || mode == 2 ? Script::Traditional : Script::Simplified; }
Script targetOf(int mode) { return mode == 0 || mode == 2 ? Script::Traditional : Script::Simplified; }
}  // namespace

Text Converter::uu(TextView text, int mode, int flag) const { return convertMode(text, mode, flag, Family::Utf16); }

std::string Converter::ud(TextView text, int mode, int flag) const {
    return encode(tables_.pages, targetOf(mode), mode <= 1 ? convertMode(text, mode, flag, Family::Utf16) : Text(text));
}

Text Converter::du(std::string_view bytes, int mode, int flag) const {
    const Text text = decode(tables_.pages, sourceOf(mode), bytes);
    return mode <= 1 ? convertMode(text, mode, flag, Family::Utf16) : text;
}

std::string Converter::dd(std::string_view bytes, int mode, int flag) const {
    const Text text = decode(tables_.pages, sourceOf(mode), bytes);
    return encode(tables_.pages, targetOf(mode), convertMode(text, mode, flag, Family::EightBit));
}

// ASCII bytes stand for themselves; a byte that begins no character of the code page
// becomes U+FFFD and decoding goes on with the byte after it.
Text decode(const CodePages& pages, Script script, std::string_view bytes) {
    Text out;
    for (size_t i = 0; i < bytes.size();) {
        const auto b = static_cast<uint8_t>(bytes[i]);
        uint32_t cp = 0;
        const size_t len = b < 0x80                      ? 0
                           : script == Script::Traditional ? big5CharAt(pages, bytes, i, cp)
                                                           : gbCharAt(pages, bytes, i, cp);
        if (b < 0x80) {
            out += static_cast<char16_t>(b);
            ++i;
        } else if (len == 0) {
            out += kReplacement;
            ++i;
        } else {
            appendCodePoint(out, cp);
            i += len;
        }
    }
    return out;
}

// Characters by code point (a surrogate pair is one; a lone surrogate stays a unit of its
// own). ASCII as its byte; otherwise the code page's code, two or four bytes, high byte first.
std::string encode(const CodePages& pages, Script script, TextView text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t cp = text[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[++i] - 0xDC00);
        if (cp < 0x80) {
            out += static_cast<char>(cp);
            continue;
        }
        uint32_t code = 0;
        if (script == Script::Traditional) code = cp < 0x10000 ? pages.big5Encode[cp] : 0;
        else code = cp < 0x10000 ? pages.gbEncode[cp] : gbFourByteCode(cp);
        if (code == 0) {
            out += '?';
            continue;
        }
        if (code > 0xFFFF) {
            out += static_cast<char>(code >> 24);
            out += static_cast<char>(code >> 16);
        }
        out += static_cast<char>(code >> 8);
        out += static_cast<char>(code);
    }
    return out;
}

}  // namespace reference
