#include "platform/ReplaceFile.h"

#include "platform/FilePlacement.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

int ReplaceFile(const QByteArray& written, const QByteArray& target, std::optional<mode_t> newMode,
                ReplaceFlush flush, int fd)
{
    // The owner and mode are given through a descriptor, so that they go to the file written.
    if (fd < 0 && (fd = ::open(written.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC)) < 0)
        return errno;
    return file_placement::replaceFile(AT_FDCWD, written.constData(), target.constData(), fd, newMode,
                                       flush == ReplaceFlush::BeforeRename);
}

mode_t ProcessUmask()
{
    return file_placement::processUmask();
}

mode_t NewFileModeLessUmask(int mode, mode_t umask)
{
    return static_cast<mode_t>(mode < 0 ? 0666 : mode) & ~umask & 07777;
}

mode_t NewFileModeLessUmask(int mode)
{
    return NewFileModeLessUmask(mode, ProcessUmask());
}
