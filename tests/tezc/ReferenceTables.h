#pragma once
// The conversion tables as plain dictionaries, for the reference conversion that the library's
// tuned one is checked against: every key and value read out of the table files the library
// loads, and looked up by trying one length after the other.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace reference {

using Text = std::u16string;
using TextView = std::u16string_view;

// Lets the hash tables below be asked with a view, without making a string first.
struct TextHash {
    using is_transparent = void;
    size_t operator()(TextView s) const { return std::hash<TextView>()(s); }
};

// Keys and their replacements. Adding a key that is already there keeps the first
// replacement: tables are added in their priority order.
class Dictionary {
public:
    void add(TextView key, TextView value);
    bool empty() const { return entries_.empty(); }
    size_t size() const { return entries_.size(); }
    const Text* find(TextView key) const;
    // The longest key the text begins with: its length (0 when none) and its replacement.
    size_t longest(TextView text, const Text** value = nullptr) const;
    // The length of every key the text begins with, shortest first.
    std::vector<size_t> lengths(TextView text) const;
    // What the dictionary makes of the single unit c: the replacement of the key c when that is
    // one unit long, otherwise c.
    char16_t unitOf(char16_t c) const;
    // Every key, in no particular order.
    std::vector<Text> keys() const;

private:
    std::unordered_map<Text, Text, TextHash, std::equal_to<>> entries_;
    // Every beginning of a key (the keys included): a longer key can begin with the text only
    // where this shorter part is among them.
    std::unordered_set<Text, TextHash, std::equal_to<>> beginnings_;
};

// The code pages' maps as the table files hold them.
struct CodePages {
    std::vector<uint16_t> big5Decode;  // lead 0x81..0xFE, trail 0x40..0xFE; 0 = no character
    std::vector<uint16_t> big5Encode;  // Big5 code of each unit, 0 = none
    std::vector<uint16_t> gbDecode;    // two-byte cells as Big5's, then the four-byte codes of the BMP
    std::vector<uint32_t> gbEncode;    // two- or four-byte GB18030 code of each unit, 0 = none
};

struct Tables {
    Dictionary toTraditional;  // Simplified -> Traditional, phrases and characters
    Dictionary toSimplified;   // Traditional -> Simplified
    CodePages pages;
};

// Reads the tables from the two main table files of the data folder (big5-gb.cct and
// gb-big5.cct, which hold every section the others share with them). Empty on failure,
// with the reason in error.
bool readTables(const std::string& dataFolder, Tables& tables, std::string& error);

}  // namespace reference
