#pragma once
// The copy of a file of type other into a new file of an open folder (OutputFolders.h), which
// the run then puts in place: written whole or not at all, the new file removed when the
// input cannot be read, changes while it is read, or the copy cannot be written (a full
// disk). Raises a RuntimeError naming the input or saying what failed.
#include <QByteArray>

// Copies input (a native path) into name, a name no file has in the open folder folder.
// Returns the input's permission bits, which a new output takes (less the umask), as cp
// gives them.
int CopyNativeFileInto(const QByteArray& input, int folder, const QByteArray& name);
