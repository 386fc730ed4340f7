#include "platform/office/UserOffice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>

#include <unistd.h>

namespace office {

namespace {

QByteArray ReadProcFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The arguments of a live process (not a zombie) of this user whose program is the office;
// empty for any other process.
QList<QByteArray> OfficeArguments(const QString& procDir)
{
    if (QFileInfo(procDir).ownerId() != getuid())
        return {};
    const QByteArray name = ReadProcFile(procDir + QStringLiteral("/comm")).trimmed();
    if (name != "soffice.bin" && name != "soffice")
        return {};
    const QByteArray stat = ReadProcFile(procDir + QStringLiteral("/stat"));
    const int end = stat.lastIndexOf(')');
    if (end < 0 || stat.mid(end + 2, 1) == "Z")
        return {};
    // A process that is ending has no command line left; it is nobody's office any more.
    return ReadProcFile(procDir + QStringLiteral("/cmdline")).split('\0');
}

// The profile folder the arguments name, canonical; empty when they name none.
QString ProfileOf(const QList<QByteArray>& arguments)
{
    static const QByteArray key = "-env:UserInstallation=";
    for (const QByteArray& argument : arguments)
        if (argument.startsWith(key))
            return QFileInfo(QUrl(QString::fromUtf8(argument.mid(key.size()))).toLocalFile()).canonicalFilePath();
    return QString();
}

bool StartedByThisProcess(const QList<QByteArray>& arguments)
{
    const QByteArray own = "pipe,name=" + ThisProcessPipePrefix().toUtf8();
    return std::any_of(arguments.begin(), arguments.end(), [&](const QByteArray& a) { return a.contains(own); });
}

}  // namespace

QString OwnPipePrefix() { return QStringLiteral("tezdesk-office-"); }

QString ThisProcessPipePrefix() { return OwnPipePrefix() + QString::number(getpid()) + QLatin1Char('-'); }

bool SharedOfficeRunning(const QString& profileDir)
{
    const QString profile = profileDir.isEmpty() ? QString() : QFileInfo(profileDir).canonicalFilePath();
    if (profile.isEmpty())
        return false;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool isPid = false;
        entry.toLong(&isPid);
        if (!isPid)
            continue;
        const QList<QByteArray> arguments = OfficeArguments(QStringLiteral("/proc/") + entry);
        if (!arguments.isEmpty() && !StartedByThisProcess(arguments) && ProfileOf(arguments) == profile)
            return true;
    }
    return false;
}

}  // namespace office
