// The folder-tree window's run.
#include "batch/BatchRuns.h"

#include "core/FileGrid.h"
#include "core/FileIdentity.h"
#include "batch/FileListWalk.h"
#include "core/FileRowFlags.h"
#include "batch/FileRowRun.h"
#include "core/FileTypes.h"
#include "batch/FolderPath.h"
#include "batch/InOrderRun.h"
#include "batch/LostCharactersInRun.h"
#include "batch/OutputConflicts.h"
#include "batch/OfficeRunHolds.h"
#include "batch/OutputGuard.h"
#include "batch/RowRoutes.h"
#include "batch/RunLeftovers.h"
#include "core/CheckedFileWrite.h"
#include "core/SuspendedRedraw.h"
#include "core/BatchRunning.h"
#include "core/Err.h"
#include "core/Globals.h"
#include "core/Log.h"
#include "core/OfficeAccess.h"
#include "core/OutputRecord.h"
#include "core/dlgProgress.h"
#include "platform/FlexGrid.h"
#include "platform/MousePointer.h"
#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>

#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

const QString kRunName = QStringLiteral("ExecutePathConv");

void RunLog(const QString& line)
{
    gvMsg = line;
    WriteLog(line);
}

// A workbook or presentation, through the application the run holds (started at its first
// file), stored into the run's stage under the output's name.
void OfficeFileRoute(bool logStartFailure, OfficeRunHolds& holds, OfficeRunHolds::Kind kind,
                     const OfficeServices::Converter& convert, const QString& file, OutputSlot& into,
                     const QString& outputName, ConvFlags flags)
{
    if (!holds.Hold(kind)) {
        if (logStartFailure)
            RunLog(QStringLiteral("   ...Convert Failed!"));
        throw RuntimeError(errPathFileAccess, QStringLiteral("The Office application cannot be started"));
    }
    if (!convert(dlgProgress(), file, into.stagedOutput(outputName), flags))
        throw RuntimeError(errPathFileAccess, QStringLiteral("Office conversion failed"));
}

// What became of one file of a tree.
struct TreeFileDone {
    bool copied = false;  // copied unchanged
    LostCharacters lost;  // what its output's code page could not hold
};

// One file of the tree by its type, into the slot, for output (outputName: the name the
// office stores under).
TreeFileDone ConvertTreeFile(const QString& file, OutputSlot& into, const QString& output, const QString& outputName,
                             const TreeChoice& choice, OfficeRunHolds& holds)
{
    OfficeServices& office = Office();
    if (IsExtInList(file, choice.extList, true)) {
        return {false, ConvertTextFile(file, output, into, choice.flags, choice.tagFlag ? -1 : 0)};
    } else if (IsExtInList(file, gcolTextExt, true)) {
        return {false, ConvertTextFile(file, output, into, choice.flags, 0)};
    } else if (choice.officeFlag && IsExtInList(file, gcolXlsExt, true)) {
        OfficeFileRoute(false, holds, OfficeRunHolds::Excel, office.ConvertXLS, file, into, outputName, choice.flags);
    } else if (choice.officeFlag && IsExtInList(file, gcolPptExt, true)) {
        OfficeFileRoute(true, holds, OfficeRunHolds::PowerPoint, office.ConvertPPT, file, into, outputName, choice.flags);
    } else if (choice.officeFlag && IsExtInList(file, gcolWordExt, true)) {
        // The Word operations start the office themselves when the hold cannot be had.
        holds.HoldOnce(OfficeRunHolds::Word);
        ConvertWordDocument(file, into, outputName, choice.flags);
    } else {
        CopyUnchanged(file, into);
        return {true, {}};
    }
    return {};
}

