#include "platform/data/PgTableCopy.h"

#include "platform/data/CopyLineConversion.h"
#include "platform/data/PgCopy.h"

#include <QThread>

#include <condition_variable>
#include <deque>
#include <exception>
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
// Threads converting blocks beside the one that reads and the one that writes.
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

// The blocks of a table on their way: read on a thread of their own (which alone uses the
// source connection meanwhile), converted on threads with conversions of their own, and
// handed to the calling thread in the order they were read, a limited number ahead. Without
// conversions for threads, the calling thread converts each block when it takes it.
class CopyPipeline {
public:
    CopyPipeline(PgCopyOut& rows, const QString& table, const QList<Column>& columns, const Dialect& dialect,
                 const QList<int>& limits, const CopyOptions& options)
        : m_rows(rows), m_limits(limits)
    {
        m_ahead = 2 * std::max<std::size_t>(2, QThread::idealThreadCount());
        const int threads = std::min(kMaxConversionThreads, QThread::idealThreadCount() - 1);
        std::vector<TextConversion> conversions;
        if (options.convertText && options.threadConversions && threads > 1)
            conversions = options.threadConversions(threads);
        if (conversions.size() < 2)
            m_here = std::make_unique<CopyLineConversion>(table, columns, dialect, options.convertText);
        else
            for (TextConversion& c : conversions)
                m_converters.push_back(std::make_unique<CopyLineConversion>(table, columns, dialect, std::move(c)));
        try {
            for (std::size_t i = 0; i < m_converters.size(); ++i)
                m_threads.emplace_back([this, i] { convert(*m_converters[i]); });
            m_threads.emplace_back([this] { read(); });
        } catch (const std::system_error&) {
            stop();
            throw;
        }
    }

    ~CopyPipeline() { stop(); }

    // The next block, converted; null after the last. Rethrows a failure of the reading.
    BlockPtr take()
    {
        BlockPtr block;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_changed.wait(lock, [&] {
                return m_order.empty() ? m_readingDone : (m_here || m_converted.count(m_order.front().get()) > 0);
            });
            if (m_order.empty()) {
                if (m_readFailure)
                    std::rethrow_exception(m_readFailure);
                return nullptr;
            }
            block = m_order.front();
            m_order.pop_front();
            m_converted.erase(block.get());
        }
        m_changed.notify_all();
        if (m_here)
            m_here->convert(*block);
        return block;
    }

private:
    void stop()
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_changed.notify_all();
        for (std::thread& t : m_threads)
            t.join();
        m_threads.clear();
    }

    void read()
    {
        try {
            qint64 count = 0;
            for (bool more = m_rows.next(); more;) {
                auto block = std::make_shared<CopyBlock>();
                block->firstRow = count + 1;
                block->limits = m_limits;
                while (more && block->rows < kBlockRows && block->lines.size() < kBlockBytes) {
                    block->lines.append(m_rows.row());
                    block->lines.append('\n');
                    ++block->rows;
                    more = m_rows.next();
                }
                count += block->rows;
                std::unique_lock<std::mutex> lock(m_mutex);
                m_changed.wait(lock, [&] { return m_stop || m_order.size() < m_ahead; });
                if (m_stop)
                    return;
                m_order.push_back(block);
                if (!m_here)
                    m_queue.push_back(block);
                lock.unlock();
                m_changed.notify_all();
            }
        } catch (...) {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_readFailure = std::current_exception();
        }
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_readingDone = true;
        }
        m_changed.notify_all();
    }

    void convert(const CopyLineConversion& converter)
    {
        for (;;) {
            BlockPtr block;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_changed.wait(lock, [&] { return m_stop || !m_queue.empty(); });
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
            m_changed.notify_all();
        }
    }

    PgCopyOut& m_rows;
    const QList<int> m_limits;
    std::size_t m_ahead = 0;
    std::unique_ptr<CopyLineConversion> m_here;
    std::vector<std::unique_ptr<CopyLineConversion>> m_converters;
    std::vector<std::thread> m_threads;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<BlockPtr> m_order; // read and not yet taken, in order
    std::deque<BlockPtr> m_queue; // waiting for a converting thread
    std::set<const CopyBlock*> m_converted;
    std::exception_ptr m_readFailure;
    bool m_readingDone = false;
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
    CopyPipeline blocks(rows, inTable, columns, out.dialect(), widths.limits(), options);
    while (const BlockPtr block = blocks.take()) {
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
    }
    into.finish();
    if (observer)
        observer(into.rowsSent());
    return into.rowsSent();
}

} // namespace data
