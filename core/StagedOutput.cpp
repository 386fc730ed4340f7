/*
 * Keeps a process-wide hash from staged path to output under one mutex, filled and emptied by the
 * objects' lifetimes and read by lookups.
 */
#include "core/StagedOutput.h"

#include <QHash>

#include <mutex>

namespace {

std::mutex gLock;

QHash<QString, QString>& Staged()
{
    static QHash<QString, QString> staged;
    return staged;
}

} // namespace

StagedOutputName::StagedOutputName(const QString& staged, const QString& output) : m_staged(staged)
{
    const std::lock_guard hold(gLock);
    Staged().insert(staged, output);
}

StagedOutputName::~StagedOutputName()
{
    const std::lock_guard hold(gLock);
    Staged().remove(m_staged);
}

QString ShownOutput(const QString& path)
{
    const std::lock_guard hold(gLock);
    // A path that is not registered comes back unchanged as the default value.
    return Staged().value(path, path);
}
