#pragma once
// The fast path of a script conversion: blocks of 64 units decided from the combined unit table
// (ScriptUnits) without walking any matcher, where a unit is its own one-unit piece or begins a
// pair that is a piece of two units.
#include "ScriptUnits.h"
#include "WideX86.h"
#include "Writer.h"

#include <algorithm>
#include <bit>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(TEZC_WIDE_X86)
#include <immintrin.h>
#endif

namespace tezc {

#if defined(TEZC_WIDE_X86)
TEZC_WIDE_LOOPS_BEGIN
// DecidedBlock::fill's loop over ASCII units for units [k, count) of the block at s, where
// every ASCII unit is its own piece, 32 at a time: see there. Returns where it stopped.
TEZC_WIDE_TARGET inline size_t plainAsciiThirtyTwos(const char16_t* s, size_t k, size_t count, char16_t* units) {
    const __m512i high = _mm512_set1_epi16(static_cast<short>(0xFF80));
    for (; k + 32 <= count; k += 32) {
        const __m512i v = _mm512_loadu_si512(s + k), next = _mm512_loadu_si512(s + k + 1);
        if (_mm512_test_epi16_mask(_mm512_or_si512(v, next), high)) break;
        _mm512_storeu_si512(units + k, v);
    }
    return k;
}

// A block of 64 units at s where they and the one after are all ASCII, for a table where every
// ASCII unit is its own piece: written to units as they are, and 64 returned (all decided);
// otherwise 0.
TEZC_WIDE_TARGET inline size_t plainAsciiBlock(const char16_t* s, char16_t* units) {
    const __m512i high = _mm512_set1_epi16(static_cast<short>(0xFF80));
    const __m512i low = _mm512_loadu_si512(s), rest = _mm512_loadu_si512(s + 32);
    if (_mm512_test_epi16_mask(_mm512_or_si512(low, rest), high) | (s[64] & 0xFF80)) return 0;
    _mm512_storeu_si512(units, low);
    _mm512_storeu_si512(units + 32, rest);
    return 64;
}

// The decisions of DecidedBlock::fill's loop for units [k, count) of the block at s, sixteen
// at a time while sixteen are left: slow and firm get their bits and units their one-unit
// pieces. Returns where it stopped.
TEZC_WIDE_TARGET inline size_t decideSixteens(const char16_t* s, size_t k, size_t count, const DecidedUnits& du, uint64_t& slow,
                      uint64_t& firm, char16_t* units) {
    const __m512i multiplier = _mm512_set1_epi32(static_cast<int>(TrieView::kPairMultiplier));
    const __m128i hashShift = _mm_cvtsi32_si128(du.hashShift);
    const __m512i bitOfWord = _mm512_set1_epi32(31), one = _mm512_set1_epi32(1);
    const __m512i slowBit = _mm512_set1_epi32(kUnitSlow), changesBit = _mm512_set1_epi32(kUnitChanges);
    for (; k + 16 <= count; k += 16) {
        const __m512i c = _mm512_cvtepu16_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + k)));
        const __m512i d = _mm512_cvtepu16_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + k + 1)));
        const __m512i e = _mm512_i32gather_epi32(c, du.blockInfo, 4);
        // The next units' words are these moved down one lane, and the word of s[k + 16].
        const __m512i next =
            _mm512_alignr_epi32(_mm512_set1_epi32(static_cast<int>(du.blockInfo[s[k + 16]])), e, 1);
        const __m512i h = _mm512_srl_epi32(_mm512_mullo_epi32(_mm512_or_si512(_mm512_slli_epi32(c, 16), d), multiplier),
                                           hashShift);
        const __m512i word = _mm512_i32gather_epi32(_mm512_srli_epi32(h, 5), du.pairBits, 4);
        const __m512i pair = _mm512_srlv_epi32(word, _mm512_and_si512(h, bitOfWord));
        const __mmask16 hard = _mm512_test_epi32_mask(e, slowBit) | _mm512_test_epi32_mask(next, changesBit);
        const __mmask16 byPair = _mm512_test_epi32_mask(_mm512_and_si512(pair, _mm512_srli_epi32(e, 16)), one);
        slow |= uint64_t(hard | byPair) << k;
        firm |= uint64_t(hard) << k;
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(units + k), _mm512_cvtepi32_epi16(e));
    }
    return k;
}
TEZC_WIDE_LOOPS_END
#endif

// The units one look-up decides, 64 at a time: for a block of the text, which units need
// the full matching (a bit each) and what the others are written as, worked out without a
// branch per unit; a block serves every position inside it. The decided units can be written
// ahead in the output where they belong while the pieces before them keep their keys'
// lengths: a run of them is then taken as it stands, not copied.
class DecidedBlock {
public:
    // aheadInOutput: the decided units are written ahead in the output (pieces that change
    // the length are rare); otherwise they are copied there from the block's own buffer.
    DecidedBlock(const char16_t* s, size_t n, const DecidedUnits& du, bool aheadInOutput)
        : s_(s), n_(n), du_(du), wide_(wideX86()), ahead_(aheadInOutput) {}

