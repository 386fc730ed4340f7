#pragma once
// The hidden copy an Access-type run writes beside an output file it replaces: ".tezc-" and
// six letters or digits in the output's folder, renamed over the output once every table is
// in it. While a copy is written its path stands in a list in the program folder, so the copy
// of a run that was killed is removed the next time the program starts, with the journal the
// database engine kept beside it. Only a listed file that still has such a name and belongs to
// the user running the program is removed.
#include <QString>

// A new, empty copy beside path, listed; "" when none can be made, and raises why when the
// list cannot be kept. It is private to the user until it replaces path (ReplaceFile), when it
// takes path's mode and owner.
QString NewHiddenCopyBeside(const QString& path);
// The copy was renamed over its output or removed: it leaves the list.
void ForgetHiddenCopy(const QString& copy);
// Removes the listed copies that killed runs left, and empties the list (at start-up, while
// no run of this program folder can be writing).
void RemoveKilledRunCopies();
