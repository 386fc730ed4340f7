#pragma once
// Texts and vocabulary items made at random from the conversion tables, for comparing the
// library with the reference conversion where its tuned paths have the most to decide: table
// keys side by side and cut short, terms that overlap the tables' phrases, terms typed in
// mixed scripts, surrogate pairs, user-area characters, long ASCII runs and NUL units.
#include "ReferenceConversion.h"

#include <cstdint>
#include <vector>

namespace reference {

class TextMaker {
public:
    // seed: the same seed makes the same texts and items.
    TextMaker(const Tables& tables, uint64_t seed);

    // Words that the texts use besides the tables' keys (terms of vocabulary items).
    void addWords(const std::vector<Item>& items);
    // A text of at least units units.
    Text text(size_t units);
    // Items whose Simplified term lies across the code table's phrases or is one of them,
    // with Traditional terms unlike the code conversion; some not in use, some for one
    // direction only, a few with an empty side.
    std::vector<Item> items(size_t count);
    // Proper nouns: both terms the same text made of table keys.
    std::vector<Item> properNouns(size_t count);
    // Bytes that mostly are characters of the code page, with bytes that begin none mixed in.
    std::string bytes(size_t count);

    uint64_t next();
    size_t below(size_t n) { return n ? static_cast<size_t>(next() % n) : 0; }

private:
    const Text& anyKey();
    Text mixedScript(Text word);
    char16_t cjk();

    const Tables& tables_;
    uint64_t state_;
    std::vector<Text> simplifiedKeys_, traditionalKeys_, words_;
};

}  // namespace reference
