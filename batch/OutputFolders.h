#pragma once
// The folders a run writes its outputs into, each opened once as a handle through which
// every output is written and put in place, so that no link and no folder swapped meanwhile
// can lead an output elsewhere. The folder of a row's output is opened as the row's path
// leads when the run plans the row (links followed: that is where the user agreed the
// outputs go), the part that does not exist yet made one name at a time without following a
// link; the folders of a tree below its output folder are walked from there one name at a
// time, a link in any folder's place refused. Before outputs are put in place the run checks
// that each folder still stands at its place: one replaced meanwhile fails the outputs still
// to come there. A folder no output waits for any more is closed (so that a run over many
// folders holds few open), and opened again, should it be needed, only as the same folder at
// the same place.
//
// Each folder holds, while the run writes there, a private folder of the run (RunLeftovers.h)
// where the outputs are written first; writers that take only a path (the office) write into
// the run's stage in the user's temporary folder instead, and the run brings their file into
// the private folder through its handle.
#include "batch/RunLeftovers.h"
#include "core/StagedOutput.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <sys/types.h>
#include <vector>

class OutputFolder {
public:
    ~OutputFolder();
    OutputFolder(const OutputFolder&) = delete;
    OutputFolder& operator=(const OutputFolder&) = delete;

    int fd() const { return m_fd; }
    // Its absolute path when it was opened, links resolved.
    const QByteArray& place() const { return m_place; }
    dev_t device() const { return m_device; }
    // Whether it is the program folder (where no output may go).
    bool isProgramFolder() const { return m_programFolder; }
    // "" while its place still names it; else why no more outputs go there (it was replaced,
    // moved or removed).
    QString replaced() const;
    // The run's private folder in it, made (and recorded) on first use: its descriptor.
    // Raises RuntimeError saying why in the system's words. Called on the interface thread.
    int privateFolder();
    // The private folder when it is made, else -1.
    int privateFd() const { return m_private; }
    // A name no file has in the private folder.
    QByteArray newName() { return QByteArray::number(++m_names); }

private:
    friend class OutputFolders;
    OutputFolder(int fd, QByteArray place, RunTemporaries& temporaries, std::atomic<int>& live);
    void removePrivateFolder();

    int m_fd;
    QByteArray m_place;
    std::atomic<int>& m_live;
    dev_t m_device = 0;
    ino_t m_inode = 0;
    bool m_programFolder = false;
    RunTemporaries& m_temporaries;
    int m_private = -1;
    QByteArray m_privateName;
    std::atomic<unsigned> m_names{0};
};

class OutputFolders {
public:
    explicit OutputFolders(RunTemporaries& temporaries) : m_temporaries(temporaries) {}
    OutputFolders(const OutputFolders&) = delete;
    OutputFolders& operator=(const OutputFolders&) = delete;

    // The folder of an output path (folder, native): the first time as it stands now, later
    // the same folder at the same place. Raises RuntimeError saying why it cannot be had
    // ("its folder ... cannot be made: ...").
    std::shared_ptr<OutputFolder> open(const QByteArray& folder);
    // The folder at relative (names joined by "/") below base, made where missing. Raises
    // RuntimeError saying why ("a symbolic link stands in place of the folder ...").
    std::shared_ptr<OutputFolder> below(const std::shared_ptr<OutputFolder>& base, const QByteArray& relative);

    // Whether so many folders are open that a run plans no more outputs before some are
    // written (each open folder holds two descriptors).
    bool full() const { return m_live >= kMostOpen; }

private:
    static constexpr int kMostOpen = 200;

    // A folder as it was found: open while an output waits for it, its place and identity
    // kept for opening it again; or why it cannot be had.
    struct Known {
        std::weak_ptr<OutputFolder> folder;
        QByteArray place;
        dev_t device = 0;
        ino_t inode = 0;
        int number = 0;
        QString failure;
    };
    std::shared_ptr<OutputFolder> remembered(const QByteArray& key, const std::function<std::shared_ptr<OutputFolder>()>& open);
    std::shared_ptr<OutputFolder> made(int fd, const QByteArray& place);
    std::shared_ptr<OutputFolder> reopened(const Known& known);

    RunTemporaries& m_temporaries;
    QHash<QByteArray, Known> m_known;
    std::atomic<int> m_live{0};
};

// The run's stage: a private folder in the user's temporary folder, made on first use and
// removed when the object ends, for writers that take only a path. Safe from any thread.
class RunStage {
public:
    explicit RunStage(RunTemporaries& temporaries) : m_temporaries(temporaries) {}
    ~RunStage();
    RunStage(const RunStage&) = delete;
    RunStage& operator=(const RunStage&) = delete;

    // A new empty folder in the stage (one for each item): its path. Raises RuntimeError.
    QString newFolder();

private:
    RunTemporaries& m_temporaries;
    std::mutex m_lock;
    QByteArray m_path;
    unsigned m_folders = 0;
};

// Where a route writes an item's output (shown: the output as messages name it): a new file
// name in the open private folder folder (beside the output, on its file system). A route
// that can write only by path writes to stagedOutput instead; collect then brings that file
// to name.
class OutputSlot {
public:
    OutputSlot(int folder, QByteArray name, RunStage& stage, QString shown)
        : m_folder(folder), m_name(std::move(name)), m_stage(stage), m_shown(std::move(shown))
    {
    }
    ~OutputSlot();
    OutputSlot(const OutputSlot&) = delete;
    OutputSlot& operator=(const OutputSlot&) = delete;

    int folder() const { return m_folder; }
    const QByteArray& name() const { return m_name; }
    // A path in the stage ending in fileName (the output's own name, whose extension may
    // choose the writer's format) for the output, which messages about it name as the
    // output (core/StagedOutput.h) while the slot lives. Raises RuntimeError.
    QString stagedOutput(const QString& fileName);
    // A path in the stage for a file a route writes between two steps.
    QString intermediate(const QString& fileName);
    // Brings the staged output to name (moved, or copied where the stage lies on another
    // file system). Raises RuntimeError when nothing was written.
    void collect();

private:
    QString stageFolder();

    int m_folder;
    QByteArray m_name;
    RunStage& m_stage;
    QString m_shown;
    QString m_stageFolder;
    QString m_staged;
    std::unique_ptr<StagedOutputName> m_stagedName;
};

// What a run writes its outputs through: the record of its private folders, its output
// folders and its stage (the folders and the stage go before their record).
struct RunPlaces {
    RunTemporaries temporaries;
    OutputFolders folders{temporaries};
    RunStage stage{temporaries};
};
