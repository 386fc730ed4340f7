/*
 * Tells whether some installed application is set to open a file's type, reading desktop entries
 * and mimeapps association lists from Qt's standard locations. The entries give each id's hidden
 * flag and listed types; the lists add ids per type or remove them. An id opens a type when an
 * association list or its own entry names it for that type and it is installed, not hidden and not
 * removed for that type.
 */
#include "platform/DesktopApplications.h"

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QMimeDatabase>
#include <QSet>
#include <QStandardPaths>
#include <QTextStream>

namespace {

// The groups of a desktop-entry style file: group name -> key -> value.
using KeyFile = QHash<QString, QHash<QString, QString>>;

// An unreadable file gives no groups. Keys before any group header go under the empty group name,
// and a key repeated in a group keeps its last value.
KeyFile ReadKeyFile(const QString& path)
{
    KeyFile groups;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return groups;
    QTextStream in(&file);
    QString group;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            group = line.mid(1, line.size() - 2);
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq > 0)
            groups[group].insert(line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
    }
    return groups;
}

// E.g. "a;b;" gives a and b.
QStringList ListValue(const QString& value)
{
    return value.split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

struct Entry {
    bool hidden = false; // stands for a deleted entry, masking the same id in later folders
    QStringList types;   // the types it says it opens
};

struct Applications {
    // Installed entries by desktop id.
    QHash<QString, Entry> installed;
    // Per type: the entries the association lists add, and those they remove.
    QHash<QString, QSet<QString>> added;
    QHash<QString, QSet<QString>> removed;
};

void ReadEntries(const QString& folder, Applications& apps)
{
    QDirIterator it(folder, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // The id is the path below the folder with "/" as "-"; an earlier folder's entry wins.
        QString id = path.mid(folder.size() + 1);
        // E.g. kde/foo.desktop below the folder becomes kde-foo.desktop.
        id.replace(QLatin1Char('/'), QLatin1Char('-'));
        if (apps.installed.contains(id))
            continue;
        const QHash<QString, QString> keys = ReadKeyFile(path).value(QStringLiteral("Desktop Entry"));
        Entry entry;
        entry.hidden = keys.value(QStringLiteral("Hidden")).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
        entry.types = ListValue(keys.value(QStringLiteral("MimeType")));
        apps.installed.insert(id, entry);
    }
}

void ReadAssociations(const QString& path, Applications& apps)
{
    const KeyFile lists = ReadKeyFile(path);
    // Default and added associations both count as additions; removals are pooled over every list
    // read, so a removal in any list masks an addition from any other.
    for (const char* group : {"Default Applications", "Added Associations"}) {
        const QHash<QString, QString> entries = lists.value(QString::fromLatin1(group));
        for (auto it = entries.begin(); it != entries.end(); ++it)
            for (const QString& id : ListValue(it.value()))
                apps.added[it.key()].insert(id);
    }
    const QHash<QString, QString> removed = lists.value(QStringLiteral("Removed Associations"));
    for (auto it = removed.begin(); it != removed.end(); ++it)
        for (const QString& id : ListValue(it.value()))
            apps.removed[it.key()].insert(id);
}

Applications ReadApplications()
{
    Applications apps;
    // Qt lists the user's own folder before the system ones, so the user's entries come first.
    const QStringList entryFolders = QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
    for (const QString& folder : entryFolders)
        ReadEntries(folder, apps);
    QStringList lists;
    for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation))
        lists << folder + QStringLiteral("/mimeapps.list");
    for (const QString& folder : entryFolders)
        lists << folder + QStringLiteral("/mimeapps.list") << folder + QStringLiteral("/defaults.list");
    for (const QString& path : lists)
        ReadAssociations(path, apps);
    return apps;
}

// Whether the installed entry id opens files of the type.
bool Opens(const Applications& apps, const QString& id, const QString& type)
{
    const auto entry = apps.installed.constFind(id);
    // An id counts only when installed, not hidden and not removed for this very type.
    return entry != apps.installed.constEnd() && !entry->hidden && !apps.removed.value(type).contains(id);
}

} // namespace

bool HasApplicationFor(const QString& file)
{
    // The file's own type, its aliases and every type it inherits from are tried, in that order;
    // all files are read again on each call.
    const QMimeType mime = QMimeDatabase().mimeTypeForFile(file);
    QStringList types{mime.name()};
    types << mime.aliases() << mime.allAncestors();
    const Applications apps = ReadApplications();
    for (const QString& type : types) {
        // The association lists are checked before the entries' own type lists; either match ends
        // the search.
        for (const QString& id : apps.added.value(type))
            if (Opens(apps, id, type))
                return true;
        for (auto it = apps.installed.begin(); it != apps.installed.end(); ++it)
            if (it->types.contains(type) && Opens(apps, it.key(), type))
                return true;
    }
    return false;
}
