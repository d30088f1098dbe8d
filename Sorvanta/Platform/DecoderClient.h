#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>
#include <cstdint>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <vector>

#include <sys/types.h>

namespace Sorvanta::Platform {

// Images, PDFs, videos and text recognition are decoded in helper processes (sorvanta-decoder),
// so that a hostile or broken file costs one empty answer, never the app. Two lanes of workers
// run apart: four for reading text, at the lowest CPU and I/O priority, and four for thumbnails,
// at utility priority, so that indexing never starves the pictures on screen. Workers start when
// needed, confined (no network, no programs, no file changes: the pool stores the thumbnail cache
// entries they make), and run under a memory limit and a CPU-time limit per file. A worker that crashes,
// answers nonsense or uses up its CPU time on a file is killed, and the next request starts a
// fresh one.
class DecoderPool {
public:
    // Thumbnails and play times run in the thumbnail lane, text in the text lane.
    enum class Job { pdfText, recogniseAccurate, recogniseFast, thumbnail, duration };

    enum class Outcome {
        answered,    // the decoder's answer (empty when the file held nothing it could read)
        fileFailed,  // the file crashed its worker or used up the worker's CPU time or memory
        unavailable, // no worker could start, or none answered in time however little CPU it got
    };
    struct Result {
        Outcome outcome = Outcome::unavailable;
        QByteArray answer;
    };

    static DecoderPool& shared();

    // Runs the job on the file in a worker of the job's lane. Blocks while that lane's workers are
    // all in hand (from any thread) until one is free.
    Result perform(Job job, const QString& path);

    // A text job's text: empty when the file holds none or broke its worker; nothing when the
    // answer is unknown (no worker, or no answer in time), so that the file is tried again later.
    std::optional<QString> text(Job job, const QString& path);

    // Ends the text workers that are not busy (they hold the recognition models in memory).
    void stopIdleWorkers();
    // Ends the thumbnail workers that are not busy (a worker keeps the environment it started with).
    void stopIdleThumbnailWorkers();

    // The CPU time one file may take in a worker. Tests shorten it.
    void setTimeLimit(std::chrono::milliseconds limit);
    std::chrono::milliseconds timeLimit() const;

    // How long a request waits for a worker that makes no progress (a stopped or starved worker,
    // a read that never returns) before giving up without blaming the file. Tests shorten it.
    void setPatience(std::chrono::milliseconds patience);
    std::chrono::milliseconds patience() const;

    // The address space each worker may use. All workers together stay under half of the
    // machine's memory, each between the smallest and the largest limit below; tests set the
    // smallest. Applies to workers started afterwards.
    void setMemoryLimit(std::uint64_t bytes);
    std::uint64_t memoryLimit() const;
    static std::uint64_t memoryLimitFor(std::uint64_t machineMemory);
    // Enough to read a full-screen screenshot or draw a PDF page, with the models and libraries.
    static constexpr std::uint64_t smallestMemoryLimit = std::uint64_t(512) << 20;
    // Beyond what a picture within the decoder's pixel budget needs twice over.
    static constexpr std::uint64_t largestMemoryLimit = std::uint64_t(3) << 30;

    // The worker executable: $SORVANTA_DECODER when set, else the one beside the running program,
    // else the one in the build tree.
    static QString workerPath();

    static constexpr int textWorkers = 4;
    static constexpr int thumbnailWorkers = 4;

private:
    struct Worker {
        pid_t pid = -1;
        int channel = -1;
        bool greeted = false; // its `ready` message has arrived
    };
    struct Lane {
        std::vector<Worker> idle;
        int inUse = 0; // started workers that are busy, or slots being started
        int capacity = 0;
        bool utility = false;
        std::condition_variable freed;
    };
    enum class Exchange { answered, notDelivered, fileFailed, unavailable };
    DecoderPool();
    Lane& laneOf(Job job);
    void stopIdle(Lane& lane);
    static bool start(Worker& worker, bool utility, std::uint64_t memoryLimit);
    static void stop(Worker& worker);
    static bool endedOnItsOwn(Worker& worker);
    Exchange exchange(Worker& worker, Job job, const QString& path, QByteArray* answer) const;

    mutable std::mutex m_mutex;
    Lane m_text;
    Lane m_thumbnails;
    std::chrono::milliseconds m_timeLimit{60000};
    std::chrono::milliseconds m_patience{15 * 60000};
    std::uint64_t m_memoryLimit;
};

} // namespace Sorvanta::Platform
