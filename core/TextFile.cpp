#include "core/TextFile.h"

#include "core/CheckedFileWrite.h"
#include "core/Err.h"
#include "core/TextEncodingDetect.h"

#include <QFile>
#include <QFileInfo>


namespace {

// The text with every CR LF and every lone CR turned into LF.
QString WithLfLineEnds(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// How long the start and the end are that text and before have in common (not overlapping).
struct UnchangedEnds {
    qsizetype prefix = 0;
    qsizetype suffix = 0;
};

UnchangedEnds UnchangedEndsOf(const QString& text, const QString& before)
{
    const qsizetype shorter = std::min(text.size(), before.size());
    UnchangedEnds ends;
    while (ends.prefix < shorter && text[ends.prefix] == before[ends.prefix])
        ++ends.prefix;
    while (ends.suffix < shorter - ends.prefix &&
           text[text.size() - 1 - ends.suffix] == before[before.size() - 1 - ends.suffix])
        ++ends.suffix;
    return ends;
}

// The kept codes of origin that still stand in text: those before the first and after the
// last character where text and origin's text differ, moved to their place in text.
QList<KeptCode> KeptCodesFor(const QString& text, const TextFileOrigin& origin)
{
    const QString& before = origin.text;
    if (origin.kept.isEmpty())
        return {};
    const UnchangedEnds same = UnchangedEndsOf(text, before);
    const qsizetype shift = text.size() - before.size();
    QList<KeptCode> kept;
    for (KeptCode code : origin.kept) {
        if (code.position + code.length <= same.prefix) {
            kept.append(code);
        } else if (code.position >= before.size() - same.suffix) {
            code.position += shift;
            kept.append(code);
        }
    }
    return kept;
}

// The line ends of raw file text, one letter each (see TextFileOrigin), and whether the last
// line has one.
QByteArray LineEndsOf(const QString& raw, bool* lastLineEnded)
{
    QByteArray ends;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw[i] == QLatin1Char('\r') && i + 1 < raw.size() && raw[i + 1] == QLatin1Char('\n')) {
            ends += 'R';
            ++i;
        } else if (raw[i] == QLatin1Char('\r')) {
            ends += 'r';
        } else if (raw[i] == QLatin1Char('\n')) {
            ends += 'n';
        }
    }
    *lastLineEnded = raw.endsWith(QLatin1Char('\r')) || raw.endsWith(QLatin1Char('\n'));
    return ends;
}

QString LineEndText(char end)
{
    return end == 'n' ? QStringLiteral("\n") : end == 'r' ? QStringLiteral("\r") : QStringLiteral("\r\n");
}

// The line end the file used most ('R' when it had none).
char CommonLineEnd(const QByteArray& ends)
{
    const qsizetype crlf = ends.count('R');
    const qsizetype lf = ends.count('n');
    const qsizetype cr = ends.count('r');
    if (lf > crlf && lf >= cr)
        return 'n';
    if (cr > crlf && cr > lf)
        return 'r';
    return 'R';
}

// The line end of each "\n" of text (LF only), and of its last line: origin's own outside
// the stretch where text differs from origin's text, origin's most common one inside it.
QByteArray LineEndsFor(const QString& text, const TextFileOrigin& origin, bool* lastLineEnded)
{
    const QByteArray& before = origin.lineEnds;
    *lastLineEnded = origin.lastLineEnded;
    const qsizetype beforeBreaks = before.size() - (origin.lastLineEnded && !before.isEmpty() ? 1 : 0);
    const UnchangedEnds same = UnchangedEndsOf(text, origin.text);
    const char common = CommonLineEnd(before);
    QList<qsizetype> breaks;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] == QLatin1Char('\n'))
            breaks.append(i);
    QByteArray ends;
    for (qsizetype k = 0; k < breaks.size(); ++k) {
        const qsizetype fromEnd = breaks.size() - 1 - k;
        if (breaks[k] < same.prefix && k < beforeBreaks)
            ends += before[k];
        else if (breaks[k] >= text.size() - same.suffix && fromEnd < beforeBreaks)
            ends += before[beforeBreaks - 1 - fromEnd];
        else
            ends += common;
    }
    ends += origin.lastLineEnded && !before.isEmpty() ? before.back() : common;
    return ends;
}

} // namespace

