#pragma once
// The sized text columns of an output table and how many characters each holds now: a
// converted value that would not fit widens its column first.
#include "platform/data/Connection.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace data {

// The length a column created for `column` and holding `limit` characters (-1: any number)
// must be widened to for the text; -1 when the text fits.
int LengthNeeded(const Dialect& dialect, const Column& column, int limit, QStringView text);

class ColumnWidths {
public:
    // columns: the source columns in the order they are written; names: their output names.
    ColumnWidths(Connection& out, const QString& table, const QList<Column>& columns, const QStringList& names);

    // The characters each column holds now (-1: any number).
    const QList<int>& limits() const { return m_limits; }
    // The length column i must be widened to for the text; -1 when the text fits.
    int lengthNeeded(int i, const QString& text) const
    {
        return LengthNeeded(m_out.dialect(), m_columns[i], m_limits[i], text);
    }
    // Widens column i to hold length characters.
    void widen(int i, int length);
    // Widens column i when the text is longer than it holds; true when it did.
    bool fit(int i, const QString& text);
    // True when some column i must hold more than it does to hold lengths[i] characters.
    bool needWidening(const QList<int>& lengths) const;
    // Widens every such column.
    void widenTo(const QList<int>& lengths);

private:
    Connection& m_out;
    QString m_table;
    QList<Column> m_columns;
    QStringList m_names;
    QList<int> m_limits;
};

} // namespace data
