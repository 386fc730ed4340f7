/*
 * Turns start-up failures into critical message boxes titled by the caller, and sets the
 * start-failure exit code when the folder lock is refused.
 */
#include "core/StartUpChecks.h"

#include "core/mTezC.h"
#include "platform/MsgBox.h"
#include "platform/SingleInstance.h"
#include "resources/StringTable.h"

bool TakeProgramFolder(SingleInstance& instance, const QString& folder, const QString& title, int& exitCode)
{
    switch (instance.take()) {
    case SingleInstance::Outcome::Acquired:
        return true;
    case SingleInstance::Outcome::AnotherCopyRuns:
        MsgBox(LoadResString(1001), vbCritical + vbOKOnly, title);
        exitCode = kStartFailedExitCode;
        return false;
    case SingleInstance::Outcome::FolderNotWritable:
        break;
    }
    // Reached only for an unwritable folder; the message names the folder after text 1052.
    MsgBox(LoadResString(1052) + folder, vbCritical + vbOKOnly, title);
    exitCode = kStartFailedExitCode;
    return false;
}

void ReportLibraryNotLoaded(const QString& reason, const QString& title)
{
    QString text = LoadResString(1051) + QString::fromLatin1(kTezLibraryName);
    // A blank reason adds no second line.
    if (!reason.isEmpty())
        text += QLatin1Char('\n') + reason;
    MsgBox(text, vbCritical + vbOKOnly, title);
}
