// Conversion quality against human references, our library beside OpenCC on the same text:
// the character error rate (Levenshtein distance of each converted line to its reference line,
// summed, over the reference's length) of each conversion on each parallel corpus of
// scripts/fetch-quality-corpus.sh, and, line by line, every place where the two outputs differ
// with the text around it and which of the two the reference has, and our most frequent
// remaining errors. Prints the table and writes all of it as Markdown to the report file.
// Corpora: Taiwan and Hong Kong literature with their Simplified forms (the 2kenize sets), and
// the Chinese Union Version of the Bible in its Traditional and Simplified editions, which
// differ in punctuation: there only Han characters are compared.
// usage: conversion_quality <libopencc.so> <its config folder> <corpus folder> <report.md> [release]
#include "TwoLibraries.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

std::vector<std::u16string> lines(const std::string& path) {
    const std::u16string text = bench::toU16(bench::readText(path));
    std::vector<std::u16string> out;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(u'\n', start);
        if (end == std::u16string::npos) end = text.size();
        std::u16string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == u'\r') line.pop_back();
        out.push_back(std::move(line));
        start = end + 1;
    }
    return out;
}

bool isHan(char16_t c) { return (c >= 0x3400 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xD800 && c <= 0xDFFF); }

std::u16string hanOnly(const std::u16string& s) {
    std::u16string out;
    for (char16_t c : s)
        if (isHan(c)) out += c;
    return out;
}

size_t editDistance(const std::u16string& a, const std::u16string& b) {
    if (a == b) return 0;
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diag = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t up = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diag + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diag = up;
        }
    }
    return row[b.size()];
}

struct Corpus {
    const char* name;
    const char* simplified;
    const char* traditional;
    bool hanOnly;
};

struct Conversion {
    const char* name;
    const char* config;
    bool fromSimplified;
    int mode, flag;
};

struct Tally {
    size_t ours = 0, other = 0, total = 0;
    // Our errors on lines where source, output and reference align unit for unit: (source
    // unit, our unit, the reference's unit) and how often.
    std::map<std::u16string, size_t> substitutions;
    void countSubstitutions(const std::u16string& src, const std::u16string& out, const std::u16string& ref) {
        if (src.size() != out.size() || ref.size() != out.size()) return;
        for (size_t k = 0; k < out.size(); ++k)
            if (out[k] != ref[k]) ++substitutions[std::u16string{src[k], out[k], ref[k]}];
    }
    // The most frequent of them, for a Markdown line.
    std::string mostFrequent(size_t count) const {
        std::vector<std::pair<size_t, std::u16string>> byCount;
        for (const auto& [key, n] : substitutions) byCount.emplace_back(n, key);
        std::stable_sort(byCount.begin(), byCount.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        std::string out;
        for (size_t k = 0; k < std::min(count, byCount.size()); ++k) {
            const std::u16string& s = byCount[k].second;
            out += (k ? ", " : "") + bench::toUtf8(s.substr(0, 1)) + " → " + bench::toUtf8(s.substr(1, 1)) + " (reference " +
                   bench::toUtf8(s.substr(2, 1)) + ") " + std::to_string(byCount[k].first);
        }
        return out;
    }
};

std::string percent(size_t errors, size_t total) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f%%", total ? 100.0 * double(errors) / double(total) : 0.0);
    return buf;
}

