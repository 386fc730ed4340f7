/*
 * Turns the four ConvFlags into the library's codes and runs string and file conversions with
 * them. SetConvertOption fills three globals, and ConvertUStringModeOf maps a type and option to
 * the mode and flag that _TezConvertStringUU takes. Lists and batches are converted by joining
 * texts with a private-use separator into calls of roughly kJoinedUnits code units, then splitting
 * each result back; where the split does not match, each text gets its own call. Calls on ghStmt
 * log binding errors, while calls on a caller's statement return "" silently. ConversionClones
 * supplies per-thread statements, and file conversions use a separate code pair from
 * FileConversionCodesOf.
 */
#include "core/ConvertOptions.h"

#include "core/Log.h"
#include "core/mTezC.h"
#include "core/Err.h"
#include "platform/CodePage.h"

#include <algorithm>

int16_t giConvType = 0;
int16_t giConvOption = 0;
QString gsConvFontName;

// Example: bB52GB, bCode and bPhrase give type 4, option 0 and 宋体. With neither bB52GB nor bCode
// but with bL2R, the type is 7, the option 4 and the font 宋体. An exception is only logged, and any
// global already set keeps its new value.
void SetConvertOption(ConvFlags flags)
{
    try {
        if (flags.bB52GB) giConvType = flags.bCode ? 4 : 5;
        else giConvType = flags.bCode ? 6 : 7;
        if (giConvType == 4 || giConvType == 6) giConvOption = flags.bPhrase ? 0 : 2;
        else giConvOption = flags.bL2R ? 4 : 3;
        gsConvFontName = (giConvType == 4 || giConvType == 7) ? QStringLiteral("宋体") : QStringLiteral("細明體");
        WriteLog(QStringLiteral("SetConvertOption: giConvType=%1, giConvOption=%2, gsConvFontName=%3")
                     .arg(giConvType)
                     .arg(giConvOption)
                     .arg(gsConvFontName));
    } catch (...) {
        ErrorLog(QStringLiteral("SetConvertOption"));
    }
}

namespace {

// The library's mode and flag for a conversion type and option.
struct ConvertUStringMode {
    int32_t mode;
    int32_t flag;
};

// Flag -1 goes to types 4 and 6 with option 0, to type 5 with any option but 3, and to type 7 only
// with option 3. Example: type 5 with option 4 gives {2, -1}, and type 7 with option 4 gives {3,
// 0}. An unknown type gives {0, 0}.
ConvertUStringMode ConvertUStringModeOf(int convType, int convOption)
{
    switch (convType) {
    case 4: return {1, convOption == 0 ? -1 : 0};
    case 5: return {2, convOption != 3 ? -1 : 0};
    case 6: return {0, convOption == 0 ? -1 : 0};
    case 7: return {3, convOption == 3 ? -1 : 0};
    default: return {0, 0};
    }
}

// The conversion on a statement, its result read from hResult; throws what the library
// binding raises.
QString ConvertUStringWith(int32_t hStmt, int32_t& hResult, const QString& text, int convType, int convOption)
{
    // An empty text never reaches the library. The "" it returns counts as a failure only for a
    // nonempty input.
    if (text.isEmpty()) return QString();
    // utf16() gives the code units followed by a zero unit.
    const ConvertUStringMode m = ConvertUStringModeOf(convType, convOption);
    const int32_t r = _TezConvertStringUU(hStmt, reinterpret_cast<const char16_t*>(text.utf16()),
                                          static_cast<int32_t>(text.size()), m.mode, m.flag, &hResult);
    // A nonzero return code, or a result length of zero or less, yields "", which callers treat as
    // a failed conversion.
    if (r != 0) return QString();
    const int32_t n = _TezGetUniLen(hResult);
    if (n <= 0) return QString();
    // The string is allocated at its final length n, and _TezGetUniStr then overwrites exactly
    // those n units.
    QString result(n, QChar(0));
    _TezGetUniStr(hResult, reinterpret_cast<char16_t*>(result.data()), n);
    return result;
}

} // namespace

QString ConvertUString(const QString& text, int convType, int convOption)
{
    try {
        // Every caller shares the global ghStmt and ghResult. A thrown exception is logged under
        // "ConvertUString" and turned into "".
        return ConvertUStringWith(ghStmt, ghResult, text, convType, convOption);
    } catch (...) {
        ErrorLog(QStringLiteral("ConvertUString"));
        return QString();
    }
}

