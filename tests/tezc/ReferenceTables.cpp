/*
 * Builds plain dictionaries for the reference conversion from the library's binary table files. A
 * Dictionary stores each key with its replacement and also every prefix of every key, so lookups
 * by growing length can stop as soon as no key can continue. readTables reads the sections of both
 * table files into one map, where a later section of the same kind replaces an earlier one. It
 * then copies the code page arrays word for word and rebuilds each trie section into a Dictionary
 * by walking it depth first from its root entries.
 */
#include "ReferenceTables.h"

#include "tezc/src/TableFile.h"
#include "tezc/src/Trie.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <map>

namespace reference {

void Dictionary::add(TextView key, TextView value) {
    // An empty key is never stored. A duplicate key keeps its first value, and its prefixes are
    // already in beginnings_.
    if (key.empty() || !entries_.emplace(Text(key), Text(value)).second) return;
    for (size_t len = 1; len <= key.size(); ++len) beginnings_.emplace(key.substr(0, len));
}

const Text* Dictionary::find(TextView key) const {
    const auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : &it->second;
}

size_t Dictionary::longest(TextView text, const Text** value) const {
    size_t best = 0;
    // The loop stops at the first prefix that is not the beginning of any key. With keys "ab" and
    // "abcd" and text "abcx": length 2 matches, so best becomes 2; "abc" is only a beginning;
    // "abcx" is not one, so the loop ends and 2 is returned.
    for (size_t len = 1; len <= text.size() && beginnings_.contains(text.substr(0, len)); ++len)
        if (const Text* v = find(text.substr(0, len))) {
            best = len;
            if (value) *value = v;
        }
    return best;
}

std::vector<size_t> Dictionary::lengths(TextView text) const {
    std::vector<size_t> out;
    for (size_t len = 1; len <= text.size() && beginnings_.contains(text.substr(0, len)); ++len)
        if (find(text.substr(0, len))) out.push_back(len);
    return out;
}

char16_t Dictionary::unitOf(char16_t c) const {
    const Text* v = find(TextView(&c, 1));
    // A missing key, or a replacement longer or shorter than one unit, leaves c unchanged.
    return v && v->size() == 1 ? (*v)[0] : c;
}

std::vector<Text> Dictionary::keys() const {
    std::vector<Text> out;
    out.reserve(entries_.size());
    for (const auto& [key, value] : entries_) out.push_back(key);
    return out;
}

namespace {

using tezc::SectionKind;

// The sections of one table file, by kind.
using Sections = std::map<SectionKind, std::string>;

bool readSections(const std::string& path, Sections& sections) {
    std::ifstream f(path, std::ios::binary);
    // A file that cannot be opened gives no bytes, so the size check below rejects it.
    const std::string bytes{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    tezc::CctHeader header;
    if (bytes.size() < sizeof header) return false;
    std::memcpy(&header, bytes.data(), sizeof header);
    if (std::memcmp(header.magic, tezc::kCctMagic, sizeof header.magic) != 0) return false;
    for (uint32_t k = 0; k < header.sectionCount; ++k) {
        tezc::CctSection s;
        const size_t at = sizeof header + k * sizeof s;
        if (at + sizeof s > bytes.size()) return false;
        std::memcpy(&s, bytes.data() + at, sizeof s);
        // The check subtracts rather than adding offset and size, so a huge size cannot wrap past
        // the file's length.
        if (s.offset > bytes.size() || s.size > bytes.size() - s.offset) return false;
        // Sections are keyed by kind only, so the second file's section of a kind overwrites the
        // first file's.
        sections[static_cast<SectionKind>(s.kind)] = bytes.substr(s.offset, s.size);
    }
    return true;
}

template <typename T>
bool wordsOf(const Sections& sections, SectionKind kind, std::vector<T>& out) {
    const auto it = sections.find(kind);
    // A missing section, or one whose length is not a whole number of T-sized words, fails.
    if (it == sections.end() || it->second.size() % sizeof(T) != 0) return false;
    out.resize(it->second.size() / sizeof(T));
    std::memcpy(out.data(), it->second.data(), it->second.size());
    return true;
}

size_t roundUp8(size_t n) { return (n + 7) / 8 * 8; }

// Every key of a trie section and its replacement. The section holds a header, the entry of
// each first unit, the nodes (where each key's replacement lies in the pool), the edges from a
// node and a unit to the next node, and the pool of replacements.
bool readTrie(const std::string& blob, Dictionary& out) {
    tezc::TrieHeader h;
    if (blob.size() < sizeof h) return false;
    std::memcpy(&h, blob.data(), sizeof h);
    const size_t rootAt = roundUp8(sizeof h);
    // The root table holds one 32-bit entry per UTF-16 unit value. The nodes follow it, and the
    // edges start at the next multiple of 8.
    const size_t nodesAt = rootAt + 65536 * sizeof(uint32_t);
    const size_t edgesAt = roundUp8(nodesAt + size_t(h.nodeCount) * sizeof(tezc::TrieNode));
    const size_t poolAt = edgesAt + size_t(h.edgeSlots) * sizeof(uint64_t);
    // The header's counts must place every part, including the pool of 2-byte units, inside the
    // blob.
    if (h.magic != tezc::kTrieMagic || poolAt + size_t(h.poolUnits) * 2 > blob.size()) return false;
    std::vector<uint32_t> root(65536);
    std::vector<tezc::TrieNode> nodes(h.nodeCount);
    std::vector<uint64_t> edges(h.edgeSlots);
    Text pool(h.poolUnits, u'\0');
    std::memcpy(root.data(), blob.data() + rootAt, root.size() * sizeof root[0]);
    std::memcpy(nodes.data(), blob.data() + nodesAt, nodes.size() * sizeof nodes[0]);
    std::memcpy(edges.data(), blob.data() + edgesAt, edges.size() * sizeof edges[0]);
    std::memcpy(pool.data(), blob.data() + poolAt, pool.size() * 2);
    // The edges leaving each node: (unit, entry of the next node).
    std::map<uint32_t, std::vector<std::pair<char16_t, uint32_t>>> children;
    // A nonzero edge word packs the source node id above bit 40, the unit in bits 24 to 39 and the
    // next entry in the low 24 bits. For example, (5<<40)|(0x4E00<<24)|7 is an edge from node 5 on
    // unit 0x4E00 to entry 7.
    for (uint64_t e : edges)
        if (e != 0)
            children[static_cast<uint32_t>(e >> 40)].emplace_back(static_cast<char16_t>(e >> 24),
                                                                   static_cast<uint32_t>(e & 0xFFFFFF));
    // Depth first from every first unit; an entry names its node and whether a key ends there.
    std::vector<std::pair<Text, uint32_t>> open;
    // A zero root entry means no key begins with that unit.
    for (uint32_t c = 0; c < 65536; ++c)
        if (root[c] != 0) open.emplace_back(Text(1, static_cast<char16_t>(c)), root[c]);
    while (!open.empty()) {
        auto [key, entry] = std::move(open.back());
        open.pop_back();
        const uint32_t id = entry & tezc::kIdMask;
        // One node id out of range rejects the whole section.
        if (id >= nodes.size()) return false;
        if (entry & tezc::kEntryValue) {
            const tezc::TrieNode& node = nodes[id];
            if (size_t(node.valueOff) + node.valueLen > pool.size()) return false;
            out.add(key, TextView(pool).substr(node.valueOff, node.valueLen));
        }
        if (const auto it = children.find(id); it != children.end())
            for (const auto& [unit, next] : it->second) open.emplace_back(key + unit, next);
    }
    // A trie that yields no key counts as unreadable.
    return !out.empty();
}

}  // namespace

bool readTables(const std::string& dataFolder, Tables& tables, std::string& error) {
    // Starting from empty tables means a failed read leaves no half-filled data behind.
    tables = Tables();
    Sections sections;
    for (const char* name : {"big5-gb.cct", "gb-big5.cct"})
        if (!readSections(dataFolder + "/" + name, sections)) {
            error = std::string("cannot read ") + dataFolder + "/" + name;
            return false;
        }
    CodePages& p = tables.pages;
    if (!wordsOf(sections, SectionKind::Big5Decode, p.big5Decode) ||
        !wordsOf(sections, SectionKind::Big5Encode, p.big5Encode) ||
        !wordsOf(sections, SectionKind::GbDecode, p.gbDecode) || !wordsOf(sections, SectionKind::GbEncode, p.gbEncode) ||
        p.big5Encode.size() != 65536 || p.gbEncode.size() != 65536) {
        error = "the code page sections are missing or of the wrong size";
        return false;
    }
    // operator[] yields an empty string for a missing section, which readTrie then rejects as too
    // short.
    if (!readTrie(sections[SectionKind::TrieS2T], tables.toTraditional) ||
        !readTrie(sections[SectionKind::TrieT2S], tables.toSimplified)) {
        error = "a conversion table section cannot be read";
        return false;
    }
    return true;
}

}  // namespace reference
