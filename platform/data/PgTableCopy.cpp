#include "platform/data/PgTableCopy.h"

#include "platform/data/BlockPipeline.h"
#include "platform/data/CopyLineConversion.h"
#include "platform/data/PgCopy.h"

#include <QThread>

#include <memory>

namespace data {

namespace {

// Rows are read, converted and written in blocks of at most this many rows and bytes.
constexpr qint64 kBlockRows = 2000;
constexpr qsizetype kBlockBytes = 128 * 1024;

// The columns as they are: COPY writes each in its type's own text form.
QString SelectColumns(const Dialect& d, const QString& table, const QList<Column>& columns)
{
    QStringList names;
    for (const Column& c : columns)
        names << d.quote(c.name);
    return QStringLiteral("SELECT ") + names.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + d.quote(table);
}

} // namespace

bool CopyStreamsServe(const Connection& in, const Connection& out)
{
    // One connection cannot carry two streams at a time.
    return &in != &out && in.dialect().engine() == Engine::PostgreSql && out.dialect().engine() == Engine::PostgreSql;
}

qint64 CopyRowsWithStreams(Connection& in, const QString& inTable, const QList<Column>& columns, Connection& out,
                           const QString& outTable, const QStringList& names, ColumnWidths& widths,
                           const CopyOptions& options, const std::function<void(qint64)>& observer)
{
    PgCopyOut rows(in, SelectColumns(in.dialect(), inTable, columns));
    PgCopyIn into(out, outTable, names);
    // Converting threads as many as keep the writer fed, up to the cores the two servers, the
    // reading and the writing leave: each thread's conversion holds tables of its own.
    const auto conversion = [&](TextConversion c) -> BlockPipeline::Convert {
        const auto lines = std::make_shared<CopyLineConversion>(inTable, columns, out.dialect(), std::move(c));
        return [lines](PipelineBlock& b) { lines->convert(static_cast<CopyBlock&>(b)); };
    };
    std::vector<BlockPipeline::Convert> threads;
    if (options.convertTexts && options.threadConversions)
        for (TextConversion& c : options.threadConversions(std::max(1, QThread::idealThreadCount() - 4)))
            threads.push_back(conversion(std::move(c)));
    // The reading thread alone uses the source connection meanwhile.
    const QList<int> limits = widths.limits();
    qint64 read = 0;
    bool more = true;
    bool started = false;
    BlockPipeline blocks(
        [&]() -> BlockPipeline::BlockPtr {
            if (!started) {
                more = rows.next();
                started = true;
            }
            if (!more)
                return nullptr;
            auto block = std::make_shared<CopyBlock>();
            block->firstRow = read + 1;
            block->limits = limits;
            while (more && block->rows < kBlockRows && block->lines.size() < kBlockBytes) {
                block->lines.append(rows.row());
                block->lines.append('\n');
                ++block->rows;
                more = rows.next();
            }
            read += block->rows;
            return block;
        },
        conversion(options.convertTexts), threads);
    const auto waiting = [&] {
        if (options.progress)
            options.progress(into.rowsSent());
    };
    while (const BlockPipeline::BlockPtr taken = blocks.take(waiting)) {
        const auto& block = static_cast<const CopyBlock&>(*taken);
        if (widths.needWidening(block.longest)) {
            // The stream ends before the table changes, and starts again after it.
            into.pause();
            widths.widenTo(block.longest);
        }
        into.write(block.out, block.rows);
        if (observer)
            observer(into.rowsSent());
        if (options.progress)
            options.progress(into.rowsSent());
    }
    into.finish();
    if (observer)
        observer(into.rowsSent());
    return into.rowsSent();
}

} // namespace data
