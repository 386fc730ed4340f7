#pragma once
// What a document's conversion left as it was because the office would not let it be
// converted: a Word story whose text or font the office does not give, a locked cell of a
// protected sheet, a sheet name that another sheet already has in its converted form. Each is
// named in the run log as it is met, whatever the run-log switch says, and a document stored
// with something left gets one quiet error-log record naming its output and what was left:
// no part of a document stays unconverted without a word.
#include <QList>
#include <QString>
#include <QStringList>

class LeftUnconverted {
public:
    // How many of each kind are named in the record.
    static constexpr int kNamed = 5;

    // Writes the run-log line and counts name as one more of the kind (said as the record
    // says it, e.g. "locked cells of protected sheets").
    void Note(const QString& kind, const QString& name, const QString& line);
    bool any() const { return !m_kinds.isEmpty(); }
    // "<output>: left unconverted: <kind>: <count> (<first names>); ..."
    QString Description(const QString& output) const;
    // When anything was left: the quiet error-log record under the procedure's name.
    void Record(const QString& procName, const QString& output) const;

private:
    struct Kind {
        QString kind;
        qsizetype count = 0;
        QStringList first;
    };
    QList<Kind> m_kinds;
};
