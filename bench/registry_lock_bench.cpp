// The library with its own reader-writer lock beside the same library built with
// std::shared_mutex as its registry's lock (libTezC_shared_mutex.so), in the same run: threads
// that each convert short values on a clone of one statement (Simplified to Traditional with
// vocabulary, the result fetched), as the database runs and the file pool do, every value
// taking the lock shared twice. Each thread count runs its rounds with the two libraries in
// turns; the figure is the median time per value, with the range over the rounds, and the
// ratio std::shared_mutex / own lock (above 1: the own lock is faster).
// usage: registry_lock_bench [rounds, default 7] [values per thread, default 200000]
#include "TezC.h"

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The entries the benchmark calls, from one of the two libraries.
struct Library {
    decltype(&_TezCreateEnv) createEnv;
    decltype(&_TezCreateStmt) createStmt;
    decltype(&_TezCloneStmt) cloneStmt;
    decltype(&_TezLoadCCT) loadCct;
    decltype(&_TezLoadLST) loadLst;
    decltype(&_TezConvertStringUU) convert;
    decltype(&_TezGetUniLen) resultLength;
    decltype(&_TezGetUniStr) result;
    int32_t stmt = 0;

    explicit Library(const std::string& file)
    {
        void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            std::fprintf(stderr, "%s\n", dlerror());
            std::exit(1);
        }
        auto bind = [&](auto& entry, const char* name) {
            entry = reinterpret_cast<std::remove_reference_t<decltype(entry)>>(dlsym(handle, name));
            if (!entry) {
                std::fprintf(stderr, "%s: no %s\n", file.c_str(), name);
                std::exit(1);
            }
        };
        bind(createEnv, "_TezCreateEnv");
        bind(createStmt, "_TezCreateStmt");
        bind(cloneStmt, "_TezCloneStmt");
        bind(loadCct, "_TezLoadCCT");
        bind(loadLst, "_TezLoadLST");
        bind(convert, "_TezConvertStringUU");
        bind(resultLength, "_TezGetUniLen");
        bind(result, "_TezGetUniStr");
        const char* const tables[] = {"big5-gb.cct", "gb-big5.cct", "TD-TU.CCT", "SD-SU.CCT", "TD-SU.CCT",
                                      "SD-TU.CCT",   "TU-SU.CCT",   "SU-TU.CCT", "TU-TD.CCT", "SU-SD.CCT"};
        int32_t env = 0;
        createEnv(&env);
        createStmt(env, &stmt, 1000);
        const std::string data = TEZDESK_DATA_DIR;
        for (int32_t i = 0; i < 10; ++i)
            if (loadCct(env, i, (data + "/" + tables[i]).c_str(), 0, 0) != 0) {
                std::fprintf(stderr, "table %s not loaded\n", tables[i]);
                std::exit(1);
            }
        loadLst(stmt, (data + "/PCTS.LST").c_str());
    }
};

// Short values such as table cells hold: the phrases of a few sentences.
std::vector<std::u16string> Values()
{
    const std::u16string text =
        u"近年来，随着互联网技术的快速发展，越来越多的企业开始使用云计算服务来管理他们的数据。"
        u"软件开发人员需要掌握新的编程语言和算法，才能在激烈的竞争中保持优势。"
        u"用户在使用鼠标和键盘操作计算机时，应当注意保持正确的姿势。"
        u"这个项目的目标是建立一个高效的数据库系统，支持多个用户同时访问。"
        u"我们在服务器上安装了最新的操作系统，并且对硬盘进行了分区。"
        u"这款手机采用了最新的处理器，运行速度非常快，电池的续航时间也比上一代产品延长了百分之二十。";
    std::vector<std::u16string> values;
    std::u16string value;
    for (const char16_t c : text) {
        value += c;
        if (c == u'，' || c == u'。') {
            values.push_back(value);
            value.clear();
        }
    }
    return values;
}

// Nanoseconds per value with threads threads, each on a clone of the library's statement.
double nsPerValue(const Library& lib, int threads, long perThread, const std::vector<std::u16string>& values)
{
    std::vector<int32_t> clones(static_cast<size_t>(threads));
    for (int32_t& clone : clones) lib.cloneStmt(lib.stmt, &clone);
    std::atomic<int> ready{0};
    std::atomic<bool> go{false};
    std::atomic<long> units{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&, t] {
            const int32_t stmt = clones[static_cast<size_t>(t)];
            std::u16string out;
            long got = 0;
            ready.fetch_add(1);
            while (!go.load()) std::this_thread::yield();
            for (long i = 0; i < perThread; ++i) {
                const std::u16string& v = values[static_cast<size_t>(i + t) % values.size()];
                int32_t result = 0;
                if (lib.convert(stmt, v.data(), static_cast<int32_t>(v.size()), 0, -1, &result) != 0) continue;
                out.resize(static_cast<size_t>(lib.resultLength(result)));
                lib.result(result, out.data(), static_cast<int32_t>(out.size()));
                got += static_cast<long>(out.size());
            }
            units.fetch_add(got);
        });
    while (ready.load() < threads) std::this_thread::yield();
    const auto start = Clock::now();
    go.store(true);
    for (std::thread& w : workers) w.join();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (units.load() == 0) {
        std::fprintf(stderr, "nothing converted\n");
        std::exit(1);
    }
    return seconds * 1e9 / static_cast<double>(perThread);
}

struct Spread {
    double median, low, high;
};

Spread spreadOf(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v.front(), v.back()};
}

}  // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    const long perThread = argc > 2 ? std::max(1L, std::atol(argv[2])) : 200000;
    const std::string folder = TEZC_LIBRARY_DIR;
    const Library own(folder + "/libTezC.so");
    const Library shared(folder + "/libTezC_shared_mutex.so");
    const std::vector<std::u16string> values = Values();
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    std::printf("%u cores; %zu short values, %ld per thread; %d rounds, the two libraries in turns\n", cores,
                values.size(), perThread, rounds);
    std::printf("ns per value: median [min-max]\n");
    std::printf("%-8s %24s %24s %24s\n", "threads", "own lock", "std::shared_mutex", "shared_mutex / own");
    for (int threads = 1; threads <= static_cast<int>(cores); threads *= 2) {
        std::vector<double> a, b, ratio;
        for (int r = 0; r < rounds; ++r) {
            a.push_back(nsPerValue(own, threads, perThread, values));
            b.push_back(nsPerValue(shared, threads, perThread, values));
            ratio.push_back(b.back() / a.back());
        }
        const Spread x = spreadOf(a), y = spreadOf(b), q = spreadOf(ratio);
        std::printf("%-8d %8.0f [%5.0f-%6.0f] %8.0f [%5.0f-%6.0f] %8.2f [%4.2f-%4.2f]\n", threads, x.median, x.low,
                    x.high, y.median, y.low, y.high, q.median, q.low, q.high);
    }
    return 0;
}
