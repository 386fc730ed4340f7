#pragma once
// The run log, the error log and their writers.
#include <QString>

// Run-log switch: off from start-up; the run log is written only while it is on.
extern bool gbRunLog;
// Run-log and error-log paths (program folder, program name, ".LOG" / ".ERR").
extern QString gsLogFile;
extern QString gsErrFile;

// The text as the logs write it: a text of more than 4096 characters (a path or a name
// gone wild) keeps its first and its last 2048 around a marker saying how many were left out;
// control characters (line breaks, escapes, direction marks) are written as readable escapes
// (\n, \r, \x1b, \u202e), so that no name can break a record, forge a line or steer a
// terminal. Tabs stay.
QString LoggedText(const QString& text);
// "YYYY-MM-DD HH:MM:SS => text" with the current time: a run-log line without its line break.
QString TimeStamped(const QString& text);
// Appends TimeStamped(LoggedText(text)) to the given file (default gsLogFile) while gbRunLog is on.
void WriteLog(const QString& text, const QString& file = QString());
// Appends the text (LoggedText) and CR LF to the file, always.
void WriteTEXT(const QString& text, const QString& file);
// Appends a run-log line to gsLogFile whatever the run-log switch says: for what nobody saw
// happen (an unattended run's questions, characters a file could not hold).
void WriteRunLogLine(const QString& text);

// Error-log writers: call them inside the catch block of a trapping procedure (the failure
// in flight is recorded) or after Err() was set. ErrorLog beeps; ErrorLogQuiet does not;
// ErrorLogAsk beeps, then asks whether to go on and returns vbYes or vbNo.
void ErrorLog(const QString& procName);
void ErrorLogQuiet(const QString& procName);
int ErrorLogAsk(const QString& procName);

// The record of lines 2 to 6 for the current failure (without the time line).
QString ErrorRecordBody(const QString& procName, int number, const QString& description);

// Delete the run log / error log when larger than limitKB * 1024 bytes.
void CheckLogFileSize(int limitKB = 100);
void CheckErrFileSize(int limitKB = 100);
