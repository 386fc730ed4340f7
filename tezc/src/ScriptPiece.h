#pragma once
// A piece of a script conversion, the unit of its output: a match of one matcher, or a unit
// copied as it is; and how a piece is written.
#include "ScriptUnits.h"
#include "Trie.h"

#include <cstdint>

namespace tezc {

// One piece of a segmentation: a match of one matcher (from == null: the unit is copied).
struct Piece {
    const TrieView* from = nullptr;
    uint32_t hit = 0;
    uint32_t len = 1;
};

template <typename Out>
void putValue(Out& w, const TrieView& trie, uint32_t id) {
    size_t len;
    const char16_t* v = trie.valueOf(id, len);
    w.put(v, len);
}

// Writes a piece: a term as its table gives it; a phrase by code, and then the Traditional
// terms inside the converted phrase.
template <typename Out>
[[gnu::always_inline]] inline void putPiece(Out& w, const Piece& piece, const char16_t* src, const TrieView& code, const TrieView* inner,
                     const DecidedUnits& units) {
    if (!piece.from) {
        w.put(*src);
        return;
    }
    size_t vlen;
    const char16_t* v = piece.from->valueOf(piece.hit, vlen);
    if (piece.from == &code && inner && piece.len > 1) {
        size_t k = 0;
        while (k < vlen) {
            uint32_t iHit = 0;
            const size_t iLen = inner->mayStart(v[k]) ? inner->longestFrom(units.innerRoot(v[k]), v + k, vlen - k, iHit) : 0;
            if (iLen > 0) {
                putValue(w, *inner, iHit);
                k += iLen;
            } else {
                w.put(v[k]);
                ++k;
            }
        }
    } else {
        w.put(v, vlen);
    }
}

}  // namespace tezc
