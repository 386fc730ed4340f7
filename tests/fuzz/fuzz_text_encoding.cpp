// The encoding detection of text files, and the check of a file against the encoding a list
// chose: any bytes, either preferred code page, each list's encoding.
#include "ProgramFuzz.h"

#include "core/TextEncodingCheck.h"
#include "core/TextEncodingDetect.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const TextEncoding preferred = (data[0] & 1) ? TextEncoding::Big5 : TextEncoding::Gb;
    const QByteArray bytes = fuzz::bytes(data + 1, size - 1);
    TextEncoding found;
    DecodeDetectedText(bytes, preferred, &found);
    static const TextEncoding kLists[] = {TextEncoding::Gb, TextEncoding::Big5, TextEncoding::Utf16Le};
    const EncodingCheck check = CheckTextEncoding(bytes, kLists[(data[0] >> 1) % 3]);
    if (check.undefinedAt >= bytes.size()) __builtin_trap();
    return 0;
}
