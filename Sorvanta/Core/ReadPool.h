#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Sorvanta {

// A fixed set of reading threads shared by all the reads of one duplicate search, so that the
// number of threads never grows with the number of files. Work is handed over in batches: whoever
// waits for a batch runs its queued tasks too, so a task may itself start a batch and wait for it
// without tying up the pool. Threads that cannot be started are simply not there: with none at
// all, every task runs on the thread that waits for its batch.
class ReadPool {
public:
    class Batch;

    // Starts up to `helpers` threads besides the callers' own.
    explicit ReadPool(int helpers);
    ~ReadPool();
    ReadPool(const ReadPool&) = delete;
    ReadPool& operator=(const ReadPool&) = delete;

    int helpers() const { return int(m_threads.size()); }

    // Tasks whose end one caller waits for. Made and waited for on one thread; the tasks must not
    // throw.
    class Batch {
    public:
        explicit Batch(ReadPool& pool);
        ~Batch(); // waits
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

        void run(std::function<void()> task);
        // Returns once every task handed over has finished, running queued ones meanwhile.
        void wait();

    private:
        friend class ReadPool;
        ReadPool& m_pool;
        const int m_depth;                       // batches started inside a task go first
        std::deque<std::function<void()>> m_queued;
        int m_unfinished = 0;                    // queued or running
    };

private:
    void serve();
    Batch* deepestOpen() const; // under m_mutex
    static void runTask(std::function<void()>& task, int depth);

    std::mutex m_mutex;
    std::condition_variable m_work;     // a task was queued, or the pool is closing
    std::condition_variable m_finished; // a task finished
    std::vector<Batch*> m_open;         // batches with queued tasks, in the order they got them
    bool m_closing = false;
    std::vector<std::thread> m_threads;
};

} // namespace Sorvanta
