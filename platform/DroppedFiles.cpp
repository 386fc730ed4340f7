/*
 * Turns the local-file URLs of a drop into paths with native separators and skips other URLs; the
 * list is empty for null data or data without URLs.
 */
#include "platform/DroppedFiles.h"

#include <QDir>
#include <QMimeData>
#include <QUrl>

QStringList DroppedFiles(const QMimeData* data)
{
    QStringList paths;
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            paths << QDir::toNativeSeparators(url.toLocalFile());
    return paths;
}
