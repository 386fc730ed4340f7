// Text conversion on UTF-16: the plain longest match, the script conversion, the vocabulary
// matchers and the string modes.
//
// A script conversion writes the text as a row of pieces, from left to right. At a position:
// 1. A proper noun (the guard matcher) is written as its table gives it.
// 2. Otherwise the longest match is taken (ScriptMatch::longestAt) in the text up to the next
//    proper noun, whose start no other piece may cover: a vocabulary term (the segment matcher,
//    keyed by the source script's side) against the code table's phrases and characters, the
//    term on a tie; a Traditional term already present (the inner matcher) only when it is
//    longer than both. A code phrase that starts before a term and ends inside it is no match:
//    the term wins its place, and the units before it convert as they would alone. Where the
//    unit at the position or the one after it is of the other script and no term of two or more
//    units matches as typed, terms are looked up also in the text brought to the source script
//    (terms typed in mixed scripts).
// 3. A term that a match starting inside it runs past may give way to the code table's
//    phrases, whose context picks the one-to-many characters (putDivision); a code phrase that
//    a match starting inside it runs past gives way to the fewest pieces where beginning with
//    it takes more (putPhraseDivision).
// 4. The piece is written (putPiece): a term as its table gives it, a code phrase by code and
//    then, toward Traditional, with the Traditional terms already present in the phrase.
//
// Most units never reach these steps: blocks of the text are decided ahead from a table of
// what each unit is to all matchers at once (ScriptUnits, DecidedBlock), where a unit can only
// be its own one-unit piece or begins a two-unit piece that nothing longer can take.
//
// tests/tezc/ReferenceConversion.cpp states the same rules plainly, by dictionary look-ups;
// the library's tests and a fuzz target compare the two conversions output for output.
#include "Convert.h"

#include "DecidedBlock.h"
#include "ScriptPiece.h"
#include "ScriptUnits.h"
#include "Writer.h"

#include <algorithm>
#include <cstring>

namespace tezc {

namespace {

// ---- the plain longest match ----

// Replaces the longest key at each position by its value; other units are copied.
void replaceLongest(const TrieView& trie, std::u16string_view in, Writer& w) {
    const char16_t* s = in.data();
    const size_t n = in.size();
    size_t i = 0;
    while (i < n) {
        const char16_t c = s[i];
        // Units that start no longer key are written from one word: the unit itself or its
        // one-unit replacement.
        const uint32_t f = trie.infoOf(c);
        if (!(f & (TrieView::kInfoChildren | TrieView::kInfoLongValue))) {
            w.put(static_cast<char16_t>(f));
            ++i;
            continue;
        }
        const uint32_t e = trie.first(c);
        if (e == 0) {
            w.put(c);
            ++i;
            continue;
        }
        if (!(e & kEntryChildren)) {
            putValue(w, trie, e & kIdMask);
            ++i;
            continue;
        }
        uint32_t hit = 0;
        const size_t len = trie.longest(s + i, n - i, hit);
        if (len == 0) {
            w.put(c);
            ++i;
        } else {
            putValue(w, trie, hit);
            i += len;
        }
    }
}

std::u16string codeConvert(const TrieView& code, std::u16string_view in) {
    std::u16string out;
    convertText(&code, in, out);
    return out;
}

}  // namespace

// ---- the script conversion ----

namespace {

// The matchers of a script conversion over one input: the longest match at a position, how far
// matches reach, and how a span is divided. The matching sees the text only up to the end of the
// stretch set by stretchFrom: the next proper noun's start, which no other piece may cover.
class ScriptMatch {
public:
    ScriptMatch(const TrieView& code, const TrieView* segment, const TrieView* inner, const TrieView* guard,
                const TrieView* normal, std::u16string_view in, const DecidedUnits& units, bool termsWinTies)
        : code_(code), segment_(segment), inner_(inner), guard_(guard), normal_(segment ? normal : nullptr),
          s_(in.data()), n_(in.size()), end_(in.size()), units_(units), termsWinTies_(termsWinTies) {
        // One bitmap of the units where any matcher may start: elsewhere units are copied.
        for (size_t k = 0; k < 1024; ++k) {
            uint64_t bits = code.startBits()[k];
            if (segment) bits |= segment->startBits()[k];
            if (inner) bits |= inner->startBits()[k];
            starts_[k] = bits;
        }
    }
    bool anyStart(char16_t c) const { return (starts_[c >> 6] >> (c & 63)) & 1; }

