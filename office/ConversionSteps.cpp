/*
 * Turns the failures gathered while converting one document into its result: success records
 * quietly what was left, and failure sets the error and logs it.
 */
#include "office/ConversionSteps.h"

#include "core/Err.h"
#include "core/Globals.h"
#include "core/Log.h"
#include "office/OfficeFailure.h"

bool Succeeded(const ConversionFailures& failures, const QString& procedure, const QString& what, FailureRecord how,
               const QString& shownOutput)
{
    if (failures.objects.isEmpty()) {
        failures.left.Record(procedure, shownOutput);
        return true;
    }
    Err().Set(errAutomation, what + QStringLiteral(": ") + failures.objects.join(QStringLiteral("; ")));
    // Asking happens only when requested and no scheduled run is going on; otherwise the record is
    // quiet.
    if (how == FailureRecord::AskWhenAttended && !gbSchedRun)
        ErrorLogAsk(procedure);
    else
        ErrorLogQuiet(procedure);
    return false;
}
