#pragma once
// The encoding-pair run's look at an input before it converts it: the file has to be in the
// encoding the window's input choice says, so that no file is turned into garbage and
// marked converted.
#include "batch/FileRowRun.h"

#include <cstdint>

// A text (or word-processor) row of the given conversion type: a failure naming the file and
// the first offset whose bytes are no character of the chosen encoding; or, for bytes that
// do decode but that the detector confidently reads as another encoding, a failure and the
// question whether to convert it all the same. Nothing for a file that is what the list
// says, a row of type other (copied unchanged), or a file that is no regular file or cannot
// be read (the conversion reports that).
RowInputCheck CheckSpecInput(const FileRowJob& job, int16_t convType);