    // Lets the matching at i (where no proper noun starts) see the text up to the next one.
    void stretchFrom(size_t i) {
        if (!guard_) return;
        // No proper noun starts after the position the last search began from and before the
        // one it found: the search is not made again inside that stretch.
        if (i < searchedFrom_ || i >= end_) {
            size_t q = i + 1;
            uint32_t hit = 0;
            while (q < n_ && !(guard_->mayStart(s_[q]) && guard_->longest(s_ + q, n_ - q, hit) > 0)) ++q;
            searchedFrom_ = i;
            end_ = q;
        }
    }

    // The piece at p by the longest match, where the code table's phrases cut into no term
    // (phraseAt): the longest term or phrase wins; on equal length a term beats a phrase; a
    // Traditional term already present wins only when it is longer.
    Piece longestAt(size_t p) const {
        const char16_t c = s_[p];
        if (p + 1 < end_) prefetchSecond(c, s_[p + 1]);
        uint32_t vHit = 0, tHit = 0;
        const size_t vLen = segmentLongest(p, vHit);
        const Piece phrase = phraseAt(p);
        const size_t cLen = phrase.from ? phrase.len : 0;
        const size_t tLen = innerLongest(p, tHit);
        if (tLen > 0 && tLen > vLen && tLen > cLen) return {inner_, tHit, uint32_t(tLen)};
        if (vLen > 0 && vLen >= cLen) return {segment_, vHit, uint32_t(vLen)};
        return phrase;
    }

    // The code table's longest phrase or character at p that cuts into no term (straddlesAt);
    // the unit copied where none matches. A term wins its place over a phrase that starts
    // before it and ends inside it: the units before the term convert as they would alone.
    Piece phraseAt(size_t p) const {
        uint32_t hit = 0;
        const uint32_t root = codeRoot(s_[p]);
        size_t len = code_.longestFrom(root, s_ + p, end_ - p, hit, true);
        for (size_t room; len > 1 && (room = straddlesAt(p, len)) < len;) len = code_.longestFrom(root, s_ + p, room, hit);
        return len ? Piece{&code_, hit, uint32_t(len)} : Piece{};
    }

    // Where the longest term (as typed, typed in mixed scripts, or already present) that starts
    // at p ends, where it may have two or more units; p otherwise.
    size_t longTermEndAt(size_t p) const {
        if (!(units_.info[s_[p]] & kUnitLongTerm) && !mixedAt(p)) return p;
        uint32_t hit = 0;
        return p + std::max(segmentLongest(p, hit), innerLongest(p, hit));
    }
    // The first unit after p where a term starts that runs past a phrase of len units at p
    // (counted from p); len when none does. A phrase that holds a whole term stands.
    size_t straddlesAt(size_t p, size_t len) const {
        if (!segment_ && !inner_) return len;
        for (size_t q = p + 1; q < p + len; ++q)
            if (longTermEndAt(q) > p + len) return q - p;
        return len;
    }

    // The longest piece of any matcher at p (1 when none matches); byTerm is set when a
    // vocabulary term reaches further than the code table's phrases there.
    size_t reachAt(size_t p, bool& byTerm) const {
        const char16_t c = s_[p];
        if (p + 1 >= end_) return 1;
        // Only a key of two or more units can reach past the piece at p - 1; most pairs begin
        // none, which a bitmap of each matcher tells without walking it.
        const char16_t d = s_[p + 1];
        if (!units_.mayReach(c, d)) return 1;
        prefetchSecond(c, d);
        uint32_t h;
        const size_t terms = std::max(segmentLongest(p, h), innerLongest(p, h));
        const size_t phrases = phraseAt(p).len;
        if (terms > std::max<size_t>(phrases, 1)) byTerm = true;
        return std::max<size_t>({1, terms, phrases});
    }

