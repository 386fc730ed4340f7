#pragma once
// Blocks of rows on their way through a table copy: read on a thread of their own (which
// alone uses the source meanwhile), converted on threads of their own, and taken by the
// calling thread, which writes them, in the order they were read, a limited number ahead.
// The calling thread converts the first block itself; a converting thread starts when a second
// block is read, and whenever the calling thread finds the next blocks not converted yet,
// block after block, one more, up to one per conversion given for threads: a table of one
// block costs no thread, a large table gets as many as keep the writer fed, and no more (a
// writer slower than the conversion leaves the cores, and the memory each conversion holds,
// to the servers and the rest). Without conversions for threads the calling thread converts.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace data {

// What a copy's blocks have in common; each copy adds what its rows are.
struct PipelineBlock {
    virtual ~PipelineBlock() = default;
    bool converted = false;
    std::exception_ptr failure; // what the conversion of the block threw
};

class BlockPipeline {
public:
    using BlockPtr = std::shared_ptr<PipelineBlock>;
    // The next block read; null after the last one. Called on the reading thread only.
    using Read = std::function<BlockPtr()>;
    using Convert = std::function<void(PipelineBlock&)>;

    // here: the calling thread's conversion; forThreads: one conversion for each thread that
    // may be started (none: the calling thread converts every block).
    BlockPipeline(Read read, Convert here, std::vector<Convert> forThreads);
    ~BlockPipeline();
    BlockPipeline(const BlockPipeline&) = delete;
    BlockPipeline& operator=(const BlockPipeline&) = delete;

    // The next block, converted; null after the last. While it waits, waiting() is called
    // every tenth of a second or so. Rethrows what the reading or the block's conversion threw.
    BlockPtr take(const std::function<void()>& waiting = {});

    // The converting threads started so far.
    int threads() const;

    // How often take() calls waiting() while it waits.
    static constexpr std::chrono::milliseconds kWaitingStep {100};

private:
    void readAll();
    void convertAll(const Convert& convert);
    // Starts one more converting thread when a conversion is left for one.
    void startThread();
    void stop();

    Read m_read;
    Convert m_here;
    std::vector<Convert> m_forThreads;
    std::size_t m_started = 0;
    int m_lagging = 0; // blocks in a row found not converted
    std::size_t m_ahead;
    std::vector<std::thread> m_threads;
    mutable std::mutex m_mutex;
    // Each waiter waits on its own condition: the reader for room ahead, the converting
    // threads for blocks to begin, the calling thread for the next block.
    std::condition_variable m_room;
    std::condition_variable m_work;
    std::condition_variable m_ready;
    std::deque<BlockPtr> m_order; // read and not yet taken, in order
    std::deque<BlockPtr> m_queue; // read and not yet begun by any thread, in order
    std::exception_ptr m_readFailure;
    bool m_readingDone = false;
    bool m_stop = false;
};

} // namespace data