QString ConvertUStringOn(int32_t hStmt, const QString& text, int convType, int convOption)
{
    try {
        // A local hResult keeps the global ghResult untouched. Exceptions become "" with no log
        // entry.
        int32_t hResult = 0;
        return ConvertUStringWith(hStmt, hResult, text, convType, convOption);
    } catch (...) {
        return QString();
    }
}

namespace {

// A private-use character: no text of a document or a database holds it in practice, so it can
// part texts joined for one conversion; texts that do hold it are converted alone.
constexpr QChar kTextSeparator(0xE000);
// Texts are joined into calls of about this many code units.
constexpr qsizetype kJoinedUnits = 32768;

using OneConversion = std::function<QString(const QString&)>;

// Appends the conversion of one text to out (the text itself when it failed, counted).
void ConvertAlone(QStringView text, const OneConversion& convert, data::TextBatch& out, qsizetype index,
                  int& failed, qsizetype& firstFailed)
{
    // An empty text is appended as empty without a call. A nonempty text whose conversion is "" is
    // appended unchanged, counted, and its index kept if it is the first failure.
    const QString converted = text.isEmpty() ? QString() : convert(text.toString());
    if (converted.isEmpty() && !text.isEmpty()) {
        if (firstFailed < 0)
            firstFailed = index;
        ++failed;
        out.append(text);
        return;
    }
    out.append(converted);
}

// Appends the conversions of texts [from, to) to out, joined into one call where it can.
void ConvertJoined(const data::TextBatch& texts, qsizetype from, qsizetype to, const OneConversion& convert,
                   data::TextBatch& out, int& failed, qsizetype& firstFailed)
{
    QString converted;
    // A single text is not joined. converted stays empty, so that text goes down the one-by-one
    // path below; an empty range appends nothing.
    if (to - from > 1) {
        QString joined;
        // TextBatch holds its texts in one buffer, so the distance from the first text's start to
        // the last one's end, plus one unit per text, covers every text and separator.
        joined.reserve(texts.text(to - 1).data() + texts.text(to - 1).size() - texts.text(from).data() + to - from);
        for (qsizetype i = from; i < to; ++i) {
            if (i > from)
                joined.append(kTextSeparator);
            joined.append(texts.text(i));
        }
        converted = convert(joined);
    }
    // A conversion that failed, or lost or added a separator, is done again text by text.
    if (converted.isEmpty() || converted.count(kTextSeparator) != to - from - 1) {
        for (qsizetype i = from; i < to; ++i)
            ConvertAlone(texts.text(i), convert, out, i, failed, firstFailed);
        return;
    }
    qsizetype start = 0;
    for (qsizetype i = from; i < to; ++i) {
        // The last piece has no separator after it, so it runs to the end of the result.
        qsizetype end = converted.indexOf(kTextSeparator, start);
        if (end < 0)
            end = converted.size();
        // An empty piece for a nonempty text means its conversion gave nothing. Converting that
        // text alone either gives a result or counts it as failed.
        if (end == start && !texts.text(i).isEmpty())
            ConvertAlone(texts.text(i), convert, out, i, failed, firstFailed);
        else
            out.append(QStringView(converted).sliced(start, end - start));
        start = end + 1;
    }
}

int ConvertBatchWith(data::TextBatch& texts, const OneConversion& convert, qsizetype* firstFailed)
{
    data::TextBatch out;
    // The output buffer is given an eighth more room than the input, because converted texts can
    // be longer.
    out.reserve(texts.units().size() + texts.units().size() / 8);
    qsizetype first = -1;
    int failed = 0;
    qsizetype from = 0;
    qsizetype units = 0;
    // Mostly no text holds the separator: one look at them all says so.
    const bool separatorHeld = texts.units().contains(kTextSeparator);
    // The extra pass with i == texts.size() flushes the last open group.
    for (qsizetype i = 0; i <= texts.size(); ++i) {
        const bool end = i == texts.size();
        if (!end && separatorHeld && texts.text(i).contains(kTextSeparator)) {
            // A text holding the separator is converted alone, between the joined ones.
            ConvertJoined(texts, from, i, convert, out, failed, first);
            ConvertAlone(texts.text(i), convert, out, i, failed, first);
            from = i + 1;
            units = 0;
            continue;
        }
        // A group closes before text i once its units reach kJoinedUnits. Example: with texts of
        // 10000 units, units reach 40004 after four texts, so texts 0–3 are joined and text 4
        // starts the next group.
        if (end || units >= kJoinedUnits) {
            ConvertJoined(texts, from, i, convert, out, failed, first);
            from = i;
            units = 0;
        }
        if (!end)
            units += texts.text(i).size() + 1;
    }
    texts = std::move(out);
    if (firstFailed)
        *firstFailed = first;
    return failed;
}

// The batch holds the texts one to one with the list, so indexes, including firstFailed, carry
// back unchanged.
int ConvertListWith(QStringList& texts, const OneConversion& convert, qsizetype* firstFailed)
{
    data::TextBatch batch;
    for (const QString& text : texts)
        batch.append(text);
    const int failed = ConvertBatchWith(batch, convert, firstFailed);
    for (qsizetype i = 0; i < texts.size(); ++i)
        texts[i] = batch.text(i).toString();
    return failed;
}

OneConversion OnGlobalStatement(int convType, int convOption)
{
    // The type and option are captured by value, so the closure can outlive the call that made it.
    return [=](const QString& text) { return ConvertUString(text, convType, convOption); };
}

OneConversion OnStatement(int32_t hStmt, int convType, int convOption)
{
    return [=](const QString& text) { return ConvertUStringOn(hStmt, text, convType, convOption); };
}

} // namespace