    // The code table's piece at p: its longest phrase or character there, else the unit copied.
    Piece codeAt(size_t p) const {
        uint32_t hit = 0;
        const size_t len = code_.longestFrom(codeRoot(s_[p]), s_ + p, end_ - p, hit);
        return len ? Piece{&code_, hit, uint32_t(len)} : Piece{};
    }

    // The longest span divide() divides.
    static constexpr size_t kSpan = 32;

    // Where the span of a piece of len units at i ends, grown while a match that starts inside
    // it reaches further (up to a little more than kSpan units); termReaches is set where a
    // term reaches further than every phrase at its place.
    size_t spanEnd(size_t i, size_t len, bool& termReaches) const {
        size_t end = i + len;
        for (size_t p = i + 1; p < end && end - i <= kSpan; ++p) end = std::max(end, p + reachAt(p, termReaches));
        return end;
    }

    // Divides [i, end) (at most kSpan units) into the fewest pieces; among equally few, the one
    // that leaves more of the span to the code table's phrases (their context picks the
    // characters), or with termsWinTies the one that leaves more to the terms; among those,
    // the one that matches longest from the front. Returns the piece count; frontFewest tells
    // whether a division that begins with a piece of frontLen units takes no more pieces.
    size_t divide(size_t i, size_t end, Piece* pieces, size_t frontLen, bool& frontFewest) const {
        const size_t len = end - i;
        // The pieces at each place, one per length that ends inside the span.
        Piece found[kSpan * (kSpan + 1) / 2];
        size_t first[kSpan + 1];
        first[0] = 0;
        for (size_t p = 0; p < len; ++p) first[p + 1] = first[p] + piecesAt(i + p, end, found + first[p]);
        struct Cost {
            int32_t pieces, termUnits;
            bool operator<(const Cost& o) const {
                return pieces != o.pieces ? pieces < o.pieces : termUnits < o.termUnits;
            }
        };
        Cost best[kSpan + 1];
        const Piece* choice[kSpan];
        best[len] = {0, 0};
        for (size_t p = len; p-- > 0;) {
            choice[p] = nullptr;
            for (size_t k = first[p]; k < first[p + 1]; ++k) {
                const Piece& c = found[k];
                const bool term = c.from == segment_ || (c.from && c.from == inner_);
                const int32_t units = term ? int32_t(c.len) : 0;
                const Cost cost{best[p + c.len].pieces + 1, best[p + c.len].termUnits + (termsWinTies_ ? -units : units)};
                if (!choice[p] || cost < best[p] || (!(best[p] < cost) && c.len > choice[p]->len)) {
                    best[p] = cost;
                    choice[p] = &c;
                }
            }
        }
        frontFewest = frontLen <= len && best[frontLen].pieces + 1 <= best[0].pieces;
        size_t count = 0;
        for (size_t p = 0; p < len; p += pieces[count - 1].len) pieces[count++] = *choice[p];
        return count;
    }

private:
    // Every piece that starts at p and ends by end, one per length (the longest-match order
    // decides among matchers of equal length), a copied unit included: at most end - p.
    size_t piecesAt(size_t p, size_t end, Piece* out) const {
        size_t count = 0;
        auto offer = [&](const TrieView* from, uint32_t hit, uint32_t len, int rank) {
            for (size_t k = 0; k < count; ++k)
                if (out[k].len == len) {
                    if (rank < rankOf(out[k].from)) out[k] = {from, hit, len};
                    return;
                }
            out[count++] = {from, hit, len};
        };
        uint32_t lens[kSpan], ids[kSpan];
        offer(nullptr, 0, 1, 3);
        const size_t rest = end - p;
        if (segment_) {
            size_t m = segment_->matchLengths(s_ + p, rest, lens, ids, kSpan);
            for (size_t k = 0; k < m; ++k) offer(segment_, ids[k], lens[k], 0);
            char16_t norm[kSpan];
            if (mixedLookupAt(p) && normalise(p, rest, norm)) {
                m = segment_->matchLengths(norm, rest, lens, ids, kSpan);
                for (size_t k = 0; k < m; ++k) offer(segment_, ids[k], lens[k], 0);
            }
        }
        // A phrase that cuts into a term is no piece.
        size_t m = code_.matchLengths(s_ + p, rest, lens, ids, kSpan);
        for (size_t k = 0; k < m; ++k)
            if (lens[k] == 1 || straddlesAt(p, lens[k]) == lens[k]) offer(&code_, ids[k], lens[k], 1);
        if (inner_) {
            m = inner_->matchLengths(s_ + p, rest, lens, ids, kSpan);
            // A present Traditional term is taken only where nothing else is as long.
            for (size_t k = 0; k < m; ++k) offer(inner_, ids[k], lens[k], 2);
        }
        return count;
    }