// Why a folder row cannot run ("" when it can): its input is no folder, its output is the
// input folder or lies inside it, goes up a folder, is the program folder, or (or the nearest
// folder above it that exists) is no folder, so that no file of the tree could be written.
QString FolderRowRefusal(const QString& input, const QString& output)
{
    if (!QFileInfo(input).isDir())
        return QStringLiteral("%1 is not a folder (output %2)").arg(input, output);
    if (IsSameOrInsideFolder(output, input))
        return QStringLiteral("Output folder %1 lies in the input folder %2").arg(output, input);
    if (output.split(QLatin1Char('/')).contains(QStringLiteral("..")))
        return QStringLiteral("Output folder %1 is not written: its path goes up a folder (\"..\")").arg(output);
    QString existing = WithoutTrailingSlash(output);
    while (!existing.isEmpty() && !QFileInfo(existing).exists() && !QFileInfo(existing).isSymLink())
        existing = existing.contains(QLatin1Char('/')) ? existing.left(std::max<qsizetype>(1, existing.lastIndexOf(QLatin1Char('/')))) : QString();
    if (!existing.isEmpty() && !QFileInfo(existing).isDir())
        return QStringLiteral("Output folder %1 cannot be made: %2 is not a folder").arg(output, existing);
    struct stat st {};
    if (::stat(QFile::encodeName(output).constData(), &st) == 0 && IsProgramFolder(st.st_dev, st.st_ino))
        return QStringLiteral("Output folder %1 is not written: it is the program folder, where the program keeps its own files")
            .arg(output);
    return QString();
}

// The files of one folder row's tree: those the walk can name, and the native paths of
// those whose names the file-name encoding cannot show.
struct TreeFiles {
    PathCollection files;
    QList<QByteArray> undecodable;
};

QString RelativeIn(const QString& root, const QString& file)
{
    return file.startsWith(root + QLatin1Char('/')) ? file.mid(root.size() + 1) : LastPathComponent(file);
}

QByteArray NativeRelative(const QString& inFolder, const QByteArray& file)
{
    const QByteArray root = QFile::encodeName(WithoutTrailingSlash(inFolder));
    return file.startsWith(root + '/') ? file.mid(root.size() + 1) : file.mid(file.lastIndexOf('/') + 1);
}

QByteArray NativeOutput(const QString& inFolder, const QString& outFolder, const QByteArray& file)
{
    return QFile::encodeName(WithoutTrailingSlash(outFolder)) + '/' + NativeRelative(inFolder, file);
}

// The first output of the tree that is an input of the run ("" when none).
QString OutputOverAnInput(const QString& inFolder, const QString& outFolder, const TreeFiles& tree,
                          const RunInputs& inputs)
{
    const QString root = WithoutTrailingSlash(inFolder);
    for (const QString& file : tree.files.items()) {
        const QString output = JoinPath(outFolder, RelativeIn(root, file));
        if (inputs.holds(output))
            return output;
    }
    for (const QByteArray& file : tree.undecodable) {
        const QByteArray output = NativeOutput(inFolder, outFolder, file);
        if (inputs.holdsNative(output))
            return ShownPath(output);
    }
    return QString();
}

// The extension of a native name when it can be shown ("" otherwise), with its dot.
QString ShownExtension(const QByteArray& file)
{
    const QByteArray name = file.mid(file.lastIndexOf('/') + 1);
    const qsizetype dot = name.lastIndexOf('.');
    if (dot <= 0)
        return QString();
    const QByteArray extension = name.mid(dot);
    const QString shown = QFile::decodeName(extension);
    return QFile::encodeName(shown) == extension ? shown : QString();
}

// A tree's output folder and the folders below it, opened through the run's handles; the
// output of a file planned there.
class TreeOutputs {
public:
    TreeOutputs(RunPlaces& places, const QString& outFolder) : m_places(places)
    {
        try {
            m_root = places.folders.open(QFile::encodeName(WithoutTrailingSlash(outFolder)));
        } catch (const RuntimeError& e) {
            m_failure = e.description();
        }
    }
    // Why nothing can be written under the output folder ("" when it can).
    const QString& failure() const { return m_failure; }
    // The folder of the output at relative (native) below the output folder. Raises
    // RuntimeError saying why it cannot be had.
    std::shared_ptr<OutputFolder> folderOf(const QByteArray& relative)
    {
        const qsizetype slash = relative.lastIndexOf('/');
        return m_places.folders.below(m_root, slash < 0 ? QByteArray() : relative.left(slash));
    }
    // Plans the output at relative for the input file: "" with entry filled, or why not
    // (shown names the output).
    QString plan(const QByteArray& relative, const QByteArray& input, const QString& shown, DurableOutputs::Entry& entry)
    {
        try {
            return PlanOutputAt(folderOf(relative), relative.mid(relative.lastIndexOf('/') + 1), input, shown, entry);
        } catch (const RuntimeError& e) {
            return TreeOutputRefusal(shown, e.description());
        }
    }

private:
    RunPlaces& m_places;
    std::shared_ptr<OutputFolder> m_root;
    QString m_failure;
};

