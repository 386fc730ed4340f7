#include "ReferenceText.h"

#include <algorithm>

namespace reference {

TextMaker::TextMaker(const Tables& tables, uint64_t seed)
    : tables_(tables), state_(seed * 0x9E3779B97F4A7C15ULL + 1),
      simplifiedKeys_(tables.toTraditional.keys()), traditionalKeys_(tables.toSimplified.keys()) {
    // The dictionaries hand out their keys in no fixed order: sorted, a seed makes the same
    // texts in every build.
    std::sort(simplifiedKeys_.begin(), simplifiedKeys_.end());
    std::sort(traditionalKeys_.begin(), traditionalKeys_.end());
}

uint64_t TextMaker::next() {
    // splitmix64: the same numbers on every platform.
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

void TextMaker::addWords(const std::vector<Item>& items) {
    for (const Item& it : items)
        for (const Text& word : {it.trad, it.simp})
            if (!word.empty()) words_.push_back(word);
}

const Text& TextMaker::anyKey() {
    const std::vector<Text>& keys = below(2) ? simplifiedKeys_ : traditionalKeys_;
    return keys[below(keys.size())];
}

// One unit of the word written in the other script, where the tables know its other form.
Text TextMaker::mixedScript(Text word) {
    if (word.empty()) return word;
    char16_t& c = word[below(word.size())];
    const char16_t trad = tables_.toTraditional.unitOf(c), simp = tables_.toSimplified.unitOf(c);
    c = trad != c ? trad : simp;
    return word;
}

char16_t TextMaker::cjk() { return static_cast<char16_t>(0x4E00 + below(0x9FA5 - 0x4E00)); }

Text TextMaker::text(size_t units) {
    static const Text kPunctuation = u"，。、；：？！「」『』（）《》…—\u3000";
    Text out;
    while (out.size() < units) {
        const size_t kind = below(100);
        if (kind < 30) {
            out += anyKey();
        } else if (kind < 40) {
            const Text& key = anyKey();
            out += key.substr(0, 1 + below(key.size()));
        } else if (kind < 55) {
            out += words_.empty() ? anyKey() : words_[below(words_.size())];
        } else if (kind < 65) {
            out += mixedScript(words_.empty() || below(2) ? anyKey() : words_[below(words_.size())]);
        } else if (kind < 70) {
            // A character beyond the BMP: mostly of CJK extension B, which the tables hold some of.
            const uint32_t cp = below(3) ? 0x20000 + uint32_t(below(0xA6E0)) : 0x10000 + uint32_t(below(0xFFFFF));
            out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else if (kind < 75) {
            // The user area, where Big5's user-defined rows land.
            out += static_cast<char16_t>(0xE000 + below(0x1900));
        } else if (kind < 85) {
            const size_t run = 1 + below(below(4) ? 8 : 150);
            for (size_t k = 0; k < run; ++k) out += static_cast<char16_t>(below(6) ? 0x20 + below(0x5F) : u'\n');
        } else if (kind < 92) {
            out += kPunctuation[below(kPunctuation.size())];
        } else if (kind < 97) {
            out += cjk();
        } else if (kind < 99) {
            // Any unit at all, a lone surrogate included.
            out += static_cast<char16_t>(1 + below(0xFFFF));
        } else {
            out += u'\0';
        }
    }
    return out;
}

std::vector<Item> TextMaker::items(size_t count) {
    std::vector<Item> out;
    while (out.size() < count) {
        Item it;
        // The Simplified term: a phrase of the code table, or a stretch across two of them.
        const Text joined = simplifiedKeys_[below(simplifiedKeys_.size())] + simplifiedKeys_[below(simplifiedKeys_.size())];
        const size_t from = below(joined.size());
        it.simp = below(4) ? joined.substr(from, 2 + below(4)) : simplifiedKeys_[below(simplifiedKeys_.size())];
        // The Traditional term: unlike what code conversion makes of it.
        Text trad;
        for (char16_t c : it.simp) trad += tables_.toTraditional.unitOf(c);
        trad[below(trad.size())] = cjk();
        it.trad = below(5) ? trad : Text(1 + below(4), cjk());
        const size_t status = below(20);
        it.status = status < 14 ? kItemInUse
                    : status < 16 ? kItemInUse | kItemOnlyTowardTraditional
                    : status < 18 ? kItemInUse | kItemOnlyTowardSimplified
                                  : 0;
        if (below(40) == 0) (below(2) ? it.trad : it.simp).clear();
        out.push_back(std::move(it));
    }
    return out;
}

std::vector<Item> TextMaker::properNouns(size_t count) {
    std::vector<Item> out;
    while (out.size() < count) {
        Text name = anyKey();
        if (below(2)) name += anyKey();
        out.push_back(Item{name, below(8) ? name : mixedScript(name), kItemInUse});
    }
    return out;
}

std::string TextMaker::bytes(size_t count) {
    std::string out;
    while (out.size() < count) {
        const size_t kind = below(10);
        if (kind < 4) {
            out += char(0x81 + below(0x7E));
            out += char(0x40 + below(0xBF));
        } else if (kind < 6) {
            out += char(0x81 + below(0x7E));
            out += char(0x30 + below(10));
            out += char(0x81 + below(0x7E));
            out += char(0x30 + below(10));
        } else if (kind < 8) {
            out += char(0x20 + below(0x5F));
        } else {
            out += char(0x80 + below(0x80));
        }
    }
    return out;
}

}  // namespace reference