    // Starts the second-unit look-ups of every matcher at once (see TrieView::prefetchSecond).
    void prefetchSecond(char16_t c, char16_t d) const {
        code_.prefetchSecondFrom(codeRoot(c), d);
        if (segment_ && segment_->mayStart(c)) segment_->prefetchSecondFrom(units_.segmentRoot(c), d);
        if (inner_ && inner_->mayStart(c)) inner_->prefetchSecondFrom(units_.innerRoot(c), d);
    }

    uint32_t codeRoot(char16_t c) const { return units_.codeRoot(c); }

    int rankOf(const TrieView* from) const {
        return !from ? 3 : from == segment_ ? 0 : from == &code_ ? 1 : from == inner_ ? 2 : 3;
    }

    // The longest term at p, as typed, or in the text brought to the source script where a term
    // typed in mixed scripts is looked up (see mixedLookupAt): then the longer one (as typed
    // wins a tie).
    size_t segmentLongest(size_t p, uint32_t& hit) const {
        if (!segment_) return 0;
        size_t len = segment_->mayStart(s_[p]) ? segment_->longestFrom(units_.segmentRoot(s_[p]), s_ + p, end_ - p, hit) : 0;
        if (len >= 2 || !mixedAt(p)) return len;
        // The units a term could cover, brought to the source script.
        const size_t reach = std::min<size_t>(end_ - p, segment_->maxKeyLen());
        char16_t local[64];
        char16_t* norm = reach <= 64 ? local : (longNorm_.resize(reach), longNorm_.data());
        normalise(p, reach, norm);
        uint32_t h = 0;
        const size_t nLen = segment_->mayStart(norm[0]) ? segment_->longestFrom(units_.segmentRoot(norm[0]), norm, reach, h) : 0;
        if (nLen > len) {
            len = nLen;
            hit = h;
        }
        return len;
    }

    // The longest Traditional term already present at p.
    size_t innerLongest(size_t p, uint32_t& hit) const {
        const char16_t c = s_[p];
        return inner_ && inner_->mayStart(c) ? inner_->longestFrom(units_.innerRoot(c), s_ + p, end_ - p, hit) : 0;
    }

    // Whether terms typed in mixed scripts are looked up at p: where the unit there or the one
    // after it is of the other script (a unit the normal table changes and the code table does
    // not) and the text as typed has no term of two or more units there.
    bool mixedLookupAt(size_t p) const {
        if (!mixedAt(p)) return false;
        uint32_t hit = 0;
        return !segment_->mayStart(s_[p]) ||
               segment_->longestFrom(units_.segmentRoot(s_[p]), s_ + p, end_ - p, hit) < 2;
    }
    bool mixedAt(size_t p) const {
        if (!normal_) return false;
        return (units_.info[s_[p]] & kUnitChanges) || (p + 1 < end_ && (units_.info[s_[p + 1]] & kUnitChanges));
    }

    // The rest units from p brought to the source script into out; whether any changed.
    bool normalise(size_t p, size_t rest, char16_t* out) const {
        if (!normal_) return false;
        bool changed = false;
        for (size_t k = 0; k < rest; ++k) {
            const char16_t c = s_[p + k];
            out[k] = normalisedUnitChanges(code_, *normal_, c) ? normal_->unitOf(c) : c;
            changed |= out[k] != s_[p + k];
        }
        return changed;
    }

