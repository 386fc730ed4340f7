/*
 * Runs single steps so that a failure in one is logged and the step is skipped (Step), or is
 * logged and turned into false (Converted). The log text comes from sorting the failure by its
 * exception type.
 */
#include "instant/CommandSteps.h"

#include "core/Err.h"
#include "core/Log.h"

#include <exception>

Q_LOGGING_CATEGORY(lcInstantSteps, "tezdesk.instant.steps")

namespace {

// What the failure in flight says (called inside a catch block).
QString FailureText()
{
    try {
        // Rethrows the exception being handled so it can be sorted by type; outside a catch block
        // this throw calls std::terminate.
        throw;
    } catch (const RuntimeError& e) {
        return QStringLiteral("%1 (error %2)").arg(e.description()).arg(e.number());
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("a failure that carries no text");
    }
}

} // namespace

void Step(const QString& what, const std::function<void()>& step)
{
    try {
        step();
    } catch (...) {
        qCWarning(lcInstantSteps).noquote() << "skipped the step" << what << "after:" << FailureText();
    }
}

bool Converted(const QString& procName, const std::function<int()>& call)
{
    int result = 0;
    try {
        result = call();
    } catch (...) {
        ErrorLog(procName);
        return false;
    }
    // Zero means success. Any other return is recorded as the error number, with a text built from
    // it, and then logged the same way as a thrown failure.
    if (result == 0)
        return true;
    Err().Number = result;
    Err().Description = QStringLiteral("Return : %1").arg(result);
    ErrorLog(procName);
    return false;
}
