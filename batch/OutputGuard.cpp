#include "batch/OutputGuard.h"

#include "core/CheckedFileWrite.h"
#include "core/Err.h"
#include "core/OutputRecord.h"

#include <QDir>
#include <QFile>

#include <cstdlib>

namespace {

// The path with its longest existing part resolved by the system; the rest appended as
// written.
QByteArray ResolvedNative(const QByteArray& path)
{
    QByteArray existing = path.startsWith('/') ? path : QFile::encodeName(QDir::currentPath()) + '/' + path;
    QByteArray rest;
    for (;;) {
        if (char* resolved = ::realpath(existing.constData(), nullptr)) {
            QByteArray result(resolved);
            std::free(resolved);
            if (rest.isEmpty())
                return result;
            return (result.endsWith('/') ? result : result + '/') + rest;
        }
        while (existing.size() > 1 && existing.endsWith('/'))
            existing.chop(1);
        const qsizetype slash = existing.lastIndexOf('/');
        rest = existing.mid(slash + 1) + (rest.isEmpty() ? QByteArray() : '/' + rest);
        existing = slash <= 0 ? QByteArray("/") : existing.left(slash);
    }
}

} // namespace

void CheckOutputReplaceable(const QString& input, const QString& output)
{
    const QString refusal = OutputReplaceRefusal(input, output);
    if (!refusal.isEmpty())
        throw RuntimeError(errPathFileAccess, refusal);
}

QString TreeFolderRefusal(const QByteArray& folder, const QByteArray& root)
{
    const QByteArray resolvedRoot = ResolvedNative(root);
    const QByteArray resolved = ResolvedNative(folder);
    const QByteArray prefix = resolvedRoot.endsWith('/') ? resolvedRoot : resolvedRoot + '/';
    if (resolved == resolvedRoot || resolved.startsWith(prefix))
        return QString();
    return QStringLiteral("a symbolic link leads its folder %1 out of the output folder %2 (to %3)")
        .arg(ShownPath(folder), ShownPath(root), ShownPath(resolved));
}

QString TreeOutputRefusal(const QString& output, const QString& why)
{
    return QStringLiteral("%1 is not written: %2").arg(output, why);
}