    const TrieView& code_;
    const TrieView* segment_;
    const TrieView* inner_;
    const TrieView* guard_;
    const TrieView* normal_;  // null without terms: only terms are looked up in mixed scripts
    const char16_t* s_;
    size_t n_;
    // The end of the stretch the matching sees, and where the search for it began.
    size_t end_;
    size_t searchedFrom_ = ~size_t(0);
    mutable std::u16string longNorm_;
    const DecidedUnits& units_;
    bool termsWinTies_;
    uint64_t starts_[1024];
};

// What a script conversion reads while it goes through the text.
struct ScriptRun {
    const TrieView& code;
    const TrieView* segment;
    const TrieView* inner;
    const TrieView* guard;
    const TrieView* normal;
    const char16_t* s;
    size_t n;
    const DecidedUnits& decided;
    ScriptMatch& match;
    bool codeOnly;  // no matcher but the code table
};

// The steps of the conversion at position i, in the order they are tried. Each one that
// writes advances i past what it wrote.

// Units decided ahead (one-unit pieces and pairs of a block, or the last unit by its table
// word), where only such a piece can start and nothing protects or normalises them.
[[gnu::always_inline]] inline bool putDecidedUnits(const ScriptRun& r, DecidedBlock& block, size_t& i, Writer& w) {
    if (i + 1 < r.n) {
        const size_t stop = block.write(i, w);
        if (stop == i) return false;
        i = stop;
        return true;
    }
    // The last unit (in no block): a NUL unit after it changes nothing.
    const uint32_t e = static_cast<uint32_t>(r.decided.info[r.s[i]]);
    if (e & kUnitSlow) return false;
    w.put(static_cast<char16_t>(e));
    ++i;
    return true;
}

bool putPhraseDivision(const ScriptRun& r, const Piece& phrase, size_t& i, Writer& w);

// With the code table alone: its longest phrase or character at i (or what takes its place),
// else the unit.
[[gnu::always_inline]] inline void putCodePiece(const ScriptRun& r, size_t& i, Writer& w) {
    uint32_t hit = 0;
    const size_t len = r.code.longestFrom(r.decided.codeRoot(r.s[i]), r.s + i, r.n - i, hit, true);
    if (len == 0) {
        w.put(r.s[i]);
        ++i;
    } else if (len == 1 || !putPhraseDivision(r, Piece{&r.code, hit, uint32_t(len)}, i, w)) {
        putValue(w, r.code, hit);
        i += len;
    }
}

// Units where no matcher may start a match are copied in one run. False where a match may
// start at i (a mixed-script term may start at a unit no matcher starts with).
[[gnu::always_inline]] inline bool copyUnmatchedRun(const ScriptRun& r, size_t& i, Writer& w) {
    const char16_t* s = r.s;
    const auto plain = [&](char16_t c) { return !r.match.anyStart(c) && !(r.guard && r.guard->mayStart(c)); };
    if (!plain(s[i])) return false;
    size_t j = i + 1;
    while (j < r.n && plain(s[j])) ++j;
    if (r.segment && r.normal) {
        for (size_t k = i; k < j; ++k)
            if (normalisedUnitChanges(r.code, *r.normal, s[k])) {
                j = k;
                break;
            }
        if (j == i) return false;
    }
    w.put(s + i, j - i);
    i = j;
    return true;
}

// A proper noun at i is written as its table gives it, whatever else matches there.
[[gnu::always_inline]] inline bool putProtectedTerm(const ScriptRun& r, size_t& i, Writer& w) {
    if (!r.guard) return false;
    uint32_t hit = 0;
    const size_t len = r.guard->mayStart(r.s[i]) ? r.guard->longest(r.s + i, r.n - i, hit) : 0;
    if (len == 0) return false;
    putValue(w, *r.guard, hit);
    i += len;
    return true;
}

// A term of two or more units at i that a match starting inside it runs past: the span they
// cover together (growing while matches inside it reach further, up to ScriptMatch::kSpan
// units) may be written otherwise. Returns whether it wrote it (and advanced i); otherwise
// the term stands.
// - Where only code phrases run past the term and the code table has a phrase at i as long as
//   the term, the term stands.
// - Otherwise the span is divided into the fewest pieces (ScriptMatch::divide), unless only
//   code phrases run past the term, it has three or more units, a division that begins with it
//   takes no more pieces, and the fewest pieces do not begin with a term (a two-unit term the
//   code table lacks is often a chance pair inside its phrases).
[[gnu::always_inline]] inline bool putDivision(const ScriptRun& r, const Piece& term, size_t& i, Writer& w) {
    const ScriptMatch& match = r.match;
    bool termReaches = false;
    const size_t end = match.spanEnd(i, term.len, termReaches);
    if (end == i + term.len || end - i > ScriptMatch::kSpan) return false;
    if (!termReaches) {
        const Piece phrase = match.codeAt(i);
        if (phrase.len >= term.len) return false;
    }
    Piece pieces[ScriptMatch::kSpan];
    bool frontFewest = false;
    const size_t count = match.divide(i, end, pieces, term.len, frontFewest);
    const bool frontTerm = pieces[0].from == r.segment || (r.inner && pieces[0].from == r.inner);
    if (!termReaches && frontFewest && !frontTerm && term.len >= 3) return false;
    for (size_t k = 0; k < count; ++k) {
        putPiece(w, pieces[k], r.s + i, r.code, r.inner, r.decided);
        i += pieces[k].len;
    }
    return true;
}

// A code phrase of two or more units at i that a match starting inside it runs past: where
// every division of the span they cover together (as putDivision grows it) that begins with
// the phrase takes more pieces than the fewest, the span is written divided into the fewest
// pieces (ScriptMatch::divide; among equally few, the longest match from the front). Returns
// whether it wrote it (and advanced i); otherwise the phrase stands, as the longest match.
bool putPhraseDivision(const ScriptRun& r, const Piece& phrase, size_t& i, Writer& w) {
    const ScriptMatch& match = r.match;
    bool termReaches = false;
    const size_t end = match.spanEnd(i, phrase.len, termReaches);
    // Fewer pieces than beginning with the phrase take a match that runs at least two units past
    // it: the span then reaches as far.
    if (end < i + phrase.len + 2 || end - i > ScriptMatch::kSpan) return false;
    Piece pieces[ScriptMatch::kSpan];
    bool frontFewest = false;
    const size_t count = match.divide(i, end, pieces, phrase.len, frontFewest);
    if (frontFewest) return false;
    for (size_t k = 0; k < count; ++k) {
        putPiece(w, pieces[k], r.s + i, r.code, r.inner, r.decided);
        i += pieces[k].len;
    }
    return true;
}

// The longest match at i (or what takes its place) is written. The matching sees the text up
// to the next proper noun.
[[gnu::always_inline]] inline void putLongestMatch(const ScriptRun& r, size_t& i, Writer& w) {
    r.match.stretchFrom(i);
    const Piece piece = r.match.longestAt(i);
    if (piece.len > 1) {
        if (piece.from == &r.code ? putPhraseDivision(r, piece, i, w) : putDivision(r, piece, i, w)) return;
    }
    putPiece(w, piece, r.s + i, r.code, r.inner, r.decided);
    i += piece.len;
}

}  // namespace

TEZC_ALSO_FOR_NEWER_X86
void convertScript(const TrieView& code, const TrieView* segment, const TrieView* inner,
                   const TrieView* guard, std::u16string_view in, std::u16string& out,
                   const TrieView* normal, const ScriptUnits* units, bool termsWinTies) {
    if (!segment && !inner && !guard && !units) {
        convertText(&code, in, out);
        return;
    }
    ScriptUnits local;
    if (!units) {
        fillScriptUnits(local, code, segment, inner, guard, normal);
        units = &local;
    }
    Writer w(out, in.size() + in.size() / 8);
    const DecidedUnits decided(*units, code, segment, inner);
    ScriptMatch match(code, segment, inner, guard, normal, in, decided, termsWinTies);
    const bool codeOnly = !segment && !inner && !guard;
    const ScriptRun r{code, segment, inner, guard, normal, in.data(), in.size(), decided, match, codeOnly};
    // Code tables' pieces keep their keys' lengths but for a few: there the decided units
    // are written ahead (terms change the length far more often).
    DecidedBlock block(in.data(), in.size(), decided, codeOnly);
    for (size_t i = 0; i < r.n;) {
        if (putDecidedUnits(r, block, i, w)) continue;
        if (codeOnly) {
            putCodePiece(r, i, w);
            continue;
        }
        if (copyUnmatchedRun(r, i, w) || putProtectedTerm(r, i, w)) continue;
        putLongestMatch(r, i, w);
    }
    w.finish();
}

TEZC_ALSO_FOR_NEWER_X86
void convertText(const TrieView* trie, std::u16string_view in, std::u16string& out) {
    if (!trie) {
        out.assign(in);
        return;
    }
    Writer w(out, in.size() + in.size() / 8);
    replaceLongest(*trie, in, w);
    w.finish();
}

bool overlayFor(Stmt& st, Overlay kind, const TrieView*& out) {
    out = nullptr;
    auto& reg = Registry::instance();
    CachedOverlay& cache = st.overlays[static_cast<size_t>(kind)];
    const bool needsS2T = kind == Overlay::TradTowardTrad || kind == Overlay::TradTowardSimp;
    const bool needsT2S = kind == Overlay::SimpTowardTrad || kind == Overlay::SimpTowardSimp;
    if (needsS2T && !st.env->s2t.valid()) return false;
    if (needsT2S && !st.env->t2s.valid()) return false;
    if (cache.generation == reg.generation()) {
        if (cache.view.valid()) out = &cache.view;
        return true;
    }
    const bool vocabKind = kind != Overlay::S2TProtect && kind != Overlay::T2SProtect;
    const bool towardTrad = kind == Overlay::S2TVocab || kind == Overlay::S2TProtect ||
                            kind == Overlay::TradTowardTrad || kind == Overlay::SimpTowardTrad;
    const int32_t otherWayOnly = towardTrad ? kItemT2SOnly : kItemS2TOnly;
    TrieBuilder b;
    for (int32_t h : st.list) {
        auto pct = reg.get<Pct>(h, Kind::Pct);
        if (!pct || !(pct->status & 1)) continue;
        const bool proper = (pct->status & 2) != 0;
        if (!proper && !vocabKind) continue;
        for (const VocabItem& it : pct->items) {
            if (!(it.status & kItemInUse) || it.trad.empty() || it.simp.empty()) continue;
            if (!proper && (it.status & otherWayOnly)) continue;
            switch (kind) {
            case Overlay::S2TVocab:
            case Overlay::S2TProtect: b.add(it.simp, it.trad); break;
            case Overlay::T2SVocab:
            case Overlay::T2SProtect: b.add(it.trad, it.simp); break;
            case Overlay::TradTowardTrad:
                if (proper) b.add(it.trad, it.trad);
                else b.add(codeConvert(st.env->s2t, it.simp), it.trad);
                break;
            case Overlay::TradTowardSimp:
                b.add(it.trad, proper ? it.trad : codeConvert(st.env->s2t, it.simp));
                break;
            case Overlay::SimpTowardTrad:
                b.add(it.simp, proper ? it.simp : codeConvert(st.env->t2s, it.trad));
                break;
            case Overlay::SimpTowardSimp:
                if (proper) b.add(it.simp, it.simp);
                else b.add(codeConvert(st.env->t2s, it.trad), it.simp);
                break;
            case Overlay::Count: break;
            }
        }
    }
    cache.generation = reg.generation();
    cache.storage.clear();
    cache.view = TrieView();
    if (b.size() != 0) {
        cache.storage = b.buildWords();
        cache.view.attach(cache.storage.data(), cache.storage.size() * sizeof(uint64_t));
        out = &cache.view;
    }
    return true;
}

namespace {
// The statement's combined unit table for one direction, rebuilt when a table changed. Code
// conversion without any term uses it as well: the block decisions then take most units.
const ScriptUnits* unitsFor(Stmt& st, size_t slot, const TrieView& code, const TrieView* segment,
                            const TrieView* inner, const TrieView* guard, const TrieView* normal) {
    ScriptUnits& units = st.scriptUnits[slot];
    const std::array<const void*, 5> key{code.data(), segment ? segment->data() : nullptr,
                                         inner ? inner->data() : nullptr, guard ? guard->data() : nullptr,
                                         normal ? normal->data() : nullptr};
    const uint64_t generation = Registry::instance().generation();
    if (units.generation != generation || units.key != key) {
        fillScriptUnits(units, code, segment, inner, guard, normal);
        units.generation = generation;
    }
    return &units;
}
}  // namespace

TextOp textOpForMode(int32_t mode, int32_t flag, Family family) {
    const bool on = flag != 0;
    const bool ownUsage = family == Family::Dbcs ? on : !on;
    switch (mode) {
    case 0: return {Script::Simplified, Script::Traditional, on ? TextOp::Full : TextOp::None};
    case 1: return {Script::Traditional, Script::Simplified, on ? TextOp::Full : TextOp::None};
    case 2: return {Script::Traditional, Script::Traditional, ownUsage ? TextOp::TowardTrad : TextOp::TowardSimp};
    case 3: return {Script::Simplified, Script::Simplified, ownUsage ? TextOp::TowardSimp : TextOp::TowardTrad};
    default: return {};
    }
}

int32_t runTextOp(Stmt& st, const TextOp& op, std::u16string_view in, std::u16string& out) {
    const TrieView* vocab = nullptr;
    if (op.from != op.to) {
        // Phrases and terms divide the text. A term converts to its other-script term; a
        // phrase converts by code, and toward Traditional the terms inside the converted
        // phrase apply to it. Proper nouns of in-use locked tables are kept as they are.
        const bool toTrad = op.to == Script::Traditional;
        const TrieView& code = toTrad ? st.env->s2t : st.env->t2s;
        if (!code.valid()) return TEZ_ERR_NOTABLE;
        const TrieView* guard = nullptr;
        const TrieView* segment = nullptr;
        const TrieView* inner = nullptr;
        if (!overlayFor(st, toTrad ? Overlay::S2TProtect : Overlay::T2SProtect, guard)) return TEZ_ERR_NOTABLE;
        if (op.vocab == TextOp::Full) {
            if (!overlayFor(st, toTrad ? Overlay::S2TVocab : Overlay::T2SVocab, segment)) return TEZ_ERR_NOTABLE;
            if (toTrad && !overlayFor(st, Overlay::TradTowardTrad, inner)) return TEZ_ERR_NOTABLE;
        }
        // Terms are looked up also in the text brought to their script by the other table.
        const TrieView* normal = toTrad ? &st.env->t2s : &st.env->s2t;
        if (!normal->valid()) normal = nullptr;
        const ScriptUnits* units = unitsFor(st, toTrad ? 0 : 1, code, segment, inner, guard, normal);
        // Toward Simplified a term wins a division that ties with the code table's phrases: few
        // of those are words, most pick a character where it has several Simplified forms.
        convertScript(code, segment, inner, guard, in, out, normal, units, !toTrad);
        return TEZ_OK;
    }
    if (op.vocab == TextOp::None) {
        out.assign(in);
        return TEZ_OK;
    }
    // Same script: "Full" means toward the other script's usage.
    const bool trad = op.from == Script::Traditional;
    TextOp::Vocab dir = op.vocab;
    if (dir == TextOp::Full) dir = trad ? TextOp::TowardSimp : TextOp::TowardTrad;
    Overlay kind = trad ? (dir == TextOp::TowardTrad ? Overlay::TradTowardTrad : Overlay::TradTowardSimp)
                        : (dir == TextOp::TowardTrad ? Overlay::SimpTowardTrad : Overlay::SimpTowardSimp);
    if (!overlayFor(st, kind, vocab)) return TEZ_ERR_NOTABLE;
    convertText(vocab, in, out);
    return TEZ_OK;
}

}  // namespace tezc