// The files of a tree whose names the file-name encoding cannot show, after the others:
// each written under its own bytes, converted through a link with a name the routes can
// take (in the run's stage) or copied, or refused with a record. Those that cannot be
// written are recorded together, with a count. Adds to skipped and failed, notes lost
// characters, and moves the progress bar on.
void ConvertUndecodableFiles(const QString& inFolder, const QString& outFolder, const TreeFiles& tree,
                             TreeOutputs& outputs, RunPlaces& places, RunInputs& inputs, const TreeChoice& choice,
                             OfficeRunHolds& holds, int& skipped, int& failed, LostCharactersInRun& lostCharacters)
{
    DlgProgress& progress = dlgProgress();
    DurableOutputs durable;
    int leftOut = 0;
    for (const QByteArray& file : tree.undecodable) {
        const QByteArray relative = NativeRelative(inFolder, file);
        std::shared_ptr<OutputFolder> folder;
        try {
            folder = outputs.folderOf(relative);
        } catch (const RuntimeError&) {
            ++leftOut;
            progress.FileDone();
            continue;
        }
        DurableOutputs::Entry entry;
        const QString refusal = PlanOutputAt(folder, relative.mid(relative.lastIndexOf('/') + 1), file,
                                             ShownPath(NativeOutput(inFolder, outFolder, file)), entry);
        if (!refusal.isEmpty()) {
            ++failed;
            LogRowFailure(kRunName, ShownPath(file), refusal);
            progress.FileDone();
            continue;
        }
        bool copied = false;
        const ItemOutcome outcome = WriteOutput(durable, entry, places.stage, [&](OutputSlot& into) {
            const QString extension = ShownExtension(file);
            const QString alias = into.intermediate(QStringLiteral("in") + extension);
            if (::symlink(file.constData(), QFile::encodeName(alias).constData()) != 0)
                throw RuntimeError(errPathFileAccess, QStringLiteral("Cannot read %1").arg(ShownPath(file)));
            const TreeFileDone done =
                ConvertTreeFile(alias, into, entry.shown, QStringLiteral("out") + extension, choice, holds);
            copied = done.copied;
            return done.lost;
        });
        if (outcome.succeeded()) {
            inputs.noteWritten(*outcome.written);
            skipped += copied ? 1 : 0;
            lostCharacters.note(ShownPath(file), entry.shown, outcome.lost);
        } else {
            ++leftOut;
        }
        progress.FileDone();
    }
    if (const QString why = durable.takeRecordFailure(); !why.isEmpty())
        LogRowFailure(QStringLiteral("NoteOutputWritten"), OutputRecordPath(), why);
    if (leftOut > 0) {
        ++failed;
        LogRowFailure(kRunName, inFolder,
                      QStringLiteral("%1 of %2 files whose names are not valid in the file-name encoding were left out")
                          .arg(leftOut)
                          .arg(tree.undecodable.size()));
    }
}

