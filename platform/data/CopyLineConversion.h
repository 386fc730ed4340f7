#pragma once
// The conversion of rows in COPY's text format, a block of lines at a time: the fields of
// other columns pass as they are (the server's own text form of the value); the texts of text
// columns are converted together, a text repeated row after row once, and written escaped.
// Each object converts on the thread that uses it, with the conversion it was given.
#include "platform/data/BlockPipeline.h"
#include "platform/data/Column.h"
#include "platform/data/Dialect.h"
#include "platform/data/TableCopy.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

namespace data {

// A block of rows: what was read, and what is to be written.
struct CopyBlock : PipelineBlock {
    QByteArray lines;  // the rows as read, each ended by a line feed
    qint64 firstRow = 0; // the number of its first row in the table, from 1
    qint64 rows = 0;
    QList<int> limits; // the characters each output column holds (-1: any number) when it was made

    QByteArray out;        // the rows to write, each ended by a line feed
    QList<int> longest;    // per column: the length it must hold for the block (-1: as it is)
};

class CopyLineConversion {
public:
    // convert: the conversion of the texts; without it nothing is converted.
    CopyLineConversion(const QString& table, const QList<Column>& columns, const Dialect& dialect,
                       TextConversion convert);
    // Fills the block's out and longest from its lines. Throws DataError for a row that cannot
    // be read or a text whose conversion failed, naming its row.
    void convert(CopyBlock& block) const;

private:
    QString m_table;
    QList<Column> m_columns;
    QList<bool> m_text;
    const Dialect& m_dialect;
    TextConversion m_convert;
};

} // namespace data
