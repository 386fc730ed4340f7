/*
 * Reserves a name no entry had beside an output by creating an empty file exclusively, and removes
 * that file when the object ends.
 */
#include "batch/IntermediateFile.h"

#include "core/Err.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

IntermediateFile::IntermediateFile(const QString& outputPath, const QString& suffix)
{
    for (int n = 0; n < 1000; ++n) {
        const QString candidate = n == 0 ? outputPath + suffix : QStringLiteral("%1.%2%3").arg(outputPath).arg(n).arg(suffix);
        const int fd = ::open(QFile::encodeName(candidate).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            m_path = candidate;
            return;
        }
        // Only a taken name moves on to the next number; any other error stops at once, and at
        // most 1000 names are tried.
        if (errno != EEXIST)
            break;
    }
    throw RuntimeError(errPathFileAccess, QStringLiteral("Cannot make an intermediate file beside %1").arg(outputPath));
}

IntermediateFile::~IntermediateFile()
{
    if (!m_path.isEmpty())
        QFile::remove(m_path);
}