// One folder tree, its files listed already: the body of ConvertPath.
bool ConvertTree(const QString& inFolder, const QString& outFolder, const TreeFiles& tree, RunInputs& inputs,
                 const TreeChoice& choice, OfficeRunHolds& holds, RunPlaces& places,
                 LostCharactersInRun& lostCharacters)
{
    try {
        const PathCollection& files = tree.files;
        const QString root = WithoutTrailingSlash(inFolder);
        DlgProgress& progress = dlgProgress();
        const int total = files.count() + static_cast<int>(tree.undecodable.size());
        TreeOutputs outputs(places, outFolder);
        if (!outputs.failure().isEmpty()) {
            LogRowFailure(kRunName, inFolder, outputs.failure());
            return false;
        }
        int skipped = 0;
        int failed = 0;
        // Whether each file is copied unchanged (counted as skipped once it is written).
        std::vector<char> copied(static_cast<size_t>(files.count()), 0);
        InOrderItems items;
        items.count = files.count();
        items.roomToPlan = [&] { return !places.folders.full(); };
        // No input of the tree is an output of it (refused before the walk), so no file waits
        // for another's output.
        items.plan = [&](int n) -> ItemPlan {
            const QString& file = files.at(n);
            const QString relative = RelativeIn(root, file);
            const QString output = JoinPath(outFolder, relative);
            DurableOutputs::Entry entry;
            const QString refusal = outputs.plan(QFile::encodeName(relative), QFile::encodeName(file), output, entry);
            if (!refusal.isEmpty())
                return ItemPlan::settled(refusal);
            // The file's type by its name, once the walk's entry is still a file.
            const QFileInfo input(file);
            const QString name = input.isFile() ? input.fileName() : QString();
            auto typeIn = [&](const QStringList& list) { return !name.isEmpty() && IsExtInList(name, list, false); };
            const bool officeRoute =
                choice.officeFlag && (typeIn(gcolXlsExt) || typeIn(gcolPptExt) || typeIn(gcolWordExt));
            if (!officeRoute) {
                if (typeIn(choice.extList))
                    return ItemPlan::pool(std::move(entry), TextFileWork(file, output, choice.flags, choice.tagFlag ? -1 : 0));
                if (typeIn(gcolTextExt))
                    return ItemPlan::pool(std::move(entry), TextFileWork(file, output, choice.flags, 0));
                copied[static_cast<size_t>(n)] = 1;
                return ItemPlan::pool(std::move(entry), CopyWork(file));
            }
            // Office documents on this thread in their turn.
            return ItemPlan::onInterface(std::move(entry), [&, n, file, output](OutputSlot& into) {
                progress.labFile->setText(file);
                const RowLeftovers leftovers = LeftoversBefore(file, true);
                QCoreApplication::processEvents();
                TreeFileDone done;
                try {
                    done = ConvertTreeFile(file, into, output, QFileInfo(output).fileName(), choice, holds);
                } catch (...) {
                    RemoveRowLeftovers(file, leftovers);
                    throw;
                }
                RemoveRowLeftovers(file, leftovers);
                copied[static_cast<size_t>(n)] = done.copied;
                return done.lost;
            });
        };
        items.finish = [&](int n, const ItemOutcome& outcome) {
            const QString& file = files.at(n);
            progress.labFile->setText(file);
            if (outcome.succeeded()) {
                if (outcome.written)
                    inputs.noteWritten(*outcome.written);
                if (copied[static_cast<size_t>(n)])
                    ++skipped;
                lostCharacters.note(file, JoinPath(outFolder, RelativeIn(root, file)), outcome.lost);
            } else {
                ++failed;
                if (!outcome.recorded)
                    LogRowFailure(kRunName, file, outcome.failure);
            }
            progress.FileDone();
        };
        RunInOrder(items, places.stage);
        ConvertUndecodableFiles(inFolder, outFolder, tree, outputs, places, inputs, choice, holds, skipped, failed,
                                lostCharacters);
        RunLog(QStringLiteral("...Files In Path:%1, Skipped:%2").arg(total).arg(skipped));
        return failed == 0;
    } catch (...) {
        ErrorLog(QStringLiteral("ConvertPath"));
        return false;
    }
}

}  // namespace

bool ConvertPath(const QString& inFolder, const QString& outFolder, const TreeChoice& choice)
{
    try {
        StartOutputs();
    } catch (const RuntimeError&) {
        ErrorLog(QStringLiteral("ConvertPath"));
        return false;
    }
    RunPlaces places;
    TreeFiles tree;
    FindAllFiles(inFolder, tree.files, tree.undecodable);
    RunInputs inputs;
    for (const QString& file : tree.files.items())
        inputs.add(file);
    for (const QByteArray& file : tree.undecodable)
        inputs.addNative(file);
    const QString over = OutputOverAnInput(inFolder, outFolder, tree, inputs);
    if (!over.isEmpty()) {
        LogRowFailure(kRunName, inFolder, QStringLiteral("the output %1 is an input of this run").arg(over));
        return false;
    }
    OfficeRunHolds holds;
    LostCharactersInRun lostCharacters(kRunName);
    dlgProgress().CountFiles(tree.files.count() + static_cast<int>(tree.undecodable.size()));
    return ConvertTree(inFolder, outFolder, tree, inputs, choice, holds, places, lostCharacters);
}