    // Writes the decided units from i on (i + 1 < n) up to the next unit that is not, or to
    // the block's end; returns where it stopped.
    size_t write(size_t i, Writer& w) {
        // A block is decided again where the output has run past it (a piece before came
        // out longer than its key, over units written ahead).
        if (i < base_ || i >= base_ + count_ || (ahead_ && w.position() > outBase_ + (i - base_))) fill(i, w);
        const size_t off = i - base_;
        // Inside a pair written as one piece: only the full matching knows what starts here.
        if ((covered_ >> off) & 1) return i;
        const uint64_t rest = slow_ >> off;
        const size_t run = rest ? static_cast<size_t>(__builtin_ctzll(rest)) : count_ - off;
        if (!ahead_) {
            std::memcpy(w.room(kBlock), units_ + off, kBlock * sizeof(char16_t));
        } else if (w.position() != outBase_ + off) [[unlikely]] {
            // Behind the units written ahead (a piece before came out shorter than its key):
            // they are moved back to the write position.
            w.moveBack(outBase_ + off, run);
        }
        w.advance(run);
        return i + run;
    }

private:
    static constexpr size_t kBlock = 64;

    // Decides the block from unit from on and writes its decided units at the write
    // position, which stands for unit from.
    void fill(size_t from, Writer& w) {
        base_ = from;
        count_ = std::min(kBlock, n_ - 1 - from);
        char16_t* const units = ahead_ ? w.room(kBlock) : units_;
        outBase_ = w.position();
        const uint32_t* info = du_.blockInfo;
        // The pair bitmap read in 32-bit words: the vectorised loop gathers twice as many.
        // (Where the high half of a 64-bit word comes first in memory, the halves swap.)
        using HalfWord [[gnu::may_alias]] = uint32_t;
        const auto* pairBits = reinterpret_cast<const HalfWord*>(du_.pairBits);
        constexpr uint32_t halfSwap = std::endian::native == std::endian::little ? 0 : 1;
        const int hashShift = du_.hashShift;
        uint64_t slow = 0, firm = 0;
        size_t k = 0;
#if defined(__SSE2__)
        // Eight ASCII units that are their own pieces, followed by such a unit, are written
        // as they are. The first unit is looked up; each later one is the successor of the one
        // before, whose block compared it with the keys.
#if defined(TEZC_WIDE_X86)
        // A whole block of plain ASCII followed by such a unit, or a whole block decided
        // sixteen units at a time: two paths of fixed length, whose loops end where they
        // always do (in text that changes script every few units, loops that stop at the
        // change are often mispredicted, and each costs more than the look-ups it saves).
        const bool wholeBlock = wide_ && du_.asciiPlain && count_ == kBlock;
        if (wholeBlock) k = plainAsciiBlock(s_ + from, units);
        if (!wholeBlock)
#endif
        if (du_.asciiBlocks && count_ >= 8 && info[s_[from]] == s_[from]) {
            const __m128i high = _mm_set1_epi16(static_cast<short>(0xFF80));
            const __m128i* keys = du_.asciiKeys;
#if defined(TEZC_WIDE_X86)
            if (wide_ && du_.asciiPlain) k = plainAsciiThirtyTwos(s_ + from, k, count_, units);
#endif
            for (; k + 8 <= count_; k += 8) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s_ + from + k));
                const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s_ + from + k + 1));
                __m128i bad = _mm_and_si128(_mm_or_si128(v, next), high);
                for (size_t j = 0; j < 8; ++j) bad = _mm_or_si128(bad, _mm_cmpeq_epi16(next, keys[j]));
                if (_mm_movemask_epi8(_mm_cmpeq_epi16(bad, _mm_setzero_si128())) != 0xFFFF) break;
                _mm_storeu_si128(reinterpret_cast<__m128i*>(units + k), v);
            }
        }
#endif
#if defined(TEZC_WIDE_X86)
        if (wide_) k = decideSixteens(s_ + from, k, count_, du_, slow, firm, units);