QByteArray ReadWholeFile(const QString& path)
{
    QFile file(path);
    if (!file.exists())
        throw RuntimeError(errFileNotFound, ErrorDescription(errFileNotFound) + QStringLiteral(": ") + path);
    if (!file.open(QIODevice::ReadOnly))
        throw RuntimeError(errPathFileAccess, file.errorString() + QStringLiteral(": ") + path);
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw RuntimeError(errPathFileAccess, file.errorString() + QStringLiteral(": ") + path);
    return bytes;
}

void WriteWholeFile(const QString& path, const QByteArray& bytes)
{
    // A link stays a link: the file it points to is the one replaced.
    const QFileInfo info(path);
    CheckedFileWrite file(QFile::encodeName(info.isSymLink() && info.exists() ? info.canonicalFilePath() : info.absoluteFilePath()));
    file.write(bytes);
    file.commit();
}

QString TextFromFile(const QByteArray& bytes, TextEncoding preferred, TextFileOrigin* origin)
{
    const TextEncoding encoding = DetectTextEncoding(bytes, preferred);
    QList<KeptCode> kept;
    const QString raw = DecodeText(bytes, encoding, &kept);
    const QString text = TextFromFileLines(raw);
    if (origin) {
        // Each CR LF of the file became one "\n" of the text: move the codes behind it.
        qsizetype removed = 0;
        qsizetype at = 0;
        for (KeptCode& code : kept) {
            for (; at < code.position; ++at)
                if (raw[at] == QLatin1Char('\r') && at + 1 < raw.size() && raw[at + 1] == QLatin1Char('\n'))
                    ++removed;
            code.position -= removed;
        }
        bool lastLineEnded = true;
        const QByteArray lineEnds = LineEndsOf(raw, &lastLineEnded);
        *origin = {encoding, text, kept, lineEnds, lastLineEnded};
    }
    return text;
}

QByteArray FileFromText(const QString& text, const TextFileOrigin& origin, LostCharacters* lost)
{
    const QString lines = WithLfLineEnds(text);
    QList<KeptCode> kept = text.contains(QLatin1Char('\r')) ? QList<KeptCode>() : KeptCodesFor(text, origin);
    bool lastLineEnded = true;
    const QByteArray ends = LineEndsFor(lines, origin, &lastLineEnded);
    // Each "\n" of the text becomes its line end in the file: move the codes behind it.
    QString file;
    file.reserve(lines.size() + ends.size() + 2);
    qsizetype line = 0;
    qsizetype added = 0;
    auto code = kept.begin();
    for (qsizetype at = 0; at < lines.size(); ++at) {
        for (; code != kept.end() && code->position <= at; ++code)
            code->position += added;
        if (lines[at] != QLatin1Char('\n')) {
            file += lines[at];
            continue;
        }
        const char end = ends[line++];
        file += LineEndText(end);
        added += end == 'R' ? 1 : 0;
    }
    for (; code != kept.end(); ++code)
        code->position += added;
    if (lastLineEnded)
        file += LineEndText(ends.back());
    return EncodeText(file, origin.encoding, kept, lost);
}

bool StartsWithUtf16Mark(const QByteArray& bytes)
{
    return bytes.startsWith(QByteArray("\xFF\xFE", 2)) || bytes.startsWith(QByteArray("\xFE\xFF", 2));
}

QString DecodeUnicodeFileText(const QByteArray& bytes)
{
    if (bytes.size() < 2)
        return QString();
    const bool bigEndian = static_cast<unsigned char>(bytes[0]) == 0xFE && static_cast<unsigned char>(bytes[1]) == 0xFF;
    const qsizetype units = (bytes.size() - 2) / 2;
    QString text(units, Qt::Uninitialized);
    for (qsizetype i = 0; i < units; ++i) {
        auto first = static_cast<unsigned char>(bytes[2 + 2 * i]);
        auto second = static_cast<unsigned char>(bytes[3 + 2 * i]);
        char16_t unit = bigEndian ? static_cast<char16_t>(first << 8 | second) : static_cast<char16_t>(second << 8 | first);
        text[i] = unit == 0 ? QChar(u' ') : QChar(unit);
    }
    return text;
}

QString TextFromFileLines(const QString& text)
{
    QString lines = WithLfLineEnds(text);
    if (lines.endsWith(QLatin1Char('\n')))
        lines.chop(1);
    return lines;
}
