/*
 * Opens unbuffered and reads one byte, which catches failures that opening alone misses; an empty
 * file counts as readable.
 */
#include "platform/UnreadableReason.h"

#include <QFile>

QString UnreadableReason(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return file.errorString();
    char first = 0;
    if (file.read(&first, 1) < 0)
        return file.errorString();
    return QString();
}
