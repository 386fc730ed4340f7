#pragma once
// Which existing files a run may write over. A project, its side file or a row of Sched.lst
// may come from someone else and name any file as an output, and the scheduler runs projects
// without asking: so a run writes new files, and writes over an existing one only when it is
// the same row's own earlier output, unchanged since the program wrote it.
//
// The program keeps a record of the outputs its runs wrote (Outputs.lst in the program
// folder, kept across restarts): for each, the row's input and output, and the written
// file's device, inode, size and modification time. A project cannot know these of a file
// on the machine that runs it, so no project can make the record vouch for a file the
// program did not write; and no run may write the record itself.
//
// Paths are native file names (bytes); the QString forms encode them.
#include <QByteArray>
#include <QString>

// Why the row reading input may not write output ("" when it may): an entry (file, folder,
// link) stands at output that is not the row's own recorded output, unchanged; the output
// path goes up a folder (".."); or it is the record itself. The text names the output.
QString OutputReplaceRefusal(const QByteArray& input, const QByteArray& output);
QString OutputReplaceRefusal(const QString& input, const QString& output);

// Records that the row reading input has written the file now at output. The record is
// kept in memory at once and reaches its file when OutputRecordScope ends (or sooner when
// much is waiting); a record that cannot be written is logged, and the next run then
// refuses to write over that file.
void NoteOutputWritten(const QByteArray& input, const QByteArray& output);
void NoteOutputWritten(const QString& input, const QString& output);

// While one is alive, the records of the outputs written go to the file together when it
// ends (a run holds one); without one each record is written at once.
class OutputRecordScope {
public:
    OutputRecordScope();
    ~OutputRecordScope();
    OutputRecordScope(const OutputRecordScope&) = delete;
    OutputRecordScope& operator=(const OutputRecordScope&) = delete;
};

// The record's file.
QString OutputRecordPath();
