#pragma once
// Whether a file is in the encoding a list says it is in, before the file is converted as
// such: the first byte that is no character of it, or, for bytes that decode, another
// encoding the detection rule (core/TextEncodingDetect.h) finds in them with confidence.
#include "core/TextEncoding.h"

#include <QByteArrayView>

#include <optional>

class QIODevice;

struct EncodingCheck {
    // The offset of the first byte that is no character of the encoding; -1 when every byte
    // decodes. A code page takes UTF-8 text too (with its mark, or beyond ASCII without one),
    // which the conversion reads as UTF-8.
    qint64 undefinedAt = -1;
    // For bytes that decode: another encoding that the detection rule's first steps find in
    // the file's first 256 KB.
    std::optional<TextEncoding> looksLike;
};

// expected: Gb, Big5, or Utf16Le for a Unicode list (a file with a UTF-16 mark is read in the
// mark's byte order; one without, little-endian). The file is read from its start in parts,
// so a large file costs no more memory than a part; a read error ends the check as if the
// file ended there.
EncodingCheck CheckTextFileEncoding(QIODevice& file, TextEncoding expected);
EncodingCheck CheckTextEncoding(QByteArrayView bytes, TextEncoding expected);
