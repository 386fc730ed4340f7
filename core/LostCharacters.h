#pragma once
// The characters a text file was written without: its 8-bit code page (Big5 or GB18030) has
// no code for them, so the file holds "?" in their place. The conversion library says how many
// and which for the files it writes; the program counts them itself where it encodes 8-bit
// text (the instant window's save). Either way they are named to the user, never lost without
// a word.
#include "TezCodes.h"

#include <QList>
#include <QString>

#include <cstdint>

struct LostCharacters {
    struct Character {
        char32_t codePoint = 0; // a lone surrogate's unit for half a pair
        int line = 0;           // 1-based, in the file as written
    };
    // How many are named with their line (as many as the library keeps).
    static constexpr int kNamed = TEZ_LOST_CHARS_KEPT;

    qint64 count = 0;
    QList<Character> first; // the first kNamed, in the order of the text

    bool any() const { return count > 0; }
    // Notes one more; it is named while fewer than kNamed are.
    void note(char32_t codePoint, int line);
};

// The characters the last file conversion on the library statement wrote as "?" (after one
// that returned 0).
LostCharacters LostCharactersOf(int32_t hStmt);

// The characters of text at the given offsets (UTF-16 units, ascending), with their lines in
// text (LF, CR LF and CR end a line).
LostCharacters LostCharactersAt(const QString& text, const QList<qsizetype>& offsets);

// The first characters with their code points and lines, as the logs name them:
// 喆 (U+5586, line 1), 堃 (U+5803, line 2).
QString NamedLostCharacters(const LostCharacters& lost);
// What the logs say of a file written: the file (and the input it was converted from, when
// given), how many characters it lost and the first of them.
QString LostCharactersDescription(const QString& file, const LostCharacters& lost, const QString& input = QString());

// Records a file's lost characters: a run-log line, written whatever the run-log switch says
// (the "?" in the file shows nobody what stood there), and a quiet error-log record under the
// procedure's name.
void LogLostCharacters(const QString& procName, const QString& file, const LostCharacters& lost,
                       const QString& input = QString());
