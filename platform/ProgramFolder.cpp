/*
 * Finds the program folder and the installed data, fills the program folder from that data once
 * per folder per process, and tells whether a path lies in the program folder. ProgramFolder makes
 * the folder and then calls FillProgramFolder with InstalledDataFolder. IsInProgramFolder compares
 * stat identities through IsProgramFolder, which calls ProgramFolder again and so may make and
 * fill the folder.
 */
#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>

#include <cstdio>
#include <sys/stat.h>

QString PathJoin(const QString& folder, const QString& name)
{
    // Example: "/a/" and "b" give "/a/b", and "/a" and "b" give the same.
    if (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

QString InstalledDataFolder()
{
    QString fromEnv = qEnvironmentVariable("TEZDESK_DATA_DIR");
    if (!fromEnv.isEmpty())
        return fromEnv;
    // Candidates are relative to the executable's folder: the build tree's data first, then the
    // installed share folder. The result is empty when neither exists.
    QDir exeDir(QCoreApplication::applicationDirPath());
    for (const QString& candidate : {QStringLiteral("../data"), QStringLiteral("../share/tezdesk")}) {
        if (QFileInfo::exists(exeDir.filePath(candidate)))
            return QDir::cleanPath(exeDir.filePath(candidate));
    }
    return QString();
}

QStringList ProgramLibraryCandidates(const QString& fileName)
{
    QStringList candidates;
    const QString envDir = qEnvironmentVariable("TEZDESK_LIB_DIR");
    if (!envDir.isEmpty())
        candidates << QDir(envDir).filePath(fileName);
    // Without a QCoreApplication instance, applicationDirPath cannot be used, so only the
    // environment folder is offered.
    if (QCoreApplication::instance())
        for (const char* folder : {"../lib/", "../lib/tezdesk/"})
            candidates << QDir(QCoreApplication::applicationDirPath()).filePath(QLatin1String(folder) + fileName);
    return candidates;
}

namespace {

// The help page belongs to the installation, not to the user: a newer installed page
// replaces the program folder's copy, written beside it first and then renamed over it.
const QLatin1String kHelpPage("tezhelp.html");

void RefreshHelpPage(const QString& installed, const QString& target)
{
    const QFileInfo source(installed);
    const QFileInfo copy(target);
    // Skipped while the copy is not older than the installed page.
    if (copy.exists() && source.lastModified() <= copy.lastModified())
        return;
    const QString temporary = target + QStringLiteral(".new");
    // A .new file left from an earlier failed run would make QFile::copy fail, so it is removed
    // first.
    QFile::remove(temporary);
    if (!QFile::copy(installed, temporary))
        return;
    QFile written(temporary);
    // The copy carries the installed page's time, so an unchanged page is not copied again.
    if (!written.open(QIODevice::ReadWrite) || !written.setFileTime(source.lastModified(), QFileDevice::FileModificationTime)) {
        QFile::remove(temporary);
        return;
    }
    written.close();
    // std::rename replaces an existing target in one step, which QFile::rename does not do.
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) != 0)
        QFile::remove(temporary);
}

} // namespace

void FillProgramFolder(const QString& folder, const QString& dataFolder)
{
    if (dataFolder.isEmpty())
        return;
    QDir data(dataFolder);
    // The absence of PCTS.LST marks a folder never filled; it is tested once, before the loop.
    const bool firstFill = !QFileInfo::exists(PathJoin(folder, QStringLiteral("PCTS.LST")));
    const QStringList entries = data.entryList(QDir::Files);
    for (const QString& name : entries) {
        const QString target = PathJoin(folder, name);
        if (name == kHelpPage) {
            RefreshHelpPage(data.filePath(name), target);
            continue;
        }
        // Files already in the folder are never overwritten.
        if (QFileInfo::exists(target))
            continue;
        const bool conversionTable = name.endsWith(QLatin1String(".cct"), Qt::CaseInsensitive);
        if (conversionTable || firstFill)
            QFile::copy(data.filePath(name), target);
    }
}

QString ProgramFolder()
{
    // Read each time, so that a test can point the program at a fresh folder.
    QString home = qEnvironmentVariable("TEZDESK_HOME");
    if (home.isEmpty())
        home = QDir::homePath() + QStringLiteral("/.local/share/tezdesk");
    QDir().mkpath(home);
    const QString folder = QDir::cleanPath(QFileInfo(home).absoluteFilePath());
    // Remembers the folders already filled, so each folder is filled at most once per process
    // however often ProgramFolder is called.
    static QSet<QString> filled;
    if (!filled.contains(folder)) {
        filled.insert(folder);
        FillProgramFolder(folder, InstalledDataFolder());
    }
    return folder;
}

bool IsProgramFolder(unsigned long long device, unsigned long long inode)
{
    struct stat st {};
    // stat follows links, so a link to the program folder compares equal.
    return ::stat(QFile::encodeName(ProgramFolder()).constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
           static_cast<unsigned long long>(st.st_dev) == device && static_cast<unsigned long long>(st.st_ino) == inode;
}

bool IsInProgramFolder(const QString& path)
{
    QString folder = QFileInfo(path).absoluteFilePath();
    struct stat st {};
    // Level 0 tests the path itself and level 1 its parent: for "<folder>/x.lst", the file fails
    // the directory test and its parent matches.
    for (int level = 0; level < 2; ++level) {
        if (::stat(QFile::encodeName(folder).constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
            IsProgramFolder(st.st_dev, st.st_ino))
            return true;
        folder = QFileInfo(folder).absolutePath();
    }
    return false;
}