// The places where the two outputs of one line differ, each with up to six characters around
// it: source, reference, ours, OpenCC (outputs of the source's length only; otherwise the whole
// line is one place).
std::string placesOf(size_t lineNo, const std::u16string& src, const std::u16string& ref, const std::u16string& ours,
                     const std::u16string& other, size_t oursErrors, size_t otherErrors) {
    const char* verdict = oursErrors < otherErrors ? "ours closer" : oursErrors > otherErrors ? "OpenCC closer" : "tie";
    std::string out;
    const bool aligned = ours.size() == other.size() && ours.size() == src.size() && ref.size() == src.size();
    for (size_t k = 0; k < std::max(ours.size(), other.size());) {
        if (aligned && ours[k] == other[k]) {
            ++k;
            continue;
        }
        size_t end = k + 1;
        if (aligned)
            while (end < ours.size() && (ours[end] != other[end] || (end + 1 < ours.size() && ours[end + 1] != other[end + 1]))) ++end;
        const size_t from = aligned ? (k > 6 ? k - 6 : 0) : 0;
        const size_t to = aligned ? std::min(ours.size(), end + 6) : std::u16string::npos;
        auto cut = [&](const std::u16string& s) { return bench::toUtf8(s.substr(std::min(from, s.size()), to - from)); };
        out += "| " + std::to_string(lineNo) + " | " + cut(src) + " | " + cut(ref) + " | " + cut(ours) + " | " + cut(other) +
               " | " + verdict + " |\n";
        if (!aligned) break;
        k = end;
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: conversion_quality <libopencc.so> <config folder> <corpus folder> <report.md> [release]\n");
        return 2;
    }
    bench::Other other;
    if (!other.load(argv[1])) {
        std::fprintf(stderr, "cannot load the comparison library %s: %s\n", argv[1], dlerror());
        return 1;
    }
    const std::string configs = argv[2], folder = argv[3], reportPath = argv[4];
    const std::string release = argc > 5 ? argv[5] : "";
    const Corpus corpora[] = {
        {"Taiwan literature (2kenize tw_lit)", "tw_lit_sim.txt", "tw_lit.txt", false},
        {"Hong Kong literature (2kenize hk_lit)", "hk_lit_sim.txt", "hk_lit.txt", false},
        {"Bible, Chinese Union Version (Han characters only)", "cuv_simplified.txt", "cuv_traditional.txt", true},
    };
    const Conversion conversions[] = {
        {"S->T code only", "s2tw", true, 0, 0},
        {"S->T with vocabulary", "s2twp", true, 0, -1},
        {"T->S code only", "tw2s", false, 1, 0},
        {"T->S with vocabulary", "tw2sp", false, 1, -1},
    };
    bench::Ours ours;
    std::string table = "| corpus | conversion | ours | OpenCC " + release + " | reference characters |\n|---|---|---|---|---|\n";
    std::string details;
    std::printf("%-52s %-22s %10s %10s %10s\n", "corpus", "conversion", "ours", "OpenCC", "characters");
    for (const Corpus& corpus : corpora) {
        const std::vector<std::u16string> simp = lines(folder + "/" + corpus.simplified),
                                          trad = lines(folder + "/" + corpus.traditional);
        if (simp.empty() || simp.size() != trad.size()) {
            std::fprintf(stderr, "%s: missing, or the two sides differ in lines (%zu, %zu)\n", corpus.name, simp.size(), trad.size());
            return 1;
        }
        for (const Conversion& c : conversions) {
            void* cc = other.open(configs + "/" + c.config + ".json");
            if (!cc) {
                std::fprintf(stderr, "cannot open the configuration %s\n", c.config);
                return 1;
            }
            const std::vector<std::u16string>& sources = c.fromSimplified ? simp : trad;
            const std::vector<std::u16string>& references = c.fromSimplified ? trad : simp;
            Tally tally;
            std::string places;
            std::u16string oursOut;
            std::string otherOut;
            for (size_t i = 0; i < sources.size(); ++i) {
                ours.uu(sources[i], c.mode, c.flag, oursOut);
                other.utf8(cc, bench::toUtf8(sources[i]), otherOut);
                const std::u16string otherLine = bench::toU16(otherOut);
                auto compared = [&](const std::u16string& s) { return corpus.hanOnly ? hanOnly(s) : s; };
                const std::u16string ref = compared(references[i]);
                const size_t oursErrors = editDistance(compared(oursOut), ref);
                const size_t otherErrors = oursOut == otherLine ? oursErrors : editDistance(compared(otherLine), ref);
                tally.ours += oursErrors;
                tally.other += otherErrors;
                tally.total += ref.size();
                tally.countSubstitutions(sources[i], oursOut, references[i]);
                if (oursOut != otherLine)
                    places += placesOf(i + 1, sources[i], references[i], oursOut, otherLine, oursErrors, otherErrors);
            }
            other.close(cc);
            std::printf("%-52s %-22s %10s %10s %10zu\n", corpus.name, c.name, percent(tally.ours, tally.total).c_str(),
                        percent(tally.other, tally.total).c_str(), tally.total);
            table += std::string("| ") + corpus.name + " | " + c.name + " (" + c.config + ") | " +
                     percent(tally.ours, tally.total) + " (" + std::to_string(tally.ours) + ") | " +
                     percent(tally.other, tally.total) + " (" + std::to_string(tally.other) + ") | " +
                     std::to_string(tally.total) + " |\n";
            details += std::string("\n### ") + corpus.name + ", " + c.name + " (OpenCC " + c.config + ")\n\n";
            if (!corpus.hanOnly) details += "Our most frequent errors: " + tally.mostFrequent(12) + ".\n\n";
            details += places.empty() ? std::string("The two outputs are the same on every line.\n")
                                      : "| line | source | reference | ours | OpenCC | line's verdict |\n|---|---|---|---|---|---|\n" + places;
        }
    }
    std::string command = "build/bench/conversion_quality";
    for (int k = 1; k < argc; ++k) command += std::string(" ") + argv[k];
    bench::writeText(reportPath, "# Conversion quality beside OpenCC\n\nWritten by `make quality-report`: `" + command +
                                 "`, after scripts/fetch-quality-corpus.sh fetched the corpora and scripts/fetch-opencc.sh "
                                 "built OpenCC.\n\n## Character error rates\n\nErrors (edit distance to the human "
                                 "reference) over the reference's characters.\n\n" + table +
                                 "\n## Where the two outputs differ\n\nEach place where our output and OpenCC's differ, "
                                 "with up to six characters around it; the verdict compares the whole line's errors.\n" +
                                 details);
    std::printf("report: %s\n", reportPath.c_str());
    return 0;
}
