#include "platform/data/CopyLineConversion.h"

#include "platform/data/ColumnWidths.h"
#include "platform/data/DataError.h"
#include "platform/data/PgCopy.h"

#include <algorithm>
#include <vector>

namespace data {

CopyLineConversion::CopyLineConversion(const QString& table, const QList<Column>& columns, const Dialect& dialect,
                                       TextConversion convert)
    : m_table(table), m_columns(columns), m_dialect(dialect), m_convert(std::move(convert))
{
    for (const Column& c : columns)
        m_text << (c.isText() && m_convert);
}

void CopyLineConversion::convert(CopyBlock& block) const
{
    const qsizetype n = m_columns.size();
    // The fields of every row, row by row, and for each field to convert the index of its text
    // among the texts to convert (-1 for a field written as it is).
    std::vector<QByteArrayView> fields;
    std::vector<qsizetype> textOf;
    TextBatch texts;
    texts.reserve(block.lines.size());
    // A field that repeats the one in the row above (a column of the same value row after
    // row) is converted once.
    std::vector<qsizetype> above(static_cast<std::size_t>(n), -1);
    QList<QByteArrayView> rowFields;
    const QByteArrayView lines(block.lines);
    qsizetype rows = 0;
    for (qsizetype start = 0; start < lines.size(); ++rows) {
        qsizetype end = lines.indexOf('\n', start);
        if (end < 0)
            end = lines.size();
        SplitCopyRow(lines.sliced(start, end - start), rowFields);
        start = end + 1;
        if (rowFields.size() != n)
            throw DataError(QStringLiteral("Row %1 of table %2 has %3 fields where the table has %4 columns")
                                .arg(block.firstRow + rows)
                                .arg(m_table)
                                .arg(rowFields.size())
                                .arg(n));
        for (qsizetype i = 0; i < n; ++i) {
            const QByteArrayView field = rowFields[i];
            fields.push_back(field);
            if (!m_text[i] || field.isEmpty() || IsCopyNull(field)) {
                textOf.push_back(-1);
                continue;
            }
            const qsizetype up = above[i];
            if (up >= 0 && fields[fields.size() - 1 - n] == field) {
                textOf.push_back(up);
                continue;
            }
            if (!DecodeCopyText(field, texts.units()))
                throw DataError(QStringLiteral("Row %1 of table %2: the value of column %3 is no UTF-8 text")
                                    .arg(block.firstRow + rows)
                                    .arg(m_table, m_columns[i].name));
            texts.finish();
            above[i] = texts.size() - 1;
            textOf.push_back(texts.size() - 1);
        }
    }
    TextBatch converted = texts;
    if (!converted.isEmpty()) {
        const qsizetype failed = m_convert(converted);
        if (failed >= 0) {
            const qsizetype at = static_cast<qsizetype>(std::find(textOf.begin(), textOf.end(), failed) - textOf.begin());
            throw DataError(ConversionFailure(m_table, m_columns[at % n].name, block.firstRow + at / n));
        }
    }

    block.out.clear();
    block.out.reserve(block.lines.size() + block.lines.size() / 8);
    block.longest = QList<int>(n, -1);
    for (std::size_t k = 0; k < fields.size(); ++k) {
        const qsizetype i = static_cast<qsizetype>(k) % n;
        if (i > 0)
            block.out.append('\t');
        const qsizetype t = textOf[k];
        if (t < 0 || converted.text(t) == texts.text(t)) {
            block.out.append(fields[k]);
        } else {
            const int needed = LengthNeeded(m_dialect, m_columns[i],
                                            std::max(block.limits.value(i, -1), block.longest[i]), converted.text(t));
            if (needed >= 0)
                block.longest[i] = needed;
            AppendCopyText(block.out, converted.text(t));
        }
        if (i == n - 1)
            block.out.append('\n');
    }
    // The rows as read are not needed any more: a block waiting to be written holds only its
    // rows to write.
    block.lines = QByteArray();
}

} // namespace data
