#pragma once
// A plain conversion written to be read, not to be fast: what the library's string entries
// make of a text, from the same tables and vocabulary list, by longest match over
// dictionaries and a direct reading of each rule. Tests and a fuzz target compare the
// library's tuned conversion with it.
#include "ReferenceTables.h"

#include <string>
#include <string_view>
#include <vector>

namespace reference {

enum class Script { Simplified, Traditional };

// Status bits of a vocabulary table and of an item, as the library's entries give them.
constexpr int32_t kTableInUse = 1;
constexpr int32_t kTableProperNouns = 2;
constexpr int32_t kItemInUse = 1;
constexpr int32_t kItemOnlyTowardTraditional = 2;
constexpr int32_t kItemOnlyTowardSimplified = 4;

struct Item {
    Text trad, simp;
    int32_t status = kItemInUse;
};

struct VocabularyTable {
    int32_t status = kTableInUse;
    std::vector<Item> items;
};

// The vocabulary list, highest priority first.
using Vocabulary = std::vector<VocabularyTable>;

// 8-bit text of a script (Big5 for Traditional, GB18030 for Simplified) to UTF-16 and back; a
// character the code page lacks is written as "?".
Text decode(const CodePages& pages, Script script, std::string_view bytes);
std::string encode(const CodePages& pages, Script script, TextView text);

class Converter {
public:
    Converter(const Tables& tables, const Vocabulary& vocabulary);

    // The four string entries: U = UTF-16, D = the code page of the mode's script (Big5 for
    // Traditional, GB18030 for Simplified); modes and flags as the library documents them.
    Text uu(TextView text, int mode, int flag) const;
    std::string ud(TextView text, int mode, int flag) const;
    Text du(std::string_view bytes, int mode, int flag) const;
    std::string dd(std::string_view bytes, int mode, int flag) const;

private:
    // Which vocabulary a conversion inside one script applies.
    enum class Usage { TowardTraditional, TowardSimplified };
    Text convertScript(TextView text, Script to, bool withVocabulary) const;
    Text convertUsage(TextView text, Script script, Usage usage) const;
    // The conversion of a string mode, for text that came in as UTF-16 or as 8-bit text.
    enum class Family { Utf16, EightBit };
    Text convertMode(TextView text, int mode, int flag, Family family) const;
    void buildDictionaries(const Vocabulary& vocabulary);

    const Tables& tables_;
    // Terms by the script of their key: Simplified term -> Traditional term and back.
    Dictionary termsToTraditional_, termsToSimplified_;
    // Proper nouns, which no conversion changes.
    Dictionary protectedToTraditional_, protectedToSimplified_;
    // Inside Traditional text: the code conversion of a Simplified term -> its Traditional term
    // (toward Traditional usage), and back (toward Simplified usage).
    Dictionary traditionalTowardTraditional_, traditionalTowardSimplified_;
    // Inside Simplified text, the same by the Traditional term's code conversion.
    Dictionary simplifiedTowardTraditional_, simplifiedTowardSimplified_;
};

}  // namespace reference
