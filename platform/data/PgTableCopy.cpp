#include "platform/data/PgTableCopy.h"

#include "platform/data/CopyLineConversion.h"
#include "platform/data/PgCopy.h"

#include <QThread>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>

namespace data {

namespace {

// Rows are read, converted and written in blocks of at most this many rows and bytes.
constexpr qint64 kBlockRows = 2000;
constexpr qsizetype kBlockBytes = 256 * 1024;
// Threads converting blocks beside the one that reads and writes.
constexpr int kMaxConversionThreads = 4;

// The columns as they are: COPY writes each in its type's own text form.
QString SelectColumns(const Dialect& d, const QString& table, const QList<Column>& columns)
{
    QStringList names;
    for (const Column& c : columns)
        names << d.quote(c.name);
    return QStringLiteral("SELECT ") + names.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + d.quote(table);
}

using BlockPtr = std::shared_ptr<CopyBlock>;

// Converts blocks on threads of their own, each with its own conversion; the blocks are handed
// back in the order they came. Without conversions for threads, a block is converted at once
// on the calling thread.
class BlockConversion {
public:
    BlockConversion(const QString& table, const QList<Column>& columns, const Dialect& dialect,
                    const CopyOptions& options)
    {
        const int threads = std::min(kMaxConversionThreads, QThread::idealThreadCount() - 1);
        std::vector<TextConversion> conversions;
        if (options.convertText && options.threadConversions && threads > 1)
            conversions = options.threadConversions(threads);
        if (conversions.size() < 2) {
            m_here = std::make_unique<CopyLineConversion>(table, columns, dialect, options.convertText);
            return;
        }
        for (TextConversion& c : conversions)
            m_converters.push_back(std::make_unique<CopyLineConversion>(table, columns, dialect, std::move(c)));
        try {
            for (std::size_t i = 0; i < m_converters.size(); ++i)
                m_threads.emplace_back([this, i] { work(*m_converters[i]); });
        } catch (const std::system_error&) {
            // No more threads to be had: the blocks are converted here.
            stop();
            m_here = std::make_unique<CopyLineConversion>(table, columns, dialect, options.convertText);
        }
    }

    ~BlockConversion() { stop(); }

    // Blocks handed in and not yet taken back.
    std::size_t pending() const { return m_order.size(); }

    void add(BlockPtr block)
    {
        m_order.push_back(block);
        if (m_here) {
            m_here->convert(*block);
            return;
        }
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_queue.push_back(std::move(block));
        }
        m_work.notify_one();
    }

    // The oldest block, once it is converted.
    BlockPtr take()
    {
        BlockPtr block = m_order.front();
        m_order.pop_front();
        if (!m_here) {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_done.wait(lock, [&] { return m_converted.count(block.get()) > 0; });
            m_converted.erase(block.get());
        }
        return block;
    }

private:
    void stop()
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_work.notify_all();
        for (std::thread& t : m_threads)
            t.join();
        m_threads.clear();
    }

    void work(const CopyLineConversion& converter)
    {
        for (;;) {
            BlockPtr block;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_work.wait(lock, [&] { return m_stop || !m_queue.empty(); });
                if (m_stop)
                    return;
                block = std::move(m_queue.front());
                m_queue.pop_front();
            }
            converter.convert(*block);
            {
                const std::lock_guard<std::mutex> lock(m_mutex);
                m_converted.insert(block.get());
            }
            m_done.notify_all();
        }
    }

    std::unique_ptr<CopyLineConversion> m_here;
    std::vector<std::unique_ptr<CopyLineConversion>> m_converters;
    std::vector<std::thread> m_threads;
    std::deque<BlockPtr> m_order; // the calling thread's only
    std::mutex m_mutex;
    std::condition_variable m_work;
    std::condition_variable m_done;
    std::deque<BlockPtr> m_queue;
    std::set<const CopyBlock*> m_converted;
    bool m_stop = false;
};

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
    BlockConversion conversion(inTable, columns, out.dialect(), options);
    const std::size_t inFlight = 2 * std::max<std::size_t>(1, QThread::idealThreadCount());
    const auto writeOldest = [&] {
        const BlockPtr block = conversion.take();
        if (!block->failure.isNull())
            in.fail(block->failure);
        if (widths.needWidening(block->longest)) {
            // The stream ends before the table changes, and starts again after it.
            into.pause();
            widths.widenTo(block->longest);
        }
        into.write(block->out, block->rows);
        if (observer)
            observer(into.rowsSent());
    };
    qint64 read = 0;
    BlockPtr block;
    for (bool more = rows.next(); more || block;) {
        if (!block) {
            block = std::make_shared<CopyBlock>();
            block->firstRow = read + 1;
            block->limits = widths.limits();
        }
        if (more) {
            block->lines.append(rows.row());
            block->lines.append('\n');
            ++block->rows;
            ++read;
            more = rows.next();
        }
        if (!more || block->rows == kBlockRows || block->lines.size() >= kBlockBytes) {
            conversion.add(std::move(block));
            block.reset();
            while (conversion.pending() >= inFlight || (!more && conversion.pending() > 0))
                writeOldest();
        }
    }
    into.finish();
    if (observer)
        observer(into.rowsSent());
    return into.rowsSent();
}

} // namespace data
