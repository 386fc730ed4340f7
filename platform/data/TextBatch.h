#pragma once
// Many texts one after another in one buffer, as a table copy gathers the texts of a block of
// rows for one conversion: no allocation per text.
#include <QList>
#include <QString>
#include <QStringView>

namespace data {

class TextBatch {
public:
    qsizetype size() const { return m_ends.size(); }
    bool isEmpty() const { return m_ends.isEmpty(); }
    QStringView text(qsizetype i) const
    {
        const qsizetype start = i == 0 ? 0 : m_ends[i - 1];
        return QStringView(m_units).sliced(start, m_ends[i] - start);
    }
    void append(QStringView text)
    {
        m_units.append(text);
        m_ends.append(m_units.size());
    }
    // Room for the units of the texts still to come.
    void reserve(qsizetype units) { m_units.reserve(units); }
    void clear()
    {
        m_units.clear();
        m_ends.clear();
    }

    // For a text decoded in place: the buffer's units, to which the text is appended; then
    // finish() makes them the next text.
    QString& units() { return m_units; }
    void finish() { m_ends.append(m_units.size()); }

private:
    QString m_units;
    QList<qsizetype> m_ends; // where each text ends in m_units
};

} // namespace data
