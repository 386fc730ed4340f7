#include "database/TableEntry.h"

QString TableEntry::text() const
{
    return database.isEmpty() ? table : database + QLatin1Char('.') + table;
}

TableEntry TableEntryFromText(const QString& text, const QString& database)
{
    // Without a database the text is the table's name alone, dots and all (text() writes it so).
    if (database.isEmpty())
        return {QString(), text};
    const QString prefix = database + QLatin1Char('.');
    if (text.startsWith(prefix) && text.size() > prefix.size())
        return {database, text.mid(prefix.size())};
    const int dot = text.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return {QString(), text};
    return {text.left(dot), text.mid(dot + 1)};
}
