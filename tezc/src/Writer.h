#pragma once
// The output of a conversion, written through a raw pointer into a UTF-16 string.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>

namespace tezc {

// Output buffer written through a raw pointer. Every put makes room for what it writes,
// so no caller can write past the end, whatever it checked before.
class Writer {
public:
    // Whatever out holds is overwritten: only room it does not have yet is cleared.
    explicit Writer(std::u16string& out, size_t hint) : out_(out) {
        if (out_.size() < hint + 64) out_.resize(hint + 64);
        w_ = out_.data();
        end_ = w_ + out_.size();
    }
    void put(char16_t c) {
        if (w_ == end_) [[unlikely]] grow(1);
        *w_++ = c;
    }
    void put(const char16_t* s, size_t n) {
        if (static_cast<size_t>(end_ - w_) < n) [[unlikely]] grow(n);
        // Most replacements are one to four units: copies of a known size stay inline.
        switch (n) {
        case 1: *w_ = *s; break;
        case 2: std::memcpy(w_, s, 2 * sizeof(char16_t)); break;
        case 3: std::memcpy(w_, s, 3 * sizeof(char16_t)); break;
        case 4: std::memcpy(w_, s, 4 * sizeof(char16_t)); break;
        default: std::memcpy(w_, s, n * sizeof(char16_t)); break;
        }
        w_ += n;
    }
    void finish() { out_.resize(static_cast<size_t>(w_ - out_.data())); }
    // Room for at least n units at the write position, to be filled directly; advance()
    // then takes what was written.
    char16_t* room(size_t n) {
        if (static_cast<size_t>(end_ - w_) < n) [[unlikely]] grow(n);
        return w_;
    }
    void advance(size_t n) { w_ += n; }
    // How many units were written so far.
    size_t position() const { return static_cast<size_t>(w_ - out_.data()); }
    // Copies n units from the output's position from (at or after the write position) to the
    // write position (advance() then takes them).
    void moveBack(size_t from, size_t n) { std::memmove(w_, out_.data() + from, n * sizeof(char16_t)); }

private:
    // Makes room for n more units at the write position.
    [[gnu::noinline]] void grow(size_t n) {
        const size_t pos = static_cast<size_t>(w_ - out_.data());
        out_.resize(std::max(out_.size() * 2, pos + n + 64));
        w_ = out_.data() + pos;
        end_ = out_.data() + out_.size();
    }

    std::u16string& out_;
    char16_t* w_;
    char16_t* end_;
};

}  // namespace tezc
