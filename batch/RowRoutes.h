#pragma once
// The routes one file takes, shared by the row runs and the folder-tree run. Each writes the
// output into the slot it is given (OutputFolders.h), whole or not at all, and raises a
// RuntimeError naming the file when it fails; the run puts the output in place. output is
// the output the slot's file becomes, as messages name it.
#include "batch/InOrderRun.h"
#include "core/ConvFlags.h"
#include "core/LostCharacters.h"

#include <QString>

#include <cstdint>

struct FileRowJob;

// The library's whole-file conversion by the four flags, into the slot (on a worker thread,
// the interface thread waiting); returns the characters the output's code page could not
// hold.
LostCharacters ConvertTextFile(const QString& input, const QString& output, OutputSlot& into, ConvFlags flags,
                               int32_t tag);

// The encoding pair's conversion: the library's whole-file conversion with a type and option
// (the same way), an 8-bit input that is UTF-8 written in the type's 8-bit target like any
// other; returns the characters the output's code page could not hold.
LostCharacters ConvertFileTyped(const QString& input, const QString& output, OutputSlot& into, int32_t type,
                                int32_t option, int32_t flag);

// An unchanged copy (the same way).
void CopyUnchanged(const QString& input, OutputSlot& into);

// A Word document converted by ConvertDOC in one load and one store: its text in every story
// by the library's string conversion with the four flags, the output font, the document
// properties; written in the format the output's name (outputName) asks for, through the
// stage. false from ConvertDOC fails the file with RecordedRowFailure, after logging
// "..Document ConvertError".
void ConvertWordDocument(const QString& input, OutputSlot& into, const QString& outputName, ConvFlags flags);

// The same routes as pool works (InOrderRun): the library's file conversions on the pool
// thread's statement (TypedFileWork: the encoding pair's) and the copy.
PoolWork TextFileWork(const QString& input, const QString& output, ConvFlags flags, int32_t tag);
PoolWork TypedFileWork(const QString& input, const QString& output, int32_t type, int32_t option, int32_t flag);
PoolWork CopyWork(const QString& input);
// A pool work run on the interface thread's statement on a worker thread, the interface
// thread waiting; returns the characters its output could not hold.
LostCharacters RunWorkOnWorker(const PoolWork& work, OutputSlot& into);
// A row of the Word or HTML window as pool work: a text row through the library (with its
// charset tag when the row asks for one), a Word row none (it runs on the interface thread),
// any other row copied.
PoolWork TextOrCopyRowWork(const FileRowJob& job, ConvFlags flags);
