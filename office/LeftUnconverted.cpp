/*
 * Collects, per kind in the order first met, a count of every Note and up to kNamed of its names,
 * and turns them into one description line and, through the shared error object, one quiet
 * error-log record.
 */
#include "office/LeftUnconverted.h"

#include "core/Err.h"
#include "core/Log.h"
#include "office/OfficeFailure.h"

#include <algorithm>

void LeftUnconverted::Note(const QString& kind, const QString& name, const QString& line)
{
    WriteRunLogLine(line);
    auto it = std::find_if(m_kinds.begin(), m_kinds.end(), [&](const Kind& k) { return k.kind == kind; });
    if (it == m_kinds.end())
        it = m_kinds.insert(m_kinds.end(), Kind{kind, 0, {}});
    if (it->first.size() < kNamed)
        it->first.append(name);
    ++it->count;
}

QString LeftUnconverted::Description(const QString& output) const
{
    QStringList kinds;
    for (const Kind& k : m_kinds) {
        // Seven notes of a kind with five names kept read "<kind>: 7 (n1, n2, n3, n4, n5, ...)";
        // at five or fewer no ellipsis is added.
        const QString more = k.count > k.first.size() ? QStringLiteral(", ...") : QString();
        kinds << QStringLiteral("%1: %2 (%3%4)").arg(k.kind).arg(k.count).arg(k.first.join(QStringLiteral(", ")), more);
    }
    return output + QStringLiteral(": left unconverted: ") + kinds.join(QStringLiteral("; "));
}

void LeftUnconverted::Record(const QString& procName, const QString& output) const
{
    if (!any())
        return;
    Err().Set(errAutomation, Description(output));
    ErrorLogQuiet(procName);
    Err().Clear();
}
