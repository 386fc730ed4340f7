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
// program did not write; and no run may write the record itself, nor anything else in the
// program folder. A run records its outputs on the disk before it puts them in place, so a
// run killed at any moment leaves every output it put in place recorded; a row keeps the
// last few files recorded for it, so that one recorded and never put in place (the run was
// killed between the two) does not hide the one that is there.
//
// Paths are native file names (bytes); the QString forms encode them.
#include "platform/FilePlacement.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

// What may happen at an output for the row reading input: the refusal ("" when the row may
// write it, else why not, naming the output), and the row's own earlier output standing
// there when it is to be replaced (as it stands now).
struct OutputCheck {
    QString refusal;
    std::optional<file_placement::FileMark> replaces;
};

// The check for name in the folder open as folderFd, whose place (its absolute path, links
// resolved, when it was opened) is folderPlace: nothing stands there, or the row's own
// recorded output, unchanged. shown: the output as the row names it. (The folder must not be
// the program folder: ProgramFolderRefusal.)
OutputCheck CheckOutputAt(const QByteArray& input, int folderFd, const QByteArray& folderPlace, const QByteArray& name,
                          const QString& shown);

// The refusal of an output in the program folder.
QString ProgramFolderRefusal(const QString& shown);

// The same for an output path (its folder resolved as it stands now), refusing also a path
// that goes up a folder (".."), the record itself, and anything in the program folder.
QString OutputReplaceRefusal(const QByteArray& input, const QByteArray& output);
QString OutputReplaceRefusal(const QString& input, const QString& output);

// An output to be recorded: the row's input (a path), the output's place (its folder's place
// and its name) and the mark of the file written.
struct OutputRecordLine {
    QByteArray input;
    QByteArray outputPlace;
    file_placement::FileMark written;
};
// Records outputs on the disk, before they are put in place: "" or why they could not be
// recorded (the next run then refuses to write over them, with its reason).
QString RecordOutputs(const std::vector<OutputRecordLine>& lines);

// Records that the row reading input has written the file now at output.
void NoteOutputWritten(const QByteArray& input, const QByteArray& output);
void NoteOutputWritten(const QString& input, const QString& output);

// Why no run can write outputs now ("" when they can): the record's place holds something
// that is no regular file (a FIFO would block every run).
QString OutputRecordRefusal();

// The record's file.
QString OutputRecordPath();
