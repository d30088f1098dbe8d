#pragma once

#include <QString>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include <sys/types.h>

namespace Sorvanta::Platform {

// Images, PDFs and text recognition are decoded in helper processes (sorvanta-text-worker), so
// that a hostile or broken file costs one empty text, never the app. At most four run at once;
// they are started when needed and run at low CPU and I/O priority under a memory limit. A
// worker that crashes, answers nonsense or takes longer than the time limit on a file is killed,
// that file gets the empty text, and the next request starts a fresh worker.
class TextWorkerPool {
public:
    enum class Job { pdfText, recogniseAccurate, recogniseFast };

    static TextWorkerPool& shared();
    ~TextWorkerPool();

    // The text of the file for that job; empty on any failure. Blocks while four requests are
    // in hand (from any thread) until a worker is free.
    QString perform(Job job, const QString& path);

    // Ends the workers that are not busy (they hold the recognition models in memory).
    void stopIdleWorkers();

    // How long one file may take. Tests shorten it.
    void setTimeLimit(std::chrono::milliseconds limit);
    std::chrono::milliseconds timeLimit() const;

    // The worker executable: $SORVANTA_TEXT_WORKER when set, else the one beside the running
    // program, else the one in the build tree.
    static QString workerPath();

    static constexpr int maxWorkers = 4;

private:
    struct Worker {
        pid_t pid = -1;
        int channel = -1;
    };
    enum class Outcome { answered, notDelivered, failed };
    TextWorkerPool() = default;
    static bool start(Worker& worker);
    static void stop(Worker& worker);
    Outcome exchange(const Worker& worker, Job job, const QString& path, QString* text) const;

    mutable std::mutex m_mutex;
    std::condition_variable m_freed;
    std::vector<Worker> m_idle;
    int m_inUse = 0; // started workers that are busy, or slots being started
    std::chrono::milliseconds m_timeLimit{60000};
};

} // namespace Sorvanta::Platform
