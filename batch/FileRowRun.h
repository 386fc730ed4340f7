#pragma once
// The one row loop of the file-list runs (HTML, Word, Excel, PowerPoint, encoding pair): it
// skips processed rows, refuses a row whose output is its input, makes the output folder,
// hands the row to the run's route, marks the row done or failed, selects it and keeps it in
// view, sets the processed bit, moves the progress bar, and ends with the run's summary.
// Rows the run's pool route takes convert several at once (InOrderRun); everything the
// window shows and logs still happens row by row, in row order. A row writes over no file
// but its own earlier output (core/OutputRecord.h), and no two rows write one output.
#include "batch/InOrderRun.h"
#include "core/LostCharacters.h"
#include "core/Err.h"

#include <QString>

#include <cstdint>
#include <functional>

class FlexGrid;

struct FileRowJob {
    int row;
    QString input;
    QString output;
    int32_t rowWord;
};

// Converts one row's input into its output, written into the slot the run gives it, and
// returns the characters the output's code page could not hold (recorded in the row's turn).
// It raises a RuntimeError whose description says why when the row fails; the loop records
// it and goes on with the next row.
using FileRowRoute = std::function<LostCharacters(const FileRowJob&, OutputSlot&)>;

// A route's failure whose record the converter has written already: the row fails without a
// second record.
class RecordedRowFailure : public RuntimeError {
public:
    using RuntimeError::RuntimeError;
};

// What a run's look at a row's input found before it converts the row: nothing (both
// empty); a failure, with which the row fails; or a failure and a question, which is put to
// the user in the row's turn: the row converts only after "是", and fails with the failure
// after "否" and in an unattended run.
struct RowInputCheck {
    QString failure;
    QString question;
};
using FileRowInputCheck = std::function<RowInputCheck(const FileRowJob&)>;

struct FileRowRunSetup {
    QString runName;              // error-log name of the run ("ExecuteHtmlConv" ...)
    int summaryId;                // first line of the summary (4031 ...)
    FileRowInputCheck inputCheck = {}; // none: every input is taken as it is
};

// Runs every unprocessed row through route with the progress dialog loaded and shown once.
// A failure outside the rows (also outputs that cannot be recorded at all) is written with
// ErrorLog(runName) and ends the run without a summary. Returns true when the loop reached
// its end.
bool RunFileRows(FlexGrid* grid, const FileRowRunSetup& setup, const FileRowRoute& route);

// A row's work on a pool thread (PoolWork), or an empty one for a row that route handles on
// the interface thread.
using FileRowPoolRoute = std::function<PoolWork(const FileRowJob&)>;

// The same, with the rows poolRoute takes converted several at once (InOrderRun): they are
// still marked, selected, logged and counted in row order, each once its output is safely
// on the disk.
bool RunFileRows(FlexGrid* grid, const FileRowRunSetup& setup, const FileRowRoute& route,
                 const FileRowPoolRoute& poolRoute);

// A row failure's record: "file: reason" under the run's name, quietly.
void LogRowFailure(const QString& runName, const QString& file, const QString& reason);

// The summary box of a run (first line, CR LF, 4025; information icon; program title), with
// 4101 on a line of its own when some files lost characters, unless the scheduler runs the
// project.
void ShowRunSummary(int summaryId, bool charactersLost = false);

// Raises a RuntimeError naming the input and why the system cannot read it when a library
// call could not read it (the library says only that).
void CheckInputRead(int32_t rc, const QString& file);
// Raises a RuntimeError when the library's file conversion of input into output on the
// statement hStmt did not return 0 (rc): it names both files and says why, in the system's
// words where a file could not be read or written and by the library's code.
void CheckLibraryResult(int32_t rc, int32_t hStmt, const QString& input, const QString& output);
