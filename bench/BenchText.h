#pragma once
// Helpers the library benchmarks share: whole files in and out, UTF-8 to UTF-16 and back, how many
// times to run a case and its best times, a new output file for each run.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <fcntl.h>
#include <unistd.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace bench {

inline std::string readText(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

inline void writeText(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Whether a case whose best run counts runs once more after done runs that took spent
// seconds: at least rounds runs, and on short work as many more as fill half a second (up
// to 50), so that other work on the host hides fewer of the fast runs.
inline bool runAgain(int done, int rounds, double spent) {
    return done < rounds || (spent < 0.5 && done < 50);
}

// Seconds of the wall clock and of the thread's CPU time (which other work on a busy host
// disturbs less).
struct Timing {
    double wall = 1e9, cpu = 1e9;
};

inline double threadCpuNow() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// The best times of the runs of the work (see runAgain), each after the untimed prepare.
inline Timing bestOf(int rounds, const std::function<void()>& work, const std::function<void()>& prepare = {}) {
    Timing best;
    double spent = 0;
    for (int r = 0; runAgain(r, rounds, spent); ++r) {
        if (prepare) prepare();
        const auto w0 = std::chrono::steady_clock::now();
        const double c0 = threadCpuNow();
        work();
        const double c = threadCpuNow() - c0;
        const double w = std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
        spent += w;
        best.wall = std::min(best.wall, w);
        best.cpu = std::min(best.cpu, c);
    }
    return best;
}

// The prepare step of a file conversion into path: the last run's output is removed and the
// file system synced, so that the run writes a new file and does not also wait for the file
// system to free the last one.
inline std::function<void()> newOutputAt(const std::string& path) {
    return [path] {
        std::remove(path.c_str());
        const int folder = open(std::filesystem::path(path).parent_path().c_str(), O_RDONLY | O_DIRECTORY);
        if (folder < 0) return;
        syncfs(folder);
        close(folder);
    };
}

// Well-formed UTF-8 (the corpus and the generated texts) as UTF-16 into out, which holds n
// units; runs of ASCII sixteen bytes at a time. Returns the units written.
inline size_t toU16(const char* s, size_t n, char16_t* out) {
    char16_t* o = out;
    for (size_t i = 0; i < n;) {
#if defined(__SSE2__)
        if (i + 16 <= n) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
            if (_mm_movemask_epi8(v) == 0) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_unpacklo_epi8(v, _mm_setzero_si128()));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 8), _mm_unpackhi_epi8(v, _mm_setzero_si128()));
                o += 16;
                i += 16;
                continue;
            }
        }
#endif
        const auto b = static_cast<unsigned char>(s[i]);
        char32_t cp;
        if (b < 0x80) { cp = b; i += 1; }
        else if (b < 0xE0) { cp = ((b & 0x1F) << 6) | (s[i + 1] & 0x3F); i += 2; }
        else if (b < 0xF0) { cp = ((b & 0x0F) << 12) | ((s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F); i += 3; }
        else { cp = ((b & 0x07) << 18) | ((s[i + 1] & 0x3F) << 12) | ((s[i + 2] & 0x3F) << 6) | (s[i + 3] & 0x3F); i += 4; }
        if (cp >= 0x10000) {
            cp -= 0x10000;
            *o++ = char16_t(0xD800 + (cp >> 10));
            *o++ = char16_t(0xDC00 + (cp & 0x3FF));
        } else {
            *o++ = char16_t(cp);
        }
    }
    return size_t(o - out);
}

inline std::u16string toU16(const std::string& s) {
    std::u16string out(s.size(), u'\0');
    out.resize(toU16(s.data(), s.size(), out.data()));
    return out;
}

// UTF-16 (a lone surrogate as U+FFFD) as UTF-8 into out, which holds 3 n bytes; runs of ASCII
// eight units at a time. Returns the bytes written.
inline size_t toUtf8(const char16_t* s, size_t n, char* out) {
    char* o = out;
    for (size_t i = 0; i < n; ++i) {
#if defined(__SSE2__)
        if (i + 8 <= n) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
            if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(v, _mm_set1_epi16(static_cast<short>(0xFF80))),
                                                  _mm_setzero_si128())) == 0xFFFF) {
                _mm_storel_epi64(reinterpret_cast<__m128i*>(o), _mm_packus_epi16(v, v));
                o += 8;
                i += 7;
                continue;
            }
        }
#endif
        uint32_t c = s[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF)
            c = 0x10000 + ((c - 0xD800) << 10) + (s[++i] - 0xDC00);
        else if (c >= 0xD800 && c <= 0xDFFF)
            c = 0xFFFD;
        if (c < 0x80) {
            *o++ = char(c);
        } else if (c < 0x800) {
            *o++ = char(0xC0 | c >> 6);
            *o++ = char(0x80 | (c & 63));
        } else if (c < 0x10000) {
            *o++ = char(0xE0 | c >> 12);
            *o++ = char(0x80 | (c >> 6 & 63));
            *o++ = char(0x80 | (c & 63));
        } else {
            *o++ = char(0xF0 | c >> 18);
            *o++ = char(0x80 | (c >> 12 & 63));
            *o++ = char(0x80 | (c >> 6 & 63));
            *o++ = char(0x80 | (c & 63));
        }
    }
    return size_t(o - out);
}

inline std::string toUtf8(const std::u16string& s) {
    std::string out(s.size() * 3, '\0');
    out.resize(toUtf8(s.data(), s.size(), out.data()));
    return out;
}

}  // namespace bench
