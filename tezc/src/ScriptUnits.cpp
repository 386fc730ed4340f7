#include "ScriptUnits.h"

#include "ScriptPiece.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace tezc {

namespace {

// Output into a string, for pieces worked out ahead.
struct StringOut {
    std::u16string& s;
    void put(char16_t c) { s += c; }
    void put(const char16_t* p, size_t n) { s.append(p, n); }
};

// Fills units.pairPieces (see ScriptUnits) from the keys of two units of every matcher: the
// piece that longest match takes there where no longer key matches (ScriptMatch::longestAt:
// a term before a phrase, a phrase before a Traditional term already present), as putPiece
// writes it, when that is two units long. Needs the rest of units filled.
void fillPairPieces(ScriptUnits& units, const TrieView& code, const TrieView* segment, const TrieView* inner) {
    units.pairPieces.clear();
    units.pairTerms.clear();
    const TrieView::TwoUnitKeys none;
    const TrieView* const matchers[3] = {segment, &code, inner};
    const TrieView::TwoUnitKeys* keys[3];
    size_t count = 0;
    for (size_t m = 0; m < 3; ++m) {
        keys[m] = matchers[m] ? &matchers[m]->twoUnitKeys() : &none;
        for (const auto& [key, node] : *keys[m])
            if (key == 0) return;  // key 0 marks the empty slots
        count += keys[m]->size();
    }
    size_t slots = 16;
    int bits = 4;
    // At most a quarter full: most look-ups end at their first slot, also those of pairs that
    // are no key (as many as the others).
    while (slots < count * 4) { slots <<= 1; ++bits; }
    units.pairPieceShift = 64 - bits;
    units.pairPieces.assign(slots, 0);
    units.pairTerms.assign((slots + 63) / 64, 0);
    const DecidedUnits decided(units, code, segment, inner);
    std::u16string written;
    StringOut out{written};
    // In the order longest match asks the matchers: the first piece of a key stands.
    for (size_t m = 0; m < 3; ++m)
        for (const auto& [key, node] : *keys[m]) {
            size_t h = DecidedUnits::pairPieceSlot(key, units.pairPieceShift);
            while (units.pairPieces[h] != 0 && (units.pairPieces[h] >> 32) != key) h = (h + 1) & (slots - 1);
            if (units.pairPieces[h] != 0) continue;
            written.clear();
            const char16_t pair[2] = {static_cast<char16_t>(key >> 16), static_cast<char16_t>(key)};
            putPiece(out, Piece{matchers[m], node, 2}, pair, code, inner, decided);
            const uint32_t piece = written.size() == 2 ? uint32_t(written[1]) << 16 | written[0] : 0;
            units.pairPieces[h] = uint64_t(key) << 32 | piece;
            if (matchers[m] != &code) units.pairTerms[h >> 6] |= uint64_t(1) << (h & 63);
        }
}

// The matchers' bitmaps (TrieView::kPairWords words each, null: none) ORed together, and
// how many bits that has set.
PageWords unionOf(std::initializer_list<const uint64_t*> maps, size_t& count) {
    PageWords all(TrieView::kPairWords, 0);
    for (const uint64_t* bits : maps)
        if (bits)
            for (size_t k = 0; k < TrieView::kPairWords; ++k) all[k] |= bits[k];
    count = 0;
    for (uint64_t word : all) count += static_cast<size_t>(__builtin_popcountll(word));
    return all;
}

// ORs the matchers' bitmaps into out, halved while it keeps at least 64 bits per member (a
// small table's bitmap stays small, and few pairs pass it by chance); returns by how many
// bits an index of the full bitmap is shifted for it.
int foldBitmaps(std::initializer_list<const uint64_t*> maps, PageWords& out) {
    size_t count = 0;
    const PageWords all = unionOf(maps, count);
    constexpr size_t kBits = TrieView::kPairWords * 64;
    int shift = 0;
    while (shift < 8 && (kBits >> (shift + 1)) >= count * 64) ++shift;
    out.assign((kBits >> shift) / 64, 0);
    for (size_t k = 0; k < TrieView::kPairWords; ++k)
        for (uint64_t word = all[k]; word; word &= word - 1) {
            const size_t h = (k * 64 + static_cast<size_t>(__builtin_ctzll(word))) >> shift;
            out[h >> 6] |= uint64_t(1) << (h & 63);
        }
    return shift;
}

// The same for the bitmaps of triples, whose bits stay in their words: the words are
// halved while at least 16 bits per bit set remain; returns by how many bits a word's index
// in the full bitmap is shifted for it.
int foldWords(std::initializer_list<const uint64_t*> maps, PageWords& out) {
    size_t count = 0;
    const PageWords all = unionOf(maps, count);
    int shift = 0;
    while (shift < 8 && (TrieView::kPairWords >> (shift + 1)) * 64 >= count * 16) ++shift;
    out.assign(TrieView::kPairWords >> shift, 0);
    for (size_t k = 0; k < TrieView::kPairWords; ++k) out[k >> shift] |= all[k];
    return shift;
}

}  // namespace

