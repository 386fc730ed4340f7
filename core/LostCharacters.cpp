/*
 * Gathers the characters a written 8-bit file could not hold and turns them into log text.
 * LostCharactersOf takes the count and the kept characters from the library statement.
 * LostCharactersAt finds them in the program's own text at given offsets, counting lines as it
 * goes. Both fill a LostCharacters. NamedLostCharacters and LostCharactersDescription format it,
 * and LogLostCharacters writes the result to both logs.
 */
#include "core/LostCharacters.h"

#include "core/Err.h"
#include "core/Log.h"
#include "core/mTezC.h"

#include <QStringList>

// count keeps rising past kNamed while first stops growing, so count can exceed first.size(); the
// description reports count.
void LostCharacters::note(char32_t codePoint, int line)
{
    if (first.size() < kNamed)
        first.append({codePoint, line});
    ++count;
}

LostCharacters LostCharactersOf(int32_t hStmt)
{
    LostCharacters lost;
    int32_t count = 0;
    // When the library cannot give the count, an empty result (count 0, any() false) comes back
    // and nothing gets logged.
    if (_TezGetLostCharNum(hStmt, &count) != TEZ_OK)
        return lost;
    // The loop stops at the first fetch that fails, so first may hold fewer entries than count,
    // which still reports the library's total.
    for (int32_t i = 0, codePoint = 0, line = 0; i < count && _TezGetLostChar(hStmt, i, &codePoint, &line) == TEZ_OK; ++i)
        lost.first.append({static_cast<char32_t>(codePoint), line});
    lost.count = count;
    return lost;
}

LostCharacters LostCharactersAt(const QString& text, const QList<qsizetype>& offsets)
{
    LostCharacters lost;
    int line = 1;
    qsizetype at = 0;
    for (const qsizetype offset : offsets) {
        if (lost.first.size() < LostCharacters::kNamed) {
            for (; at < offset; ++at) {
                const QChar c = text.at(at);
                // A CR counts only when no LF follows it, so CR LF ends one line, counted at its
                // LF.
                if (c == QLatin1Char('\n') || (c == QLatin1Char('\r') && (at + 1 >= text.size() || text.at(at + 1) != QLatin1Char('\n'))))
                    ++line;
            }
        }
        const QChar c = text.at(offset);
        // A high surrogate followed by a low one becomes one code point; a lone half is noted as
        // its own unit.
        const bool pair = c.isHighSurrogate() && offset + 1 < text.size() && text.at(offset + 1).isLowSurrogate();
        lost.note(pair ? QChar::surrogateToUcs4(c, text.at(offset + 1)) : c.unicode(), line);
    }
    return lost;
}

QString NamedLostCharacters(const LostCharacters& lost)
{
    QStringList named;
    for (const LostCharacters::Character& c : lost.first) {
        // At least four hex digits, upper case: 0x5586 gives "U+5586", 0x1F600 gives "U+1F600".
        const QString code = QStringLiteral("U+%1").arg(uint(c.codePoint), 4, 16, QLatin1Char('0')).toUpper();
        // Half a surrogate pair is no character to show.
        const bool shown = c.codePoint < 0xD800 || c.codePoint > 0xDFFF;
        named << (shown ? QStringLiteral("%1 (%2, line %3)").arg(QString::fromUcs4(&c.codePoint, 1), code).arg(c.line)
                        : QStringLiteral("%1 (line %2)").arg(code).arg(c.line));
    }
    return named.join(QStringLiteral(", "));
}

QString LostCharactersDescription(const QString& file, const LostCharacters& lost, const QString& input)
{
    // One character reads in the singular; any other count, in the plural.
    const QString what = lost.count == 1
        ? QStringLiteral("1 character has no code in the file's code page and was written")
        : QStringLiteral("%1 characters have no code in the file's code page and were written").arg(lost.count);
    const QString written = input.isEmpty() ? file : QStringLiteral("%1 (converted from %2)").arg(file, input);
    return QStringLiteral("%1: %2 as \"?\": %3").arg(written, what, NamedLostCharacters(lost));
}

void LogLostCharacters(const QString& procName, const QString& file, const LostCharacters& lost, const QString& input)
{
    const QString description = LostCharactersDescription(file, lost, input);
    // The run-log line is written first and whatever the switch says. Err is then set only to
    // carry the description into the quiet error record, and cleared so no failure stays pending
    // for the caller.
    WriteRunLogLine(description);
    Err().Set(errPathFileAccess, description);
    ErrorLogQuiet(procName);
    Err().Clear();
}
