#pragma once
// Shared conversion parameters: the four conversion flags of a file-list or database window
// turned into the library's codes, for UTF-16 strings (Office documents, database tables)
// and for whole text files.
#include "core/ConvFlags.h"
#include "platform/data/TextBatch.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

// Written only by SetConvertOption: 4 Traditional to Simplified, 5 Traditional text
// vocabulary only, 6 Simplified to Traditional, 7 Simplified text vocabulary only.
extern int16_t giConvType;
// Types 4 and 6: 0 with vocabulary, 2 without; types 5 and 7: 4 when bL2R, else 3.
extern int16_t giConvOption;
// The font converted Office text is given: "宋体" for Simplified output, "細明體" for Traditional.
extern QString gsConvFontName;

// Sets giConvType, giConvOption and gsConvFontName from the flags.
void SetConvertOption(ConvFlags flags);

// Converts a UTF-16 text with the mode and flag of the type and option; "" on any failure.
QString ConvertUString(const QString& text, int convType, int convOption);
// The same on a statement of the caller's (a worker thread's own clone of ghStmt), with
// nothing recorded: "" on any failure. Safe beside other threads converting on their own.
QString ConvertUStringOn(int32_t hStmt, const QString& text, int convType, int convOption);
// Converts the texts in place with the mode and flag of the type and option, in as few library
// calls as it can: texts are joined by a character none of them holds and converted at once,
// and one by one where a joined result cannot be split back. Empty texts stay empty. A text
// whose conversion failed (the library gave nothing for it) is left as it was; returns how many
// failed, and firstFailed, when given, the index of the first of them (-1 for none). On ghStmt,
// a failure of the binding recorded as ConvertUString records it.
int ConvertUStrings(QStringList& texts, int convType, int convOption, qsizetype* firstFailed = nullptr);
// The same on a statement of the caller's, with nothing recorded.
int ConvertUStringsOn(int32_t hStmt, QStringList& texts, int convType, int convOption,
                      qsizetype* firstFailed = nullptr);
// The same for texts held in one buffer.
int ConvertUStrings(data::TextBatch& texts, int convType, int convOption, qsizetype* firstFailed = nullptr);
int ConvertUStringsOn(int32_t hStmt, data::TextBatch& texts, int convType, int convOption,
                      qsizetype* firstFailed = nullptr);
// Statements that convert as ghStmt does, for that many threads converting at the same time;
// made once and kept (statements live as long as the library). Fewer, or none, when the
// library gives no more.
std::vector<int32_t> ConversionClones(int count);

// The library's file conversion type (FileConvType) and vocabulary mode (PhraseMode) for
// the four flags.
struct FileConversionCodes {
    int32_t type;
    int32_t phraseMode;
};
FileConversionCodes FileConversionCodesOf(ConvFlags flags);

// Converts one whole text or HTML file; flag (-1 or 0) asks for an HTML charset tag.
// Returns the library's result: 0 when the output was written.
int32_t ConvertFileByFlags(const QString& inputPath, const QString& outputPath, ConvFlags flags, int32_t flag);
// The same on a statement of the caller's (a worker thread's own).
int32_t ConvertFileByFlagsOn(int32_t hStmt, const QString& inputPath, const QString& outputPath, ConvFlags flags,
                             int32_t flag);
