#pragma once
// What a run may leave behind when it is cut short (the program killed, the office killed),
// and its removal. A run writes its temporaries only inside private folders of its own: one
// ".tezc-XXXXXX" in each output folder it writes, and a stage in the user's temporary folder
// for the office. Each private folder stands in a record in the program folder
// (Temporaries.lst) from before anything is written into it until it is removed, with the
// run that made it; the next run removes the recorded folders of runs that no longer run,
// and nothing else: no look-alike name of the user's, no temporary of a run still going
// (another program folder's run into the same output folder keeps its own record).
// An office row also removes the lock files the office left beside its input.
#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>

#include <mutex>

// The private folders of this process's runs, in the record while they exist.
class RunTemporaries {
public:
    RunTemporaries() = default;
    ~RunTemporaries();
    RunTemporaries(const RunTemporaries&) = delete;
    RunTemporaries& operator=(const RunTemporaries&) = delete;

    // Records a folder just made for the run (nothing is in it yet), with its device and
    // inode. Raises RuntimeError when it cannot be recorded: the folder is then not used.
    void add(const QByteArray& path, unsigned long long device, unsigned long long inode);
    // The folder was removed: it leaves the record (all at once when the object ends).
    void removed(const QByteArray& path);

private:
    std::mutex m_lock;
    QList<QByteArray> m_removed;
};

// Removes the recorded private folders of runs that no longer run (killed), each only when
// it is still the folder recorded and belongs to the running user, with what it holds; they
// leave the record. Raises RuntimeError when the record cannot be read (it is no regular
// file). Each run calls it first.
void RemoveStaleTemporaries();

// The record's file.
QString TemporariesRecordPath();

// What stood beside an office row's input before the row, of the lock names the office may
// leave there.
struct RowLeftovers {
    bool watched = false;
    QSet<QString> before; // full paths that existed
};

// Only a row that goes through the office (officeRoute) is watched.
RowLeftovers LeftoversBefore(const QString& input, bool officeRoute);

// Removes the lock files beside the input that did not exist when the row started.
void RemoveRowLeftovers(const QString& input, const RowLeftovers& before);
