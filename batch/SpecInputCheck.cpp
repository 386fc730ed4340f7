/*
 * Checks an input against the encoding its conversion type reads before the encoding-pair run
 * converts it. The type gives UTF-16 or not and Traditional or not, which choose Utf16Le, Big5 or
 * Gb as the expected encoding. CheckTextFileEncoding then reports either an offset whose bytes
 * fall outside that encoding or a confident other reading. Each case becomes a RowInputCheck of a
 * message and, for the second case only, a question.
 */
#include "batch/SpecInputCheck.h"

#include "core/FileRowFlags.h"
#include "core/TextEncodingCheck.h"
#include "resources/StringTable.h"

#include <QFile>
#include <QFileInfo>

namespace {

// The input side of each conversion type (see the encoding-pair window): UTF-16 or not,
// Traditional or not.
bool ReadsUtf16(int16_t convType) { return (convType >= 4 && convType <= 7) || convType >= 12; }
// Indexed by the low four bits; CheckSpecInput lets only types 0 to 15 reach here.
bool ReadsTraditional(int16_t convType)
{
    static constexpr bool kTraditional[16] = {true,  true,  false, false, true,  true,  false, false,
                                              true,  false, true,  false, true,  false, true,  false};
    return kTraditional[convType & 15];
}

// The encoding as the window's combos name it (繁体Big5, 简体GB, 繁体Unicode, 简体Unicode).
QString ChoiceName(TextEncoding encoding, bool traditional)
{
    switch (encoding) {
    case TextEncoding::Big5: return LoadResString(6010);
    case TextEncoding::Gb: return LoadResString(6012);
    case TextEncoding::Utf8:
    case TextEncoding::Utf8Bom: return QStringLiteral("UTF-8");
    case TextEncoding::Utf16Le:
    case TextEncoding::Utf16Be: return LoadResString(traditional ? 6011 : 6013);
    }
    // An encoding outside the switch gets an empty name.
    return QString();
}

QString TechnicalName(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Big5: return QStringLiteral("Big5");
    case TextEncoding::Gb: return QStringLiteral("GB18030");
    case TextEncoding::Utf8:
    case TextEncoding::Utf8Bom: return QStringLiteral("UTF-8");
    case TextEncoding::Utf16Le:
    case TextEncoding::Utf16Be: return QStringLiteral("UTF-16");
    }
    return QString();
}

QString HexBytes(QByteArrayView bytes)
{
    // Upper-case hex pairs with spaces between them: bytes 0x0a 0xff give "0A FF".
    return QString::fromLatin1(bytes.toByteArray().toHex(' ').toUpper());
}

} // namespace

RowInputCheck CheckSpecInput(const FileRowJob& job, int16_t convType)
{
    // Only text and word rows of types 0 to 15 are checked; any other row passes with an empty
    // result.
    if (!(job.rowWord & (FileRowText | FileRowWord)) || convType < 0 || convType > 15)
        return {};
    QFile file(job.input);
    if (!QFileInfo(job.input).isFile() || !file.open(QIODevice::ReadOnly) || file.size() == 0)
        return {};
    const bool traditional = ReadsTraditional(convType);
    // Example: type 13 reads UTF-16 and is not Traditional, so Utf16Le is expected; type 2 gives
    // Gb.
    const TextEncoding expected =
        ReadsUtf16(convType) ? TextEncoding::Utf16Le : traditional ? TextEncoding::Big5 : TextEncoding::Gb;
    const EncodingCheck check = CheckTextFileEncoding(file, expected);
    if (check.undefinedAt >= 0) {
        // Up to four bytes from the first bad offset go into the message, and fewer at the file's
        // end.
        file.seek(check.undefinedAt);
        const QByteArray at = file.read(4);
        return {QStringLiteral("%1 is not %2 text (the input the list chose): the bytes at offset %3 (%4) are no character of it")
                    .arg(job.input, TechnicalName(expected))
                    .arg(check.undefinedAt)
                    .arg(HexBytes(at)),
                QString()};
    }
    // No confident other reading: the file is what the list says.
    if (!check.looksLike)
        return {};
    // A file read as Unicode has no script of its own to name: the list's.
    const QString found = ChoiceName(*check.looksLike, traditional);
    const QString chosen = ChoiceName(expected, traditional);
    // The English text reports the failure; the second text, in the window's combo names, asks
    // whether to convert all the same.
    return {QStringLiteral("%1 reads as %2 text, not as the %3 the list chose; it was not converted")
                .arg(job.input, TechnicalName(*check.looksLike), TechnicalName(expected)),
            QStringLiteral("文件 %1 看来是%2文件，而不是所选的%3文件。\n\n仍要当作%3文件转换吗？").arg(job.input, found, chosen)};
}
