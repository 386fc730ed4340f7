#pragma once
// What the rest of the program calls of Office document conversion: detection of a running
// office suite of the user, start and quit of the program's own office for each kind of
// document, the word processor's Word 97 copy, and the document converters.
//
// The program drives one headless office of its own (platform/office): the Word, Excel and
// PowerPoint "applications" are holds on that one process. A user's own office is never
// used or disturbed.
//
// Failures: the detection, start and quit operations trap their failures, write one
// error-log record under their own name and return false. The Word 97 copy traps nothing:
// a document that cannot be opened or written throws a RuntimeError (core/Err.h) to the
// caller, which marks its row failed; it never leaves a half-written output in place of
// the result. The converters return false when they fail.
#include "core/ConvFlags.h"

#include <QString>

class DlgProgress;

// True when the user runs an office suite of their own (a window of the Office family in the
// original sense); false otherwise and after any failure. The file-list windows report it
// with messages 2005, 2006 and 2007 when they are first loaded and go on loading.
bool DetectWord();
bool DetectExcel();
bool DetectPowerPoint();

// Start the program's office for that kind of document (or join the one already running);
// true when it runs. Callers show message 1013, 1011 or 1012 when this fails.
bool InitWordApp();
bool InitExcelApp();
bool InitPowerPointApp();
// End that hold: ExitExcelApp and ExitPowerPointApp close their kind's documents still open;
// the office process ends when no kind holds it any more. True on success.
bool ExitWordApp();
bool ExitExcelApp();
bool ExitPowerPointApp();

// Writes strInFile as a Word 97 document (an Office XML one when strOutFile's extension
// names that format) to strOutFile; the same path twice converts a file in place. The output
// is written into a temporary file beside it first, which then replaces it.
void WordSaveAsWord8(const QString& strInFile, const QString& strOutFile);

// Document converters: one document from source into target through the running office,
// with the four conversion flags; false when it failed.
bool ConvertDOC(DlgProgress& progress, const QString& sSrc, const QString& sDst, ConvFlags flags);
bool ConvertXLS(DlgProgress& progress, const QString& sSrc, const QString& sDst, ConvFlags flags);
bool ConvertPPT(DlgProgress& progress, const QString& sSrc, const QString& sDst, ConvFlags flags);
