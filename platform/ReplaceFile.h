#pragma once
// Replacing a file by a complete one written beside it (in its folder, so on its file
// system), for callers that hold paths: the new file takes the mode and owner of the file it
// replaces (a new name gets the mode asked for), reaches the disk when asked, and is renamed
// over the target in one step, so that the target is the old file or the whole new one,
// never a part. Every step is checked (FilePlacement.h, shared with the conversion library):
// the functions return 0 or the errno of the first step that failed, and after a failure the
// target is as it was. The written file is left to the caller to remove. Paths are native
// file names (bytes), so that any name can be replaced.
#include <QByteArray>

#include <optional>
#include <sys/types.h>

// Whether written's data reaches the disk before the rename.
enum class ReplaceFlush { No, BeforeRename };

// The whole replacement of target by written (the complete new file beside it): mode and
// owner, flush, close, rename. newMode: the mode when no target exists (none: written keeps
// its own). fd: written, still open, closed here (also on failure); -1 when it is closed.
int ReplaceFile(const QByteArray& written, const QByteArray& target, std::optional<mode_t> newMode = std::nullopt,
                ReplaceFlush flush = ReplaceFlush::No, int fd = -1);

// The process's umask, read without changing it (safe beside threads that make files).
mode_t ProcessUmask();
// The mode a new output gets: mode (0666 when -1) less the umask (the process's when not given).
mode_t NewFileModeLessUmask(int mode = -1);
mode_t NewFileModeLessUmask(int mode, mode_t umask);