int ConvertUStrings(QStringList& texts, int convType, int convOption, qsizetype* firstFailed)
{
    return ConvertListWith(texts, OnGlobalStatement(convType, convOption), firstFailed);
}

int ConvertUStringsOn(int32_t hStmt, QStringList& texts, int convType, int convOption, qsizetype* firstFailed)
{
    return ConvertListWith(texts, OnStatement(hStmt, convType, convOption), firstFailed);
}

int ConvertUStrings(data::TextBatch& texts, int convType, int convOption, qsizetype* firstFailed)
{
    return ConvertBatchWith(texts, OnGlobalStatement(convType, convOption), firstFailed);
}

int ConvertUStringsOn(int32_t hStmt, data::TextBatch& texts, int convType, int convOption, qsizetype* firstFailed)
{
    return ConvertBatchWith(texts, OnStatement(hStmt, convType, convOption), firstFailed);
}

std::vector<int32_t> ConversionClones(int count)
{
    // The cached clones belong to one statement. When ghStmt changes they are dropped, and new
    // ones are made from the current ghStmt.
    static int32_t owner = 0;
    static std::vector<int32_t> clones;
    if (owner != ghStmt) {
        owner = ghStmt;
        clones.clear();
    }
    try {
        // Cloning stops at the first nonzero result. A RuntimeError means the library makes no
        // clones, and the ones already made are still returned.
        while (static_cast<int>(clones.size()) < count) {
            int32_t clone = 0;
            if (_TezCloneStmt(ghStmt, &clone) != 0)
                break;
            clones.push_back(clone);
        }
    } catch (const RuntimeError&) {
        // A library without clones: every conversion runs on ghStmt.
    }
    // The cache may hold more clones from an earlier, larger request, so only the first min(size,
    // count) are returned.
    return std::vector<int32_t>(clones.begin(), clones.begin() + std::min<std::size_t>(clones.size(), count));
}

int32_t ConvertFileByFlags(const QString& inputPath, const QString& outputPath, ConvFlags flags, int32_t flag)
{
    return ConvertFileByFlagsOn(ghStmt, inputPath, outputPath, flags, flag);
}

// Example: bB52GB, bCode and bPhrase give {0, 1}. With neither bB52GB nor bCode but with bL2R, the
// codes are {2, 3}. These numbers differ from giConvType and giConvOption.
FileConversionCodes FileConversionCodesOf(ConvFlags flags)
{
    return {flags.bB52GB ? (flags.bCode ? 0 : 1) : (flags.bCode ? 3 : 2),
            flags.bCode ? (flags.bPhrase ? 1 : 0) : (flags.bL2R ? 3 : 2)};
}

int32_t ConvertFileByFlagsOn(int32_t hStmt, const QString& inputPath, const QString& outputPath, ConvFlags flags,
                             int32_t flag)
{
    const FileConversionCodes codes = FileConversionCodesOf(flags);
    // The encoded QByteArray temporaries live until the end of the full expression, so their
    // constData pointers stay valid during the call.
    return _TezFileConversion(hStmt, ToSystemCodePage(inputPath).constData(), ToSystemCodePage(outputPath).constData(),
                              codes.type, codes.phraseMode, flag);
}