void fillScriptUnits(ScriptUnits& units, const TrieView& code, const TrieView* segment, const TrieView* inner,
                     const TrieView* guard, const TrieView* normal) {
    units.key = {code.data(), segment ? segment->data() : nullptr, inner ? inner->data() : nullptr,
                 guard ? guard->data() : nullptr, normal ? normal->data() : nullptr};
    units.info.resize(65536);
    units.blockInfo.resize(65536);
    const bool normalises = normal && segment;
    for (size_t k = 0; k < 65536; ++k) {
        const auto c = static_cast<char16_t>(k);
        // The piece of one unit, in the order the matchers are asked for it.
        uint32_t single = c;
        bool longValue = false;
        for (const TrieView* t : {segment, &code, inner}) {
            if (!t) continue;
            const uint32_t f = t->infoOf(c);
            if (f & TrieView::kInfoValue) {
                single = f & 0xFFFF;
                longValue = (f & TrieView::kInfoLongValue) != 0;
                break;
            }
        }
        uint32_t info = single;
        for (const TrieView* t : {segment, &code, inner})
            if (t && (t->infoOf(c) & TrieView::kInfoChildren)) info |= kUnitMulti;
        const bool changes = normalises && normalisedUnitChanges(code, *normal, c);
        if (changes) info |= kUnitChanges;
        if (changes || longValue || (guard && guard->mayStart(c))) info |= kUnitSlow;
        // A code phrase that ends inside a term starting here gives way to it.
        for (const TrieView* t : {segment, inner})
            if (t && (t->infoOf(c) & TrieView::kInfoChildren)) info |= kUnitLongTerm;
        units.info[k] = info | uint64_t(code.first(c)) << 32;
        units.blockInfo[k] = info;
    }
    // The ASCII units that are not their own piece.
    units.asciiKeys.fill(0xFFFF);
    size_t asciiKeyCount = 0;
    for (char16_t c = 0; c < 0x80; ++c)
        if (static_cast<uint32_t>(units.info[c]) != c && asciiKeyCount++ < units.asciiKeys.size())
            units.asciiKeys[asciiKeyCount - 1] = c;
    units.asciiBlocks = asciiKeyCount <= units.asciiKeys.size();
    // The vocabulary matchers' root entries of the units they start with.
    std::vector<char16_t> starts;
    bool startsNul = false;
    for (size_t k = 0; k < 65536; ++k) {
        const auto c = static_cast<char16_t>(k);
        if ((segment && segment->mayStart(c)) || (inner && inner->mayStart(c))) {
            if (c == 0) startsNul = true;
            starts.push_back(c);
        }
    }
    units.vocabRoots.clear();
    if (!startsNul) {
        size_t slots = 16;
        int bits = 4;
        while (slots < starts.size() * 2) { slots <<= 1; ++bits; }
        units.vocabShift = 64 - bits;
        units.vocabRoots.assign(slots, 0);
        for (char16_t c : starts) {
            size_t h = DecidedUnits::vocabSlot(c, units.vocabShift);
            while (units.vocabRoots[h] != 0) h = (h + 1) & (slots - 1);
            const uint64_t seg = segment ? segment->first(c) : 0, inn = inner ? inner->first(c) : 0;
            units.vocabRoots[h] = uint64_t(c) << 48 | seg << 24 | inn;
        }
    }
    units.pairShift = foldBitmaps({segment ? segment->pairBits() : nullptr, code.pairBits(),
                                   inner ? inner->pairBits() : nullptr}, units.pairs);
    units.pairKeyShift = foldBitmaps({segment ? segment->pairKeyBits() : nullptr, code.pairKeyBits(),
                                      inner ? inner->pairKeyBits() : nullptr}, units.pairKeys);
    units.tripleShift = foldWords({segment ? segment->tripleBits() : nullptr, code.tripleBits(),
                                   inner ? inner->tripleBits() : nullptr}, units.triples);
    units.termPairShift = foldBitmaps({segment ? segment->pairBits() : nullptr, inner ? inner->pairBits() : nullptr},
                                      units.termPairs);
    fillPairPieces(units, code, segment, inner);
}

}  // namespace tezc