bool ExecutePathConv(FlexGrid* grid, ConvFlags flags, const QStringList& extList, bool tagFlag, bool officeFlag)
{
    if (grid->Rows() < 2)
        return false;
    BatchRunningScope running;
    MousePointerKeeper hourglass(vbHourglass);
    bool result = false;
    // One office for the whole run, quit when the run ends (also after a failure).
    OfficeRunHolds holds;
    LostCharactersInRun lostCharacters(kRunName);
    try {
        RunLog(QStringLiteral("PathConv Started. gvPrjFile:") + gvPrjFile);
        StartOutputs();
        RunPlaces places;
        bool everyRowDone = true;
        DlgProgress& progress = dlgProgress();
        progress.show();
        progress.repaint();
        {
            SuspendedRedraw redraw(grid);
            const int rows = grid->Rows();
            // Every tree is listed first: no output of the run may write over any of its inputs.
            std::vector<QString> refusals(rows);
            std::vector<TreeFiles> trees(rows);
            RunInputs inputs;
            for (int i = 1; i < rows; ++i) {
                refusals[i] = FolderRowRefusal(grid->TextMatrix(i, 2), grid->TextMatrix(i, 3));
                if (!refusals[i].isEmpty())
                    continue;
                FindAllFiles(grid->TextMatrix(i, 2), trees[i].files, trees[i].undecodable);
                for (const QString& file : trees[i].files.items())
                    inputs.add(file);
                for (const QByteArray& file : trees[i].undecodable)
                    inputs.addNative(file);
            }
            const auto filesOf = [&](int i) { return trees[i].files.count() + static_cast<int>(trees[i].undecodable.size()); };
            int fileCount = 0;
            for (int i = 1; i < rows; ++i)
                fileCount += filesOf(i);
            progress.CountFiles(fileCount);
            int filesBefore = 0;
            for (int i = 1; i < rows; ++i) {
                const QString input = grid->TextMatrix(i, 2);
                const QString output = grid->TextMatrix(i, 3);
                RunLog(QStringLiteral("PathConv:") + input + QLatin1Char('-') + output);
                QString refusal = refusals[i];
                if (refusal.isEmpty()) {
                    const QString over = OutputOverAnInput(input, output, trees[i], inputs);
                    if (!over.isEmpty())
                        refusal = QStringLiteral("The output %1 is an input of this run").arg(over);
                }
                bool done = false;
                if (refusal.isEmpty()) {
                    const TreeChoice choice{flags, extList, bool(grid->RowData(i) & FileRowAddTag), officeFlag};
                    done = ConvertTree(input, output, trees[i], inputs, choice, holds, places, lostCharacters);
                } else {
                    Err().Set(errPathNotFound, refusal);
                    ErrorLog(kRunName);
                    Err().Clear();
                }
                if (done) {
                    FileListMarkRowDone(grid, i);
                } else {
                    FileListMarkRowFailed(grid, i);
                    everyRowDone = false;
                }
                grid->setRowData(i, grid->RowData(i) | FileRowProcessed);
                // A tree refused or cut short counts as handled all the same.
                filesBefore += filesOf(i);
                progress.FilesDone(filesBefore);
            }
        }
        RunLog(QStringLiteral("PathConv Done."));
        UnloadForm<DlgProgress>();
        ShowRunSummary(4035, lostCharacters.files() > 0);
        // Whether the rows converted, whether or not the summary box was shown.
        result = everyRowDone;
    } catch (...) {
        ErrorLog(kRunName);
        UnloadForm<DlgProgress>();
    }
    return result;
}
