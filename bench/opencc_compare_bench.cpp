// Our library beside the comparison library (a release of OpenCC, built from its npm package
// by scripts/fetch-opencc.sh and loaded here in-process) on the same real text in the same run,
// for each conversion and each corpus of scripts/fetch-bench-corpus.sh (literature, manual
// pages), like for like: UTF-8 in and UTF-8 out on both sides (ours through its UTF-16 entry
// with the transcoding counted), the same number of rounds for each side, taken in turn, and
// the median of each; the ratio is OpenCC's median over ours, with the lowest and highest ratio
// of the rounds. Our conversions are Taiwan-standard: they stand against OpenCC's s2tw, s2twp,
// tw2s and tw2sp (the library has no conversion to OpenCC's own standard, s2t). Then our
// UTF-16 entry alone (the program's own path: it holds its text as UTF-16) against the same
// OpenCC rounds; then eight statements on eight threads against one thread converting the same
// eight texts, and the published Taiwan cases (tezc/data/opencc/testcases_tw.tsv) through both
// libraries.
// usage: opencc_compare_bench <libopencc.so> <its config folder> <corpus folder> <its release> [rounds]
#include "TwoLibraries.h"

#include <time.h>

#include <algorithm>
#include <cstdint>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

template <typename F>
double seconds(F&& f) {
    const auto t0 = Clock::now();
    f();
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The seconds of each round of both sides, taken in turn (ours, then the other), after one
// untimed round of each.
struct Rounds {
    std::vector<double> ours, other;
    double ratio() const { return median(other) / median(ours); }
    // The lowest and highest of the rounds' own ratios.
    std::pair<double, double> spread() const {
        double lo = 1e300, hi = 0;
        for (size_t k = 0; k < ours.size(); ++k) {
            lo = std::min(lo, other[k] / ours[k]);
            hi = std::max(hi, other[k] / ours[k]);
        }
        return {lo, hi};
    }
};
template <typename A, typename B>
Rounds inTurn(int rounds, A&& ours, B&& other) {
    Rounds r;
    ours();
    other();
    for (int k = 0; k < rounds; ++k) {
        r.ours.push_back(seconds(ours));
        r.other.push_back(seconds(other));
    }
    return r;
}

// Seconds of the fastest of runs of f, at least a few and on short work as many as fill a
// second (for the threads' comparison, which compares our library with itself).
template <typename F>
double best(F&& f, int runs = 3) {
    double fastest = 1e9, spent = 0;
    for (int k = 0; k < runs || (spent < 1.0 && k < 5000); ++k) {
        const double s = seconds(f);
        fastest = std::min(fastest, s);
        spent += s;
    }
    return fastest;
}

// Seconds of the fastest of runs of f(0) .. f(n - 1) on n threads at once, taken as best
// takes them, and the processor seconds per second of that same run: how many threads really
// ran at once (on a busy machine fewer than n get a core).
struct Parallel {
    double seconds = 1e9;
    double busy = 0;
};
template <typename F>
Parallel bestParallel(int n, int runs, F&& f) {
    Parallel fastest;
    double spent = 0;
    for (int r = 0; r < runs || (spent < 1.0 && r < 5000); ++r) {
        const double cpu0 = cpuSeconds();
        const auto t0 = Clock::now();
        std::vector<std::thread> threads;
        for (int k = 0; k < n; ++k) threads.emplace_back([&, k] { f(k); });
        for (std::thread& t : threads) t.join();
        const double s = std::chrono::duration<double>(Clock::now() - t0).count();
        const double cpu = cpuSeconds() - cpu0;
        spent += s;
        if (s < fastest.seconds) fastest = {s, cpu / s};
    }
    return fastest;
}

// About 20 ms of arithmetic on registers alone.
void spin() {
    uint64_t x = 1;
    for (int i = 0; i < 20000000; ++i) x = x * 6364136223846793005ull + 1442695040888963407ull;
    __asm__ volatile("" : : "r"(x));  // keeps the loop
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: opencc_compare_bench <libopencc.so> <config folder> <corpus folder> <release> [rounds]\n");
        return 2;
    }
    bench::Other other;
    if (!other.load(argv[1])) {
        std::fprintf(stderr, "cannot load the comparison library %s: %s\n", argv[1], dlerror());
        return 1;
    }
    const std::string configs = argv[2], corpus = argv[3];
    const int rounds = argc > 5 ? std::max(1, std::atoi(argv[5])) : 7;
    bench::Ours ours;

    struct Case {
        const char* name;
        const char* config;
        bool simplifiedText;
        int mode, flag;
    };
    const Case cases[] = {
        {"S->T code only", "s2tw", true, 0, 0},
        {"S->T with vocabulary", "s2twp", true, 0, -1},
        {"T->S code only", "tw2s", false, 1, 0},
        {"T->S with vocabulary", "tw2sp", false, 1, -1},
    };
    struct Corpus {
        const char* name;
        const char* simplified;
        const char* traditional;
    };
    const Corpus corpora[] = {
        {"Literature (classical prose of the npm package chinese-poetry)", "lit_zh_CN.txt", "lit_zh_TW.txt"},
        {"Manual pages (Debian's manpages-zh)", "zh_CN.txt", "zh_TW.txt"},
    };
    std::printf("Same-run comparison with OpenCC %s (npm package, built here, in-process), real text:\n"
                "Simplified text for S->T, Traditional for T->S. Each side converts the whole text %d times,\n"
                "the two sides in turn; MB/s = UTF-8 input bytes per second of the median round; ratio =\n"
                "OpenCC's median over ours [lowest - highest ratio of the rounds].\n",
                argv[4], rounds);
    for (const Corpus& corpusTexts : corpora) {
        const std::string simplified = bench::readText(corpus + "/" + corpusTexts.simplified),
                          traditional = bench::readText(corpus + "/" + corpusTexts.traditional);
        std::printf("\n%s: %.2f MB Simplified, %.2f MB Traditional (UTF-8)\n", corpusTexts.name,
                    static_cast<double>(simplified.size()) / 1e6, static_cast<double>(traditional.size()) / 1e6);
        std::printf("%-22s %-6s %10s %10s %24s %26s\n", "conversion", "OpenCC", "ours MB/s", "OpenCC", "ratio, UTF-8 both sides",
                    "ours on UTF-16 (own path)");
        for (const Case& c : cases) {
            const std::string& utf8 = c.simplifiedText ? simplified : traditional;
            void* cc = other.open(configs + "/" + c.config + ".json");
            if (!cc) {
                std::printf("%-22s %-6s (no config)\n", c.name, c.config);
                continue;
            }
            std::string oursOut, otherOut;
            const Rounds r = inTurn(rounds, [&] { ours.utf8(utf8, c.mode, c.flag, oursOut); },
                                    [&] { other.utf8(cc, utf8, otherOut); });
            // The program's own path: UTF-16 in and out, against the same OpenCC rounds.
            const std::u16string text = bench::toU16(utf8);
            std::u16string out16;
            std::vector<double> own;
            ours.uu(text, c.mode, c.flag, out16);
            for (int k = 0; k < rounds; ++k) own.push_back(seconds([&] { ours.uu(text, c.mode, c.flag, out16); }));
            other.close(cc);
            const double mb = static_cast<double>(utf8.size()) / 1e6;
            const auto [lo, hi] = r.spread();
            std::printf("%-22s %-6s %10.1f %10.1f %8.1fx [%5.1f - %5.1f] %17.1fx\n", c.name, c.config, mb / median(r.ours),
                        mb / median(r.other), r.ratio(), lo, hi, median(r.other) / median(own));
        }
    }

    // Eight texts: one thread after another on one statement, then eight threads on eight.
    // Every statement converts the text once first, so that both sides start with their
    // matchers built and their buffers grown.
    const std::u16string text = bench::toU16(bench::readText(corpus + "/zh_CN.txt"));
    constexpr int kTexts = 8;
    std::vector<int32_t> stmts;
    for (int k = 0; k < kTexts; ++k) stmts.push_back(ours.statement());
    std::vector<std::u16string> outs(kTexts);
    for (int k = 0; k < kTexts; ++k) ours.uu(stmts[size_t(k)], text, 0, -1, outs[size_t(k)]);
    const double one = best([&] { for (int k = 0; k < kTexts; ++k) ours.uu(stmts[0], text, 0, -1, outs[k]); });
    const Parallel eight = bestParallel(kTexts, 3, [&](int k) { ours.uu(stmts[size_t(k)], text, 0, -1, outs[size_t(k)]); });
    // The same split on a loop that touches no memory: how much faster eight threads can be
    // on this machine at this moment at all.
    const double spinOne = best([&] { for (int k = 0; k < kTexts; ++k) spin(); });
    const Parallel spinEight = bestParallel(kTexts, 3, [&](int) { spin(); });
    std::printf("\nS->T with vocabulary, %d texts of %.1f MB (UTF-16): one thread %.3f s, %d threads %.3f s: %.1fx; "
                "%.1f of %u hardware threads busy in that run\n"
                "(a loop that touches no memory, in the same split: %.1fx, %.1f threads busy)\n",
                kTexts, static_cast<double>(text.size()) * 2 / 1e6, one, kTexts, eight.seconds, one / eight.seconds,
                eight.busy, std::thread::hardware_concurrency(), spinOne / spinEight.seconds, spinEight.busy);

    // The published Taiwan cases: configuration, TAB, input, TAB, expected, one a line.
    const std::string casesText = bench::readText(TEZC_TAIWAN_CASES);
    int total = 0, oursPassed = 0, otherPassed = 0;
    std::vector<std::string> failures, otherFailures;
    for (size_t start = 0; start < casesText.size();) {
        size_t end = casesText.find('\n', start);
        if (end == std::string::npos) end = casesText.size();
        const std::string line = casesText.substr(start, end - start);
        start = end + 1;
        const size_t t1 = line.find('\t'), t2 = t1 == std::string::npos ? t1 : line.find('\t', t1 + 1);
        if (t2 == std::string::npos) continue;
        const std::string config = line.substr(0, t1), input = line.substr(t1 + 1, t2 - t1 - 1),
                          expected = line.substr(t2 + 1);
        ++total;
        std::string got;
        ours.utf8(input, config[0] == 's' ? 0 : 1, config.back() == 'p' ? -1 : 0, got);
        if (got == expected) ++oursPassed;
        else failures.push_back(config + ": " + input + " -> " + got);
        if (void* cc = other.open(configs + "/" + config + ".json")) {
            other.utf8(cc, input, got);
            if (got == expected) ++otherPassed;
            else otherFailures.push_back(config + ": " + input + " -> " + got);
            other.close(cc);
        }
    }
    std::printf("\nPublished Taiwan cases (s2tw, s2twp, tw2s, tw2sp): ours %d of %d, OpenCC %d of %d\n", oursPassed,
                total, otherPassed, total);
    for (const std::string& f : failures) std::printf("  ours differs: %s\n", f.c_str());
    for (const std::string& f : otherFailures) std::printf("  OpenCC differs: %s\n", f.c_str());
    return 0;
}
