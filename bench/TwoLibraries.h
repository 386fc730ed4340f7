#pragma once
// The two sides of the comparisons with OpenCC: our library opened on the build's tables (with
// the shipped table list), and a release of OpenCC (built by scripts/fetch-opencc.sh) loaded
// in-process through its C entries. Each side converts UTF-8 text to UTF-8 text, ours through
// its UTF-16 entry with the transcoding a program that holds UTF-8 text does.
#include "BenchText.h"
#include "TezC.h"

#include <dlfcn.h>

#include <cstdint>
#include <memory>
#include <string>

namespace bench {

// Our library: the ten tables of the build's data folder and a statement with its table list.
class Ours {
public:
    Ours() {
        static const char* const tables[10] = {"big5-gb.cct", "gb-big5.cct", "TD-TU.CCT", "SD-SU.CCT", "TD-SU.CCT",
                                               "SD-TU.CCT",   "TU-SU.CCT",   "SU-TU.CCT", "TU-TD.CCT", "SU-SD.CCT"};
        _TezCreateEnv(&env_);
        for (int i = 0; i < 10; ++i)
            _TezLoadCCT(env_, i, (std::string(TEZDESK_DATA_DIR) + "/" + tables[i]).c_str(), 0, 0);
        stmt_ = statement();
    }
    // Another statement with the shipped table list.
    int32_t statement() const {
        int32_t stmt = 0;
        _TezCreateStmt(env_, &stmt, 1000);
        _TezLoadLST(stmt, (std::string(TEZDESK_DATA_DIR) + "/PCTS.LST").c_str());
        return stmt;
    }
    // UTF-16 in, UTF-16 out: the program's own path.
    void uu(int32_t stmt, const std::u16string& text, int mode, int flag, std::u16string& out) const {
        int32_t res = 0;
        _TezConvertStringUU(stmt, text.data(), static_cast<int32_t>(text.size()), mode, flag, &res);
        out.resize(static_cast<size_t>(_TezGetUniLen(res)));
        _TezGetUniStr(res, out.data(), static_cast<int32_t>(out.size()));
    }
    void uu(const std::u16string& text, int mode, int flag, std::u16string& out) const { uu(stmt_, text, mode, flag, out); }
    // UTF-8 in, UTF-8 out, through buffers that only grow.
    void utf8(const std::string& text, int mode, int flag, std::string& out) {
        size_t used = 0;
        const size_t units = tezc::decodeUtf8Into(text, in16_, 0, true, used);
        int32_t res = 0;
        _TezConvertStringUU(stmt_, in16_.data(), static_cast<int32_t>(units), mode, flag, &res);
        const auto n = static_cast<size_t>(_TezGetUniLen(res));
        _TezGetUniStr(res, out16_.grown(n), static_cast<int32_t>(n));
        char* bytes = out8_.grown(3 * n);
        out.assign(bytes, tezc::encodeUtf8Into(std::u16string_view(out16_.data(), n), bytes));
    }

private:
    // A buffer that keeps its largest size (growing it writes nothing into it).
    template <typename T>
    struct Buffer {
        std::unique_ptr<T[]> data_;
        size_t size_ = 0;
        T* grown(size_t n) {
            if (n > size_) {
                data_.reset(new T[n]);
                size_ = n;
            }
            return data_.get();
        }
        T* data() const { return data_.get(); }
    };
    int32_t env_ = 0, stmt_ = 0;
    std::u16string in16_;  // the decoder lengthens it, never shortens it
    Buffer<char16_t> out16_;
    Buffer<char> out8_;
};

// The comparison library's C entries, looked up at run time; one converter per configuration.
class Other {
public:
    bool load(const char* path) {
        void* lib = dlopen(path, RTLD_NOW);
        if (!lib) return false;
        open_ = reinterpret_cast<void* (*)(const char*)>(dlsym(lib, "opencc_open"));
        convert_ = reinterpret_cast<char* (*)(void*, const char*, size_t)>(dlsym(lib, "opencc_convert_utf8"));
        release_ = reinterpret_cast<void (*)(char*)>(dlsym(lib, "opencc_convert_utf8_free"));
        close_ = reinterpret_cast<int (*)(void*)>(dlsym(lib, "opencc_close"));
        return open_ && convert_ && release_ && close_;
    }
    // A converter of the configuration file, or null.
    void* open(const std::string& config) const {
        void* cc = open_(config.c_str());
        return cc == reinterpret_cast<void*>(-1) ? nullptr : cc;
    }
    void close(void* cc) const { close_(cc); }
    void utf8(void* cc, const std::string& text, std::string& out) const {
        char* got = convert_(cc, text.data(), text.size());
        out.assign(got ? got : "");
        if (got) release_(got);
    }

private:
    void* (*open_)(const char*) = nullptr;
    char* (*convert_)(void*, const char*, size_t) = nullptr;
    void (*release_)(char*) = nullptr;
    int (*close_)(void*) = nullptr;
};

}  // namespace bench
