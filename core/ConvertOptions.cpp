#include "core/ConvertOptions.h"

#include "core/Log.h"
#include "core/mTezC.h"
#include "core/Err.h"
#include "platform/CodePage.h"

#include <algorithm>

int16_t giConvType = 0;
int16_t giConvOption = 0;
QString gsConvFontName;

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
    if (text.isEmpty()) return QString();
    // utf16() gives the code units followed by a zero unit.
    const ConvertUStringMode m = ConvertUStringModeOf(convType, convOption);
    const int32_t r = _TezConvertStringUU(hStmt, reinterpret_cast<const char16_t*>(text.utf16()),
                                          static_cast<int32_t>(text.size()), m.mode, m.flag, &hResult);
    if (r != 0) return QString();
    const int32_t n = _TezGetUniLen(hResult);
    if (n <= 0) return QString();
    QString result(n, QChar(0));
    _TezGetUniStr(hResult, reinterpret_cast<char16_t*>(result.data()), n);
    return result;
}

} // namespace

QString ConvertUString(const QString& text, int convType, int convOption)
{
    try {
        return ConvertUStringWith(ghStmt, ghResult, text, convType, convOption);
    } catch (...) {
        ErrorLog(QStringLiteral("ConvertUString"));
        return QString();
    }
}

QString ConvertUStringOn(int32_t hStmt, const QString& text, int convType, int convOption)
{
    try {
        int32_t hResult = 0;
        return ConvertUStringWith(hStmt, hResult, text, convType, convOption);
    } catch (...) {
        return QString();
    }
}

std::vector<int32_t> ConversionClones(int count)
{
    static int32_t owner = 0;
    static std::vector<int32_t> clones;
    if (owner != ghStmt) {
        owner = ghStmt;
        clones.clear();
    }
    try {
        while (static_cast<int>(clones.size()) < count) {
            int32_t clone = 0;
            if (_TezCloneStmt(ghStmt, &clone) != 0)
                break;
            clones.push_back(clone);
        }
    } catch (const RuntimeError&) {
        // A library without clones: every conversion runs on ghStmt.
    }
    return std::vector<int32_t>(clones.begin(), clones.begin() + std::min<std::size_t>(clones.size(), count));
}

int32_t ConvertFileByFlags(const QString& inputPath, const QString& outputPath, ConvFlags flags, int32_t flag)
{
    return ConvertFileByFlagsOn(ghStmt, inputPath, outputPath, flags, flag);
}

FileConversionCodes FileConversionCodesOf(ConvFlags flags)
{
    return {flags.bB52GB ? (flags.bCode ? 0 : 1) : (flags.bCode ? 3 : 2),
            flags.bCode ? (flags.bPhrase ? 1 : 0) : (flags.bL2R ? 3 : 2)};
}

int32_t ConvertFileByFlagsOn(int32_t hStmt, const QString& inputPath, const QString& outputPath, ConvFlags flags,
                             int32_t flag)
{
    const FileConversionCodes codes = FileConversionCodesOf(flags);
    return _TezFileConversion(hStmt, ToSystemCodePage(inputPath).constData(), ToSystemCodePage(outputPath).constData(),
                              codes.type, codes.phraseMode, flag);
}
