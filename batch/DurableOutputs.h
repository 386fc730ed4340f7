#pragma once
// Outputs written under names of their own in the run's private folders (OutputFolders.h),
// put in place many at a time, each through its folder's handle: given their owner and mode,
// recorded as the program's outputs (core/OutputRecord.h), flushed together (one syncfs per
// file system, or one fsync per file for a few), and only then put in place: a new output
// only where nothing has appeared meanwhile, a replaced one only while it is still the row's
// own earlier output the plan saw; then the file systems are flushed once more. So a power
// cut leaves each output as it was or complete, a kill leaves each output put in place
// recorded, and two runs writing one folder never write over each other unchecked.
#include "batch/OutputFolders.h"
#include "platform/FilePlacement.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class DurableOutputs {
public:
    struct Entry {
        std::shared_ptr<OutputFolder> folder; // where the output goes
        QByteArray name;                      // its name there
        QString shown;                        // the output as messages name it
        QByteArray input;                     // the row's input, for the record
        // The row's own earlier output standing there, as the plan saw it: it is replaced
        // only while it is still that file. None: a new output.
        std::optional<file_placement::FileMark> replaces;
        QByteArray temporary;                 // the written file's name in the private folder
        int newMode = -1;                     // a new output's permissions before the umask (-1: the input's)
        QString failure;                      // null while the entry is good; then why it failed
        file_placement::FileMark written;     // the file put in place
    };

    // Gives the entry a name in its folder's private folder (made on first use) for the
    // writer. Raises RuntimeError when the private folder cannot be made.
    static void reserve(Entry& entry);

    // Puts the good entries in place, in their order; sets the failure of each that could not
    // be, whose written file is then gone and whose output stays as it was.
    void commit(std::vector<Entry*>& entries);

    // Removes an entry's written file (an entry that is not committed).
    static void discard(Entry& entry);

    // Why outputs put in place could not be recorded ("" when all were); cleared when read.
    QString takeRecordFailure();

private:
    std::mutex m_lock;
    QString m_recordFailure;
};
