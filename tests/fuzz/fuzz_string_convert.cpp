// String conversion: any text through the four entry families, every mode and flag, with
// vocabulary in use; the result is fetched through both pairs of fetch entries. The whole
// text is converted: no key holds a NUL, so the result of a text with NULs is the results of
// the stretches between them, each converted alone, joined by the same NULs.
#include "FuzzLibrary.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The result in the form of the entry's target (UTF-16 units or 8-bit bytes, as char16_t
// values), after fetching it through both pairs.
std::u16string fetch(int32_t res, bool unicode) {
    std::u16string units;
    const int32_t ulen = _TezGetUniLen(res);
    if (ulen >= 0) {
        units.assign(static_cast<size_t>(ulen), u'\0');
        _TezGetUniStr(res, units.data(), ulen);
    }
    std::u16string bytes;
    const int32_t dlen = _TezGetDBLen(res);
    if (dlen >= 0) {
        std::vector<char> d(static_cast<size_t>(dlen) + 1);
        _TezGetDBStr(res, d.data(), dlen);
        for (int32_t i = 0; i < dlen; ++i) bytes += static_cast<char16_t>(static_cast<unsigned char>(d[size_t(i)]));
    }
    return unicode ? units : bytes;
}

// Converts units (UTF-16 families) or bytes (8-bit families); false when the entry failed.
bool convert(int32_t family, int32_t mode, int32_t flag, const std::u16string& units, const std::string& bytes,
             std::u16string& result) {
    fuzz::Library& lib = fuzz::library();
    int32_t res = 0, rc = 0;
    switch (family) {
    case 0: rc = _TezConvertStringUU(lib.stmt, units.data(), int32_t(units.size()), mode, flag, &res); break;
    case 1: rc = _TezConvertStringUD(lib.stmt, units.data(), int32_t(units.size()), mode, flag, &res); break;
    case 2: rc = _TezConvertStringDU(lib.stmt, bytes.data(), int32_t(bytes.size()), mode, flag, &res); break;
    default: rc = _TezConvertStringDD(lib.stmt, bytes.data(), int32_t(bytes.size()), mode, flag, &res); break;
    }
    if (rc != TEZ_OK) return false;
    result = fetch(res, family == 0 || family == 2);
    return true;
}

// The stretches of a text between its NULs.
template <typename S>
std::vector<S> stretches(const S& text) {
    std::vector<S> parts(1);
    for (auto c : text) {
        if (c == 0) parts.emplace_back();
        else parts.back() += c;
    }
    return parts;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Library& lib = fuzz::library();
    static bool once = (lib.addVocabulary(), true);
    (void)once;
    if (size < 1) return 0;
    const int32_t mode = data[0] & 3;
    const int32_t flag = (data[0] & 4) ? -1 : 0;
    const int32_t family = (data[0] >> 3) & 3;
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    std::u16string units((size - 1) / 2, u'\0');
    for (size_t i = 0; i < units.size(); ++i) units[i] = static_cast<char16_t>(data[1 + 2 * i] | (data[2 + 2 * i] << 8));
    std::u16string whole;
    if (!convert(family, mode, flag, units, bytes, whole)) return 0;
    const bool unicodeIn = family <= 1;
    const std::vector<std::u16string> unitParts = unicodeIn ? stretches(units) : std::vector<std::u16string>();
    const std::vector<std::string> byteParts = unicodeIn ? std::vector<std::string>() : stretches(bytes);
    const size_t parts = unicodeIn ? unitParts.size() : byteParts.size();
    if (parts == 1) return 0;
    std::u16string joined;
    for (size_t k = 0; k < parts; ++k) {
        std::u16string part;
        if (!convert(family, mode, flag, unicodeIn ? unitParts[k] : std::u16string(),
                     unicodeIn ? std::string() : byteParts[k], part))
            return 0;
        if (k > 0) joined += u'\0';
        joined += part;
    }
    if (joined != whole) {
        std::fprintf(stderr, "a text with NULs converts otherwise than its stretches (family %d, mode %d, flag %d): "
                             "%zu units against %zu\n", family, mode, flag, whole.size(), joined.size());
        std::abort();
    }
    return 0;
}
