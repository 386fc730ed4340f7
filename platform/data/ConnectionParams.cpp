#include "platform/data/ConnectionParams.h"

#include <QList>
#include <QPair>
#include <QStringList>

namespace data {

namespace {

using Entry = QPair<QString, QString>;

QList<Entry> SplitEntries(const QString& text)
{
    QList<Entry> entries;
    int i = 0;
    const int n = text.size();
    while (i < n) {
        const int eq = text.indexOf(QLatin1Char('='), i);
        if (eq < 0)
            break;
        const QString key = text.mid(i, eq - i).trimmed();
        i = eq + 1;
        while (i < n && text[i] == QLatin1Char(' '))
            ++i;
        QString value;
        if (i < n && text[i] == QLatin1Char('{')) {
            ++i;
            while (i < n) {
                if (text[i] == QLatin1Char('}')) {
                    if (i + 1 < n && text[i + 1] == QLatin1Char('}')) {
                        value += QLatin1Char('}');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                value += text[i++];
            }
            const int semi = text.indexOf(QLatin1Char(';'), i);
            i = semi < 0 ? n : semi + 1;
        } else {
            const int semi = text.indexOf(QLatin1Char(';'), i);
            value = text.mid(i, semi < 0 ? -1 : semi - i).trimmed();
            i = semi < 0 ? n : semi + 1;
        }
        if (!key.isEmpty())
            entries.append({key, value});
    }
    return entries;
}

void Add(QString& text, const char* key, const QString& value)
{
    text += QLatin1String(key) + QLatin1Char('=') + QuoteConnectionValue(value) + QLatin1Char(';');
}

const QString kMask = QStringLiteral("***");

bool IsWordCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Where the value that starts at i ends: after its closing brace ("}}" stands for "}") or
// quote (a backslash keeps the next character), or, unquoted, before the ";" or "&" that
// ends the entry or the line that ends the text.
int ValueEnd(const QString& text, int i)
{
    const int n = text.size();
    if (i < n && text[i] == QLatin1Char('{')) {
        for (++i; i < n; ++i) {
            if (text[i] != QLatin1Char('}'))
                continue;
            if (i + 1 < n && text[i + 1] == QLatin1Char('}'))
                ++i;
            else
                return i + 1;
        }
        return n;
    }
    if (i < n && (text[i] == QLatin1Char('\'') || text[i] == QLatin1Char('"'))) {
        const QChar quote = text[i];
        for (++i; i < n; ++i) {
            if (text[i] == QLatin1Char('\\'))
                ++i;
            else if (text[i] == quote)
                return i + 1;
        }
        return n;
    }
    while (i < n && text[i] != QLatin1Char(';') && text[i] != QLatin1Char('&') && text[i] != QLatin1Char('\n')
           && text[i] != QLatin1Char('\r'))
        ++i;
    return i;
}

// The text's ";"-separated entries as written; a braced value holding ";" stays in its entry.
QStringList EntriesAsWritten(const QString& text)
{
    QStringList entries;
    int start = 0;
    bool inValue = false;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char(';')) {
            entries << text.mid(start, i - start);
            start = i + 1;
            inValue = false;
        } else if (!inValue && text[i] == QLatin1Char('=')) {
            inValue = true;
            int value = i + 1;
            while (value < text.size() && text[value] == QLatin1Char(' '))
                ++value;
            if (value < text.size() && text[value] == QLatin1Char('{'))
                i = ValueEnd(text, value) - 1;
        }
    }
    entries << text.mid(start);
    return entries;
}

bool IsPasswordKey(const QString& key)
{
    return key.compare(QLatin1String("PWD"), Qt::CaseInsensitive) == 0
        || key.compare(QLatin1String("Password"), Qt::CaseInsensitive) == 0;
}

// Masks the values of the password entries: a key "PWD" or "Password" standing as a word of
// its own, then "=".
QString MaskPasswordEntries(const QString& text)
{
    QString out;
    int copied = 0;
    for (int i = 0; i < text.size(); ++i) {
        int keyLength = 0;
        for (const QLatin1String key : {QLatin1String("password"), QLatin1String("pwd")}) {
            if (QStringView(text).mid(i, key.size()).compare(key, Qt::CaseInsensitive) == 0) {
                keyLength = static_cast<int>(key.size());
                break;
            }
        }
        if (keyLength == 0 || (i > 0 && IsWordCharacter(text[i - 1])))
            continue;
        int at = i + keyLength;
        while (at < text.size() && text[at] == QLatin1Char(' '))
            ++at;
        if (at >= text.size() || text[at] != QLatin1Char('='))
            continue;
        ++at;
        while (at < text.size() && text[at] == QLatin1Char(' '))
            ++at;
        const int end = ValueEnd(text, at);
        if (end == at)
            continue;
        out += text.mid(copied, at - copied) + kMask;
        copied = end;
        i = end - 1;
    }
    return out + text.mid(copied);
}

// Masks the password of every address with one ("scheme://user:password@host").
QString MaskAddressPasswords(const QString& text)
{
    QString out = text;
    for (int at = out.indexOf(QLatin1String("://")); at >= 0; at = out.indexOf(QLatin1String("://"), at + 3)) {
        const int user = at + 3;
        int end = user;
        while (end < out.size() && out[end] != QLatin1Char('@') && out[end] != QLatin1Char('/') && !out[end].isSpace())
            ++end;
        if (end >= out.size() || out[end] != QLatin1Char('@'))
            continue;
        const int colon = out.indexOf(QLatin1Char(':'), user);
        if (colon < 0 || colon >= end)
            continue;
        out.replace(colon + 1, end - colon - 1, kMask);
    }
    return out;
}

} // namespace

QString MaskPasswords(const QString& text)
{
    return MaskAddressPasswords(MaskPasswordEntries(text));
}

QString WithoutPasswordEntries(const QString& text)
{
    QStringList kept;
    for (const QString& entry : EntriesAsWritten(text))
        if (!IsPasswordKey(entry.section(QLatin1Char('='), 0, 0).trimmed()))
            kept << entry;
    return kept.join(QLatin1Char(';'));
}

QString QuoteConnectionValue(const QString& value)
{
    const bool plain = !value.contains(QLatin1Char(';')) && !value.contains(QLatin1Char('{'))
        && !value.contains(QLatin1Char('}')) && value.trimmed() == value;
    if (plain)
        return value;
    QString quoted = value;
    quoted.replace(QLatin1String("}"), QLatin1String("}}"));
    return QLatin1Char('{') + quoted + QLatin1Char('}');
}

QString ConnectionText(const ConnectionParams& p)
{
    QString text;
    Add(text, "Provider", ProviderName(p.engine));
    Add(text, "Data Source", p.server);
    if (p.engine == Engine::PostgreSql && p.port > 0)
        Add(text, "Port", QString::number(p.port));
    if (!p.isFile()) {
        Add(text, "Initial Catalog", p.database);
        Add(text, "User ID", p.user);
    }
    if (p.engine == Engine::SqlServer)
        Add(text, "Auto Translate", p.autoTranslate ? QStringLiteral("True") : QStringLiteral("False"));
    return text;
}

bool ParseConnectionText(const QString& text, ConnectionParams& params)
{
    ConnectionParams p;
    bool haveProvider = false;
    for (const Entry& e : SplitEntries(text)) {
        const QString key = e.first.toLower();
        if (key == QLatin1String("provider"))
            haveProvider = EngineFromProvider(e.second, p.engine);
        else if (key == QLatin1String("data source") || key == QLatin1String("server"))
            p.server = e.second;
        else if (key == QLatin1String("port"))
            p.port = e.second.toInt();
        else if (key == QLatin1String("initial catalog") || key == QLatin1String("database"))
            p.database = e.second;
        else if (key == QLatin1String("user id") || key == QLatin1String("uid"))
            p.user = e.second;
        else if (key == QLatin1String("password") || key == QLatin1String("pwd"))
            p.password = e.second;
        else if (key == QLatin1String("auto translate"))
            p.autoTranslate = e.second.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
    }
    if (!haveProvider)
        return false;
    params = p;
    return true;
}

} // namespace data
