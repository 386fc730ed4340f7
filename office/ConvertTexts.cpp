/*
 * Converts copies of the texts with the run's settings, adding the failed count to the caller's
 * count.
 */
#include "office/ConvertTexts.h"

#include "core/ConvertOptions.h"

QStringList ConvertTexts(const QStringList& texts, int& failures)
{
    QStringList converted = texts;
    failures += ConvertUStrings(converted, giConvType, giConvOption);
    return converted;
}
