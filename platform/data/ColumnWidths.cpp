/*
 * Tracks how many characters each text column of an output table holds now and widens it through
 * the dialect when a value is longer. Limits start at the dialect's output length for text columns
 * and -1 for others; widen() updates the limit, so later checks compare against the new width.
 */
#include "platform/data/ColumnWidths.h"

namespace data {

int LengthNeeded(const Dialect& dialect, const Column& column, int limit, QStringView text)
{
    // Raw length first: a text no longer than the limit never needs widening, so the dialect's
    // length is computed only for texts that may overflow.
    if (limit < 0 || text.size() <= limit)
        return -1;
    const bool fixed = column.kind == ColumnKind::Char || column.kind == ColumnKind::WChar;
    // A fixed-length value's padding is no part of it.
    QStringView value = text;
    if (fixed)
        while (value.endsWith(QLatin1Char(' ')))
            value.chop(1);
    const int needed = dialect.textLength(value.toString());
    return needed <= limit ? -1 : needed;
}

ColumnWidths::ColumnWidths(Connection& out, const QString& table, const QList<Column>& columns,
                           const QStringList& names)
    : m_out(out), m_table(table), m_columns(columns), m_names(names)
{
    for (const Column& c : columns)
        m_limits << (c.isText() ? out.dialect().outputLength(c) : -1);
}

void ColumnWidths::widen(int i, int length)
{
    m_out.exec(m_out.dialect().widenColumn(m_table, m_names[i], m_columns[i], length));
    m_limits[i] = length;
}

bool ColumnWidths::fit(int i, const QString& text)
{
    const int needed = lengthNeeded(i, text);
    if (needed < 0)
        return false;
    widen(i, needed);
    return true;
}

bool ColumnWidths::needWidening(const QList<int>& lengths) const
{
    // Columns at -1 hold any length and are skipped.
    for (int i = 0; i < lengths.size() && i < m_limits.size(); ++i)
        if (m_limits[i] >= 0 && lengths[i] > m_limits[i])
            return true;
    return false;
}

void ColumnWidths::widenTo(const QList<int>& lengths)
{
    for (int i = 0; i < lengths.size() && i < m_limits.size(); ++i)
        if (m_limits[i] >= 0 && lengths[i] > m_limits[i])
            widen(i, lengths[i]);
}

} // namespace data
