/*
 * Checks each output before a run writes it and turns any problem into a refusal sentence.
 * StartOutputs runs once at the start of a run: it fails the whole run when outputs cannot be
 * recorded, then clears folders that killed runs left. For each row, PlanOutput splits the path at
 * its last slash, opens the folder through OutputFolders and hands the name to PlanOutputAt, which
 * checks it through the folder's handle and fills the plan entry. Failures come back as sentences
 * naming the output, not as exceptions, so one bad row does not stop the others.
 */
#include "batch/OutputGuard.h"

#include "batch/RunLeftovers.h"
#include "core/CheckedFileWrite.h"
#include "core/Err.h"
#include "core/OutputRecord.h"

#include <QList>

void StartOutputs()
{
    const QString refusal = OutputRecordRefusal();
    if (!refusal.isEmpty())
        throw RuntimeError(errPathFileAccess, refusal + QStringLiteral("; no output is written"));
    RemoveStaleTemporaries();
}

QString PlanOutput(OutputFolders& folders, const QByteArray& input, const QByteArray& output, DurableOutputs::Entry& entry)
{
    const QString shown = ShownPath(output);
    // Any ".." component is refused before a folder is opened, so "a/../b" is refused.
    if (output.split('/').contains(".."))
        return QStringLiteral("%1 is not written: its path goes up a folder (\"..\")").arg(shown);
    const qsizetype slash = output.lastIndexOf('/');
    // A bare name such as "out.txt" (slash -1) or a trailing slash as in "dir/" leaves no folder
    // or no name.
    if (slash < 0 || slash == output.size() - 1)
        return QStringLiteral("No output folder in %1").arg(shown);
    try {
        // "/out.txt" has slash 0, so its folder is the root rather than an empty path.
        return PlanOutputAt(folders.open(slash == 0 ? QByteArray("/") : output.left(slash)), output.mid(slash + 1), input,
                            shown, entry);
    } catch (const RuntimeError& e) {
        // A RuntimeError from opening or making the folder becomes this row's refusal, with its
        // reason after the output's name.
        return QStringLiteral("%1 is not written: %2").arg(shown, e.description());
    }
}

QString PlanOutputAt(const std::shared_ptr<OutputFolder>& folder, const QByteArray& name, const QByteArray& input,
                     const QString& shown, DurableOutputs::Entry& entry)
{
    if (folder->isProgramFolder())
        return ProgramFolderRefusal(shown);
    OutputCheck check = CheckOutputAt(input, folder->fd(), folder->place(), name, shown);
    if (!check.refusal.isEmpty())
        return check.refusal;
    // The entry is filled only after both checks pass, so a refused output leaves it untouched.
    entry.folder = folder;
    entry.name = name;
    entry.shown = shown;
    entry.input = input;
    entry.replaces = check.replaces;
    return QString();
}

QString TreeOutputRefusal(const QString& output, const QString& why)
{
    return QStringLiteral("%1 is not written: %2").arg(output, why);
}
