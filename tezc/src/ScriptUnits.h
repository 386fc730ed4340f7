#pragma once
// What each UTF-16 unit is to all matchers of one script conversion at once (ScriptUnits,
// made once for a set of tables by fillScriptUnits), and the look-ups the conversion's fast
// path reads from it: most units of a text are written after one look-up, without a walk of
// any matcher.
#include "Objects.h"
#include "Trie.h"

#include <cstddef>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tezc {

// Bits of a ScriptUnits word above the one-unit piece's unit.
constexpr uint32_t kUnitMulti = 1u << 16;    // some matcher has a longer key starting here (bit 16: tested by shift)
constexpr uint32_t kUnitChanges = 1u << 17;  // the unit changes when terms are normalised
constexpr uint32_t kUnitSlow = 1u << 18;     // the unit needs the full matching
constexpr uint32_t kUnitLongTerm = 1u << 19; // a term of two or more units may start here

// Whether terms are looked up in another form of c: a unit of the other script (one the
// normal table changes) is brought to the terms' script, but not a unit the converting table
// itself changes, which already is of the text's script (a variant such as 覈 stays itself).
inline bool normalisedUnitChanges(const TrieView& code, const TrieView& normal, char16_t c) {
    return normal.unitChanges(c) && !code.unitChanges(c);
}

