/*
 * Turns a library result code into words: the TEZ_RESULT_CODES list expands into a table of value,
 * name and meaning, searched in order for the code; an unlisted code gets a plain fallback.
 */
#include "core/TezResultText.h"

#include "TezCodes.h"

namespace {

struct NamedResult {
    int32_t value;
    const char* name;
    const char* words;
};

#define TEZ_NAMED_RESULT(name, value, words) {value, #name, words},
constexpr NamedResult kResults[] = {TEZ_RESULT_CODES(TEZ_NAMED_RESULT)};
#undef TEZ_NAMED_RESULT

} // namespace

QString TezResultText(int32_t result)
{
    for (const NamedResult& r : kResults)
        if (r.value == result)
            return QStringLiteral("%1 (%2): %3").arg(QLatin1String(r.name)).arg(result).arg(QLatin1String(r.words));
    return QStringLiteral("Return : %1").arg(result);
}
