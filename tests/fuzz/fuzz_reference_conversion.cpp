// String conversion against the plain reference conversion (tests/tezc/ReferenceConversion.h):
// any text through one entry family, mode and flag, with the program's vocabulary list or with
// made-up terms and proper nouns; a difference stops the run and is printed.
// The first byte chooses the family, mode, flag, list and how the rest is read: as tokens (two
// bytes pick one of the tables' keys, their beginnings, the terms, and units that are no key:
// ASCII, line ends, NUL, surrogate pairs, the user area) or as the entry's raw input (UTF-16
// units or 8-bit bytes).
#include "tezc/ReferenceCheck.h"
#include "tezc/ReferenceText.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace reference;

namespace {

struct State {
    Tables tables;
    std::unique_ptr<Check> programList, madeUp;
    std::vector<Text> tokens;
};

State& state() {
    static State s;
    return s;
}

// Every kind of unit the texts are made of, some of each, in a fixed order.
std::vector<Text> tokensOf(const Tables& tables, const std::vector<Item>& items) {
    std::vector<Text> keys = tables.toTraditional.keys(), trad = tables.toSimplified.keys();
    keys.insert(keys.end(), trad.begin(), trad.end());
    std::sort(keys.begin(), keys.end());
    std::vector<Text> tokens;
    for (size_t k = 0; k < keys.size(); k += 29) {
        tokens.push_back(keys[k]);
        if (keys[k].size() > 1) tokens.push_back(keys[k].substr(0, keys[k].size() - 1));
    }
    for (const Item& it : items)
        for (const Text& t : {it.trad, it.simp})
            if (!t.empty()) tokens.push_back(t);
    for (const char16_t* t : {u"a", u"Z", u" ", u"\n", u"\r\n", u"1", u"\uFF0C", u"\u3002", u"\U00020BB7", u"\U0002A6D6",
                              u"\U0001F600", u"\uE000", u"\uF8F8", u"\uFEFF"})
        tokens.emplace_back(t);
    // Lone surrogates and the NUL unit.
    for (char16_t unit : {char16_t(0xD800), char16_t(0xDC00), char16_t(0)}) tokens.emplace_back(1, unit);
    return tokens;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* data = std::getenv("TEZDESK_DATA_DIR");
    if (!data) {
        std::fprintf(stderr, "TEZDESK_DATA_DIR is not set\n");
        std::abort();
    }
    State& s = state();
    std::string error;
    if (!readTables(data, s.tables, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        std::abort();
    }
    s.programList = std::make_unique<Check>(s.tables);
    s.madeUp = std::make_unique<Check>(s.tables);
    if (!s.programList->open(data, error) || !s.madeUp->open(data, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        std::abort();
    }
    s.programList->loadList(std::string(data) + "/PCTS.LST");
    // The made-up tables are never saved: the statement is not unloaded.
    TextMaker maker(s.tables, 7);
    std::vector<Item> items = maker.items(300), names = maker.properNouns(30);
    s.madeUp->addTable("/nonexistent/terms.pct", items, kTableInUse);
    s.madeUp->addTable("/nonexistent/names.pct", names, kTableInUse | kTableProperNouns);
    items.insert(items.end(), names.begin(), names.end());
    s.tokens = tokensOf(s.tables, items);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    State& s = state();
    const int family = data[0] & 3, mode = (data[0] >> 2) & 3, flag = (data[0] & 16) ? -1 : 0;
    const Check& check = (data[0] & 32) ? *s.madeUp : *s.programList;
    const bool raw = data[0] & 64;
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    Text text;
    if (raw) {
        for (size_t i = 0; i + 1 < rest.size(); i += 2)
            text += static_cast<char16_t>(uint8_t(rest[i]) | uint8_t(rest[i + 1]) << 8);
    } else {
        for (size_t i = 0; i + 1 < rest.size(); i += 2)
            text += s.tokens[(uint8_t(rest[i]) << 8 | uint8_t(rest[i + 1])) % s.tokens.size()];
    }
    // The 8-bit entries get the bytes as they are, or the text in the mode's source code page.
    const Script source = mode == 1 || mode == 2 ? Script::Traditional : Script::Simplified;
    const std::string bytes = raw ? std::string(rest) : encode(s.tables.pages, source, text);
    std::string difference;
    switch (family) {
    case 0: difference = check.uu(text, mode, flag); break;
    case 1: difference = check.ud(text, mode, flag); break;
    case 2: difference = check.du(bytes, mode, flag); break;
    default: difference = check.dd(bytes, mode, flag); break;
    }
    if (!difference.empty()) {
        std::fprintf(stderr, "the library and the reference differ: %s\n", difference.c_str());
        std::abort();
    }
    return 0;
}
