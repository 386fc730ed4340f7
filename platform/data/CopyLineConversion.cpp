#include "platform/data/CopyLineConversion.h"

#include "platform/data/ColumnWidths.h"
#include "platform/data/DataError.h"
#include "platform/data/PgCopy.h"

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
    block.out.clear();
    block.out.reserve(block.lines.size() + block.lines.size() / 8);
    block.longest = QList<int>(m_columns.size(), -1);
    QList<QByteArrayView> fields;
    // The conversion of a text is the same wherever it stands: a value repeated in the block
    // (a column of a few distinct values) is converted once.
    QHash<QString, QString> converted;
    const QByteArrayView lines(block.lines);
    qsizetype start = 0;
    qint64 number = block.firstRow;
    try {
        while (start < lines.size()) {
            qsizetype end = lines.indexOf('\n', start);
            if (end < 0)
                end = lines.size();
            convertRow(lines.sliced(start, end - start), number++, block, fields, converted);
            start = end + 1;
        }
    } catch (const DataError& e) {
        block.failure = e.description();
    } catch (const std::exception& e) {
        // Nothing else may leave a conversion thread.
        block.failure = QStringLiteral("Rows %1 to %2 of table %3 could not be converted: %4")
                            .arg(block.firstRow)
                            .arg(block.firstRow + block.rows - 1)
                            .arg(m_table, QString::fromLocal8Bit(e.what()));
    }
}

void CopyLineConversion::convertRow(QByteArrayView row, qint64 number, CopyBlock& block,
                                    QList<QByteArrayView>& fields, QHash<QString, QString>& seen) const
{
    SplitCopyRow(row, fields);
    const int n = static_cast<int>(m_columns.size());
    if (fields.size() != n)
        throw DataError(QStringLiteral("Row %1 of table %2 has %3 fields where the table has %4 columns")
                            .arg(number)
                            .arg(m_table)
                            .arg(fields.size())
                            .arg(n));
    QByteArray& out = block.out;
    QString value;
    for (int i = 0; i < n; ++i) {
        const QByteArrayView field = fields[i];
        if (i > 0)
            out.append('\t');
        if (!m_text[i] || field.isEmpty() || IsCopyNull(field)) {
            out.append(field);
            continue;
        }
        if (!DecodeCopyText(field, value))
            throw DataError(QStringLiteral("Row %1 of table %2: the value of column %3 is no UTF-8 text")
                                .arg(number)
                                .arg(m_table, m_columns[i].name));
        auto known = seen.constFind(value);
        if (known == seen.cend())
            known = seen.insert(value, m_convert(value));
        const QString& converted = known.value();
        const int needed = LengthNeeded(m_dialect, m_columns[i], std::max(block.limits.value(i, -1), block.longest[i]),
                                        converted);
        if (needed >= 0)
            block.longest[i] = needed;
        if (converted == value)
            out.append(field);
        else
            AppendCopyText(out, converted);
    }
    out.append('\n');
}

} // namespace data
