#pragma once
// Putting a complete file in place, in plain POSIX calls and without Qt, so that the
// conversion library and the program take the same steps. A file is written under a name of
// its own in a folder, given its owner and mode, flushed and closed, and only then renamed
// into place; every step is checked. Folders are given as open folders (or AT_FDCWD with
// paths), so that what is written cannot be led elsewhere by a link or a folder swapped
// meanwhile. Functions return 0 (or a descriptor) on success, else the errno of the first
// step that failed (negated where a descriptor is returned).
#include <cstdint>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>

namespace file_placement {

// What shows that a file is the one seen before: identity, size and modification time.
struct FileMark {
    uint64_t device = 0;
    uint64_t inode = 0;
    uint64_t size = 0;
    int64_t mtimeNs = 0;
    bool operator==(const FileMark&) const = default;
};
FileMark markOf(const struct stat& st);

// The process's umask, read without changing it (safe beside threads that make files).
mode_t processUmask();

// Gives the open file fd the owner and mode of replaced (owner first: changing the owner may
// clear the set-id bits that the mode then gives back), or mode when replaced is null.
int takeOverAttributes(int fd, const struct stat* replaced, mode_t mode);

// Flushes fd to the disk when asked, then closes it (also when the flush failed).
int flushAndClose(int fd, bool flush);

// The whole replacement of target by written, both names in folder (written complete beside
// target, fd still open on it): the owner and mode of the file at target (newMode when there
// is none; none given: written keeps its own), the flush when asked, the close (fd is closed
// also on failure), the rename. After a failure target is as it was and written is left to
// the caller to remove.
int replaceFile(int folder, const char* written, const char* target, int fd, std::optional<mode_t> newMode,
                bool flush);

// A new file name in folder, made exclusively and without following a link, mode 0600:
// the descriptor (open to write and to read back) or -errno.
int createNew(int folder, const char* name);
// A new file named prefix and six letters or digits: the descriptor or -errno; name is set.
int createTemporary(int folder, const std::string& prefix, std::string& name);
// A new folder named prefix and six letters or digits, mode 0700: 0 or the errno; name is set.
int createTemporaryFolder(int folder, const std::string& prefix, std::string& name);

// Opens the folder name in folder without following a link; made first (0777 less the umask)
// when it is missing and create is set: the descriptor or -errno (ELOOP when a link stands
// there, ENOTDIR when a file does). pathOnly opens it only as a place to reach names in
// (O_PATH: no read permission needed, no flush possible).
int openFolder(int folder, const char* name, bool create, bool pathOnly = false);

// Puts from (in fromFolder) in place as to (in toFolder) only while nothing stands at to: in
// one step where the file system can (renameat2 with RENAME_NOREPLACE), else by a link and
// the removal of from. EEXIST when something stands at to, which is then left as it was.
int placeNew(int fromFolder, const char* from, int toFolder, const char* to);

// Replaces to by from only while to is still the file expected: exchanged in one step and
// the file taken out compared with expected (and put back when it is another, giving
// EEXIST); where the file system cannot exchange, compared first and then renamed over. The
// file taken out is removed.
int replaceExpected(int fromFolder, const char* from, int toFolder, const char* to, const FileMark& expected);

// Removes what a private folder holds (entries of its own, without following links,
// folders inside it with what they hold) and then the folder itself: 0 or the first errno.
int removeFolderTree(int folder, const char* name);

} // namespace file_placement
