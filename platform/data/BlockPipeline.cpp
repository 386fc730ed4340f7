#include "platform/data/BlockPipeline.h"

#include <algorithm>
#include <system_error>

namespace data {

namespace {

// Blocks in a row the calling thread finds not converted before it starts another converting
// thread: a conversion lagging now and then starts none.
constexpr int kLaggingBlocks = 3;

void ConvertCatching(const BlockPipeline::Convert& convert, PipelineBlock& block)
{
    try {
        convert(block);
    } catch (...) {
        block.failure = std::current_exception();
    }
}

} // namespace

BlockPipeline::BlockPipeline(Read read, Convert here, std::vector<Convert> forThreads)
    : m_read(std::move(read)), m_here(std::move(here)), m_forThreads(std::move(forThreads))
{
    // Enough blocks ahead that every converting thread has one while the writer writes.
    m_ahead = 2 * (m_forThreads.size() + 1);
    m_threads.reserve(m_forThreads.size() + 1);
    m_threads.emplace_back([this] { readAll(); });
}

BlockPipeline::~BlockPipeline()
{
    stop();
}

void BlockPipeline::stop()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_room.notify_all();
    m_work.notify_all();
    for (std::thread& t : m_threads)
        t.join();
    m_threads.clear();
}

int BlockPipeline::threads() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int>(m_started);
}

void BlockPipeline::startThread()
{
    if (m_started >= m_forThreads.size())
        return;
    const Convert& convert = m_forThreads[m_started];
    try {
        m_threads.emplace_back([this, &convert] { convertAll(convert); });
        ++m_started;
    } catch (const std::system_error&) {
        // No more threads: the ones there are convert.
        m_forThreads.resize(m_started);
    }
}

BlockPipeline::BlockPtr BlockPipeline::take(const std::function<void()>& waiting)
{
    BlockPtr block;
    bool convertHere = false;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        const auto ready = [&] {
            if (m_order.empty())
                return m_readingDone;
            // A table of more than one block gets a converting thread as soon as a second
            // block is read: from then on the calling thread only writes, and the writing
            // never waits for a conversion of its own.
            if (m_started == 0 && m_order.size() > 1)
                startThread();
            // The first block is ready when converted, or, without converting threads, read.
            return m_order.front()->converted || m_started == 0;
        };
        // The writer waits for a conversion: after a few blocks so, one more thread converts.
        const bool behind = !m_order.empty() && !ready();
        while (!m_ready.wait_for(lock, kWaitingStep, ready)) {
            if (waiting) {
                lock.unlock();
                waiting();
                lock.lock();
            }
        }
        if (m_order.empty()) {
            if (m_readFailure)
                std::rethrow_exception(m_readFailure);
            return nullptr;
        }
        block = m_order.front();
        m_order.pop_front();
        if (!block->converted) {
            m_queue.pop_front();
            convertHere = true;
        }
        m_lagging = behind ? m_lagging + 1 : 0;
        if (m_lagging >= kLaggingBlocks) {
            startThread();
            m_lagging = 0;
        }
    }
    m_room.notify_one();
    if (convertHere)
        ConvertCatching(m_here, *block);
    if (block->failure)
        std::rethrow_exception(block->failure);
    return block;
}

void BlockPipeline::readAll()
{
    try {
        while (BlockPtr block = m_read()) {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_room.wait(lock, [&] { return m_stop || m_order.size() < m_ahead; });
            if (m_stop)
                return;
            m_order.push_back(block);
            m_queue.push_back(block);
            lock.unlock();
            m_work.notify_one();
            m_ready.notify_one();
        }
    } catch (...) {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_readFailure = std::current_exception();
    }
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_readingDone = true;
    }
    m_ready.notify_one();
}

void BlockPipeline::convertAll(const Convert& convert)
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
        ConvertCatching(convert, *block);
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            block->converted = true;
        }
        m_ready.notify_one();
    }
}

} // namespace data
