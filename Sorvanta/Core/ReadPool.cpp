/*
 * Runs queued tasks on helper threads and on the threads that wait for them. Batch::run() queues a
 * task and wakes a helper; serve() and Batch::wait() both take tasks from the front, run them
 * unlocked and count them off. The pool's one mutex guards the queues, the counts and m_open,
 * which lists a batch exactly while its queue is not empty. A batch must end before its pool does.
 */
#include "Sorvanta/Core/ReadPool.h"

#include <algorithm>
#include <system_error>

namespace Sorvanta {

namespace {
// How deep in nested batches the task running on this thread is.
thread_local int taskDepth = 0;
} // namespace

ReadPool::ReadPool(int helpers)
{
    m_threads.reserve(size_t(std::max(helpers, 0)));
    for (int i = 0; i < helpers; ++i) {
        try {
            m_threads.emplace_back([this] { serve(); });
        } catch (const std::system_error&) {
            break; // a process or memory limit: the threads already started carry the work
        }
    }
}

ReadPool::~ReadPool()
{
    {
        const std::lock_guard lock(m_mutex);
        m_closing = true;
    }
    m_work.notify_all();
    for (std::thread& t : m_threads)
        t.join();
}

ReadPool::Batch* ReadPool::deepestOpen() const
{
    Batch* best = nullptr;
    for (Batch* batch : m_open)
        if (!best || batch->m_depth > best->m_depth)
            best = batch;
    return best;
}

void ReadPool::runTask(std::function<void()>& task, int depth)
{
    // A batch made outside any task has depth 0; its tasks run with taskDepth 1, so a batch they
    // start gets depth 1 and deepestOpen() prefers it. The old value is restored because wait()
    // can run a task inside another.
    const int outer = taskDepth;
    taskDepth = depth + 1;
    task();
    taskDepth = outer;
}

void ReadPool::serve()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_work.wait(lock, [this] { return m_closing || !m_open.empty(); });
        if (m_closing)
            return;
        Batch* batch = deepestOpen();
        std::function<void()> task = std::move(batch->m_queued.front());
        batch->m_queued.pop_front();
        if (batch->m_queued.empty())
            m_open.erase(std::find(m_open.begin(), m_open.end(), batch));
        const int depth = batch->m_depth;
        lock.unlock();
        runTask(task, depth);
        task = nullptr; // whatever it captured goes before the batch is told
        lock.lock();
        // Once the count is zero and the mutex is free, the waiting thread may destroy the batch,
        // so it is not touched after this.
        if (--batch->m_unfinished == 0)
            m_finished.notify_all();
    }
}

ReadPool::Batch::Batch(ReadPool& pool) : m_pool(pool), m_depth(taskDepth) {}

ReadPool::Batch::~Batch()
{
    wait();
}

void ReadPool::Batch::run(std::function<void()> task)
{
    if (m_pool.m_threads.empty()) {
        runTask(task, m_depth); // nobody to hand it to
        return;
    }
    {
        const std::lock_guard lock(m_pool.m_mutex);
        if (m_queued.empty())
            m_pool.m_open.push_back(this);
        m_queued.push_back(std::move(task));
        ++m_unfinished;
    }
    m_pool.m_work.notify_one();
}

void ReadPool::Batch::wait()
{
    std::unique_lock lock(m_pool.m_mutex);
    while (m_unfinished > 0) {
        if (m_queued.empty()) {
            m_pool.m_finished.wait(lock);
            continue;
        }
        std::function<void()> task = std::move(m_queued.front());
        m_queued.pop_front();
        if (m_queued.empty())
            m_pool.m_open.erase(std::find(m_pool.m_open.begin(), m_pool.m_open.end(), this));
        lock.unlock();
        runTask(task, m_depth);
        task = nullptr;
        lock.lock();
        // No notification is needed: the one thread that waits for this batch is this one.
        --m_unfinished;
    }
}

} // namespace Sorvanta
