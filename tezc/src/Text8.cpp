/*
 * Converts between UTF-16 and two 8-bit code pages, Big5 for Traditional script and GB18030 for
 * Simplified, using the decode and encode tables that env holds for each. The Into variants write
 * into a buffer that only grows and report where the output ends; encode8 cuts its output to that
 * end. The GB helpers for native text fall back when env or its GB tables are absent: decoding
 * goes through iconv, and encoding writes UTF-8.
 */
#include "Text8.h"

namespace tezc {

// The code page steps overwrite out without clearing it first: a buffer that held a longer
// text before is not filled again only to be overwritten.
bool decode8(const Env& env, Script script, std::string_view in, std::u16string& out) {
    // A null decode table means that code page section is not loaded; out is then cleared, so the
    // caller never sees an earlier text.
    const uint16_t* table = script == Script::Traditional ? env.big5().decode : env.gb().decode;
    if (!table) {
        out.clear();
        return false;
    }
    if (script == Script::Traditional) decodeBig5(table, in, out);
    else decodeGb(table, in, out);
    return true;
}

bool decode8Into(const Env& env, Script script, std::string_view in, std::u16string& out, size_t at, bool final,
                 size_t& used, size_t& end) {
    const uint16_t* table = script == Script::Traditional ? env.big5().decode : env.gb().decode;
    if (!table) return false;
    // The chosen Big5 or GB routine sets used, and its return value becomes end.
    end = script == Script::Traditional ? decodeBig5Into(table, in, out, at, final, used)
                                        : decodeGbInto(table, in, out, at, final, used);
    return true;
}

bool encode8Into(const Env& env, Script script, std::u16string_view in, std::string& out, Unmappable how,
                 size_t& end, LostChars* lost) {
    if (script == Script::Traditional) {
        const auto t = env.big5();
        if (!t.encode) return false;
        end = encodeBig5Into(t.encode, in, out, how, lost);
    } else {
        const auto t = env.gb();
        if (!t.encode) return false;
        end = encodeGbInto(t.encode, in, out, how, lost);
    }
    return true;
}

bool encode8(const Env& env, Script script, std::u16string_view in, std::string& out, Unmappable how,
             LostChars* lost) {
    size_t end = 0;
    if (!encode8Into(env, script, in, out, how, end, lost)) {
        out.clear();
        return false;
    }
    // encode8Into only grows out and reports where the bytes end, so cutting to end drops the
    // bytes an earlier, longer text left behind.
    out.resize(end);
    return true;
}

bool gbToUtf16(const Env* env, std::string_view gb, std::u16string& out) {
    if (env && env->gb().decode) {
        decodeGb(env->gb().decode, gb, out);
        return true;
    }
    out.clear();
    // Texts that arrive before the tables are loaded.
    return decodeIconv("GB18030", gb, out, true);
}

bool utf16ToGb(const Env* env, std::u16string_view in, std::string& out) {
    if (env && env->gb().encode) {
        encodeGb(env->gb().encode, in, out, Unmappable::Question);
        return true;
    }
    // Without GB encode tables the text goes out as UTF-8, and the call still returns true.
    out.clear();
    encodeUtf8(in, out);
    return true;
}

bool gbToNative(const Env* env, std::string_view gb, std::string& native) {
    if (!hasNonAscii(gb)) {
        native.assign(gb);
        return true;
    }
    std::u16string u;
    if (!gbToUtf16(env, gb, u)) return false;
    // A U+FFFD anywhere in the decoded text fails the conversion, whether a bad byte produced it
    // or the input already held it.
    for (char16_t c : u)
        if (c == 0xFFFD) return false;
    native.clear();
    encodeUtf8(u, native);
    return true;
}

std::string nativeToGb(const Env* env, const std::string& native) {
    // ASCII needs no table, so a copy is returned unchanged.
    if (!hasNonAscii(native)) return native;
    std::u16string u;
    decodeUtf8(native, u);
    std::string out;
    utf16ToGb(env, u, out);
    return out;
}

}  // namespace tezc
