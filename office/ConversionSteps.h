#pragma once
// What the Word, workbook and presentation converters share: the failures met while
// converting one document (the conversion goes on after each) and what it left unconverted,
// a step run under that rule, the document properties step and the record of a document that
// failed or left something.
#include "core/dlgProgress.h"
#include "office/ConvertTexts.h"
#include "office/LeftUnconverted.h"
#include "platform/office/OfficeDocument.h"
#include "platform/office/OfficeError.h"

#include <QStringList>

struct ConversionFailures {
    QStringList objects;
    // What the office would not let be converted: no failure, but named to the user.
    LeftUnconverted left;
    void Add(const QString& object, const QString& why) { objects.append(object + QStringLiteral(": ") + why); }
};

// The texts of an object converted (ConvertTexts); how many failed is noted for the object.
inline QStringList ConvertTextsOf(const QString& object, const QStringList& texts, ConversionFailures& failures)
{
    int failed = 0;
    QStringList converted = ConvertTexts(texts, failed);
    if (failed > 0)
        failures.Add(object, QStringLiteral("%1 texts not converted").arg(failed));
    return converted;
}

// One text of an object converted into converted; false (noted for the object) when it failed.
inline bool ConvertTextOf(const QString& object, const QString& text, QString& converted, ConversionFailures& failures)
{
    int failed = 0;
    converted = ConvertTexts({text}, failed).value(0);
    if (failed > 0)
        failures.Add(object, QStringLiteral("not converted"));
    return failed == 0;
}

// How a converter records a failed document in the error log: quietly, or (the Word
// converter) with a beep and the question whether to go on when a user is there to answer it
// (an unattended run records it quietly and goes on). The answer changes nothing: the run goes
// on with its next document either way.
enum class FailureRecord { Quiet, AskWhenAttended };

// True when nothing failed (then what was left unconverted, if anything, recorded quietly under
// the procedure's name, naming the output as shown); else the failures, after what (the
// document), recorded under the procedure's name as how says, and false.
bool Succeeded(const ConversionFailures& failures, const QString& procedure, const QString& what, FailureRecord how,
               const QString& shownOutput);

// Runs one step of a conversion; an office failure is noted and the conversion goes on.
template <class F>
void ConversionStep(ConversionFailures& failures, const QString& object, F&& step)
{
    try {
        step();
    } catch (const office::OfficeError& e) {
        failures.Add(object, e.message());
    }
}

// The document's built-in text properties, each converted.
inline void ConvertTextProperties(office::OfficeDocument& document, ConversionFailures& failures)
{
    const QStringList values = document.TextProperties();
    int failed = 0;
    const QStringList converted = ConvertTexts(values, failed);
    if (failed > 0)
        failures.Add(QStringLiteral("document properties"), QStringLiteral("not converted"));
    if (converted != values)
        document.SetTextProperties(converted);
}