// What the one-look-up decisions read, made once per conversion.
struct DecidedUnits {
    DecidedUnits(const ScriptUnits& units, const TrieView& code, const TrieView* segment, const TrieView* inner)
        : code(code), info(units.info.data()), blockInfo(units.blockInfo.data()), pairBits(units.pairs.data()), hashShift(32 - TrieView::kPairBits + units.pairShift),
          pairKeyBits(units.pairKeys.data()), tripleBits(units.triples.data()),
          pairKeyShift(32 - TrieView::kPairBits + units.pairKeyShift),
          tripleShift(units.tripleShift), termPairBits(units.termPairs.data()),
          termPairShift(32 - TrieView::kPairBits + units.termPairShift), vocabRoots(units.vocabRoots.data()),
          vocabMask(units.vocabRoots.size() - 1), vocabShift(units.vocabShift), pairPieces(units.pairPieces.empty() ? kNoPairPieces : units.pairPieces.data()),
          pairTerms(units.pairTerms.data()), pairPieceMask(units.pairPieces.empty() ? 0 : units.pairPieces.size() - 1),
          pairPieceShift(units.pairPieces.empty() ? 63 : units.pairPieceShift), hasPairPieces(!units.pairPieces.empty()), segment(segment), inner(inner) {
#if defined(__SSE2__)
        asciiBlocks = units.asciiBlocks;
        for (size_t k = 0; k < 8; ++k) asciiKeys[k] = _mm_set1_epi16(static_cast<short>(units.asciiKeys[k]));
        asciiPlain = units.asciiBlocks && units.asciiKeys[0] == 0xFFFF;
#endif
    }
    // The root entry of c in the code table (first()).
    uint32_t codeRoot(char16_t c) const { return static_cast<uint32_t>(info[c] >> 32); }
    // The root entries of c in the vocabulary matchers, for a unit that one of them may start
    // with (without the small table, when a key starts with the NUL unit, the tries are asked).
    uint32_t segmentRoot(char16_t c) const {
        return vocabMask == size_t(-1) ? segment->first(c) : static_cast<uint32_t>(vocabEntry(c) >> 24) & 0xFFFFFF;
    }
    uint32_t innerRoot(char16_t c) const {
        return vocabMask == size_t(-1) ? inner->first(c) : static_cast<uint32_t>(vocabEntry(c)) & 0xFFFFFF;
    }
    // Whether some matcher has a key of two or more units starting with c, d, or terms
    // are looked up in another form of c or d: otherwise no piece at c is longer than c.
    bool mayReach(char16_t c, char16_t d) const {
        const uint32_t e = static_cast<uint32_t>(info[c]);
        const uint32_t h = ((uint32_t(c) << 16 | d) * TrieView::kPairMultiplier) >> hashShift;
        const uint32_t pair = static_cast<uint32_t>(pairBits[h >> 6] >> (h & 63)) & 1;
        return ((e | info[d]) & kUnitChanges) | ((e >> 16) & pair);
    }
    // False when surely no term of two or more units begins c, d.
    bool termPairMay(char16_t c, char16_t d) const {
        const uint32_t hp = ((uint32_t(c) << 16 | d) * TrieView::kPairMultiplier) >> termPairShift;
        return ((termPairBits[hp >> 6] >> (hp & 63)) & 1) != 0;
    }
    // False when surely no matcher has the key c, d.
    bool pairKeyMay(char16_t c, char16_t d) const {
        const uint32_t hp = ((uint32_t(c) << 16 | d) * TrieView::kPairMultiplier) >> pairKeyShift;
        return ((pairKeyBits[hp >> 6] >> (hp & 63)) & 1) != 0;
    }
    // False when surely no matcher has a key of three or more units that begins c, d, f (f:
    // any unit where the text ends after d).
    bool longerKeyMay(char16_t c, char16_t d, char16_t f) const {
        const uint64_t mix = TrieView::tripleMix(c, d, f), mask = TrieView::tripleMask(mix);
        return (tripleBits[TrieView::tripleWord(mix, tripleShift)] & mask) == mask;
    }
    // The slot of the key c, d in ScriptUnits::pairPieces (an empty one when no matcher has
    // that key; the key of two NUL units is none where the table was made).
    size_t pairSlot(char16_t c, char16_t d) const {
        const uint32_t key = uint32_t(c) << 16 | d;
        for (size_t h = pairPieceSlot(key, pairPieceShift) & pairPieceMask;; h = (h + 1) & pairPieceMask) {
            const uint64_t e = pairPieces[h];
            if ((e >> 32) == key || e == 0) return h;
        }
    }
    bool termPiece(size_t slot) const { return (pairTerms[slot >> 6] >> (slot & 63)) & 1; }
    void prefetchPairPiece(char16_t c, char16_t d) const {
        __builtin_prefetch(&pairPieces[pairPieceSlot(uint32_t(c) << 16 | d, pairPieceShift) & pairPieceMask]);
    }
    // An empty table that every look-up ends in, where ScriptUnits::pairPieces was not made.
    static constexpr uint64_t kNoPairPieces[1] = {0};
    // Starts the second-unit look-ups of every matcher that has a key beginning c, d (see
    // TrieView::prefetchSecond).
    void prefetchSecond(char16_t c, char16_t d) const {
        code.prefetchSecondFrom(codeRoot(c), d);
        if (segment && segment->mayStart(c)) segment->prefetchSecondFrom(segmentRoot(c), d);
        if (inner && inner->mayStart(c)) inner->prefetchSecondFrom(innerRoot(c), d);
    }
    const TrieView& code;
    const uint64_t* info;
    const uint32_t* blockInfo;
    const uint64_t* pairBits;
    int hashShift;
    const uint64_t* pairKeyBits;
    const uint64_t* tripleBits;
    int pairKeyShift, tripleShift;
    const uint64_t* termPairBits;
    int termPairShift;
    const uint64_t* vocabRoots;
    size_t vocabMask;
    int vocabShift;
    const uint64_t* pairPieces;
    const uint64_t* pairTerms;
    size_t pairPieceMask;
    int pairPieceShift;
    bool hasPairPieces;  // whether ScriptUnits::pairPieces was made
    const TrieView* segment;
    const TrieView* inner;
#if defined(__SSE2__)
    bool asciiBlocks = false;
    __m128i asciiKeys[8];
    // Every ASCII unit is its own piece: no matcher has a key that starts with one.
    bool asciiPlain = false;
#endif

    // Where the vocabulary table's probe for c begins.
    static size_t vocabSlot(char16_t c, int shift) { return static_cast<size_t>((c * 0x9E3779B97F4A7C15ULL) >> shift); }
    // Where the pair table's probe for a key of two units begins.
    static size_t pairPieceSlot(uint32_t key, int shift) {
        return static_cast<size_t>((key * 0x9E3779B97F4A7C15ULL) >> shift);
    }

private:
    uint64_t vocabEntry(char16_t c) const {
        for (size_t h = vocabSlot(c, vocabShift);; h = (h + 1) & vocabMask) {
            const uint64_t e = vocabRoots[h];
            if ((e >> 48) == c || e == 0) return e;
        }
    }
};

// Fills units for the matchers of a script conversion (any of them but code may be null).
void fillScriptUnits(ScriptUnits& units, const TrieView& code, const TrieView* segment, const TrieView* inner,
                     const TrieView* guard, const TrieView* normal);

}  // namespace tezc