#endif
        // Each unit's word is looked up once: a unit's decision reads the next one's too.
        uint32_t words[kBlock + 1];
        for (size_t j = k; j <= count_; ++j) words[j] = info[s_[from + j]];
        for (; k < count_; ++k) {
            const char16_t c = s_[from + k], d = s_[from + k + 1];
            const uint32_t e = words[k];
            const uint32_t h = ((uint32_t(c) << 16 | d) * TrieView::kPairMultiplier) >> hashShift;
            const uint32_t pair = (pairBits[(h >> 5) ^ halfSwap] >> (h & 31)) & 1;
            const uint32_t hard = ((e & kUnitSlow) | (words[k + 1] & kUnitChanges)) != 0;
            slow |= uint64_t(hard | ((e >> 16) & pair)) << k;
            firm |= uint64_t(hard) << k;
            units[k] = static_cast<char16_t>(e);
        }
        // Where only the pair bitmap stopped a unit and the unit after the pair begins no
        // longer key, the longest key there is the pair or none: a unit where the pair is
        // surely no key is decided as well, and where it may be one, the pair table decides
        // below. (The unit after the next is clamped to the text: where the text ends after
        // the pair, no key of three units can match there, so any unit serves.)
        // Without a branch on the bitmaps, so that their look-ups overlap.
        const size_t last = n_ - 1;
        uint64_t pairs = 0;
        for (uint64_t byPair = slow & ~firm; byPair; byPair &= byPair - 1) {
            const auto at = static_cast<size_t>(__builtin_ctzll(byPair));
            const char16_t c = s_[from + at], d = s_[from + at + 1], f = s_[std::min(from + at + 2, last)];
            const uint64_t shortest = !du_.longerKeyMay(c, d, f), key = du_.pairKeyMay(c, d);
            slow &= ~((shortest & ~key) << at);
            pairs |= (shortest & key) << at;
            // Whether the pair table is read here is known only now: its slot is loaded anyway.
            du_.prefetchPairPiece(c, d);
        }
        if (!du_.hasPairPieces) pairs = 0;
        // The units left to the full matching mostly begin a key of two or more units: their
        // second-unit look-ups start together here rather than one at a time in the walks.
        for (uint64_t rest = slow & ~pairs; rest; rest &= rest - 1) {
            const auto at = static_cast<size_t>(__builtin_ctzll(rest));
            du_.prefetchSecond(s_[from + at], s_[from + at + 1]);
        }
        slow_ = slow;
        covered_ = 0;
        writePairs(from, pairs, units);
    }

    // Decides the units whose longest key is at most the pair they begin (pairs: a bit each)
    // from the pair table. A unit whose pair is no key is its one-unit piece. Then, in text
    // order, a pair written as one piece stands in units for both units, and a unit it covers
    // is no start of its own.
    void writePairs(size_t from, uint64_t pairs, char16_t* units) {
        size_t slots[kBlock];
        for (uint64_t rest = pairs; rest; rest &= rest - 1) {
            const auto at = static_cast<size_t>(__builtin_ctzll(rest));
            slots[at] = du_.pairSlot(s_[from + at], s_[from + at + 1]);
            const uint64_t none = du_.pairPieces[slots[at]] == 0;
            slow_ &= ~(none << at);
            pairs &= ~(none << at);
        }
        for (; pairs; pairs &= pairs - 1) {
            const auto at = static_cast<size_t>(__builtin_ctzll(pairs));
            if ((covered_ >> at) & 1) continue;
            const auto piece = static_cast<uint32_t>(du_.pairPieces[slots[at]]);
            // A pair whose piece is not two units, one at the block's end (its second unit
            // belongs to the next block), one whose second unit a protected term or a term of
            // two or more units may start with (also one typed in mixed scripts: where the unit
            // after it changes), and where the text may be divided otherwise go to the full
            // matching: a phrase at whose second unit a key may start that runs two units past
            // it (a shorter one leaves the phrase no more pieces than any other division), a
            // term where a key of two or more units may start at its second unit.
            if (piece == 0 || at + 1 >= count_) continue;
            const char16_t second = s_[from + at + 1], third = s_[from + at + 2];
            const uint32_t secondInfo = du_.blockInfo[second];
            if ((secondInfo & kUnitSlow) || ((secondInfo & kUnitLongTerm) && du_.termPairMay(second, third)) ||
                (du_.blockInfo[third] & kUnitChanges))
                continue;
            if (du_.termPiece(slots[at]) ? ((slow_ >> (at + 1)) & 1) != 0
                                         : du_.longerKeyMay(second, third, s_[std::min(from + at + 3, n_ - 1)]))
                continue;
            units[at] = static_cast<char16_t>(piece);
            units[at + 1] = static_cast<char16_t>(piece >> 16);
            slow_ &= ~(uint64_t(3) << at);
            covered_ |= uint64_t(2) << at;
        }
    }

    const char16_t* s_;
    size_t n_;
    const DecidedUnits& du_;
    bool wide_;
    size_t base_ = 1, count_ = 0;
    uint64_t slow_ = 0;
    // The units that a pair before them covers, a bit each.
    uint64_t covered_ = 0;
    bool ahead_;
    // Where the block's first unit was written in the output.
    size_t outBase_ = 0;
    // Twice a block: write() copies a whole block's length from any place in the first.
    char16_t units_[kBlock * 2] = {};
};

}  // namespace tezc
