// Play times of many clips through the decoder's thumbnail workers, against ffprobe run with the
// same parallelism over the same files:
//   bench_playtime FOLDER   (every file directly in FOLDER is probed)
// Prints the wall time of each and whether every file got a time from both.
#include "Sorvanta/Platform/DecoderClient.h"
#include "Sorvanta/Platform/ThumbnailQueue.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

using namespace Sorvanta::Platform;

namespace {

double ours(const QStringList& files, int* answered)
{
    std::mutex mutex;
    std::condition_variable done;
    int left = int(files.size());
    std::atomic<int> got{0};
    QElapsedTimer timer;
    timer.start();
    for (const QString& file : files)
        ThumbnailQueue::shared().requestDuration(file, [&](std::optional<double> seconds) {
            if (seconds)
                ++got;
            std::lock_guard lock(mutex);
            if (--left == 0)
                done.notify_one();
        });
    std::unique_lock lock(mutex);
    done.wait(lock, [&] { return left == 0; });
    *answered = got;
    return timer.elapsed() / 1000.0;
}

double ffprobe(const QStringList& files, int parallel, int* answered)
{
    std::atomic<int> next{0};
    std::atomic<int> got{0};
    QElapsedTimer timer;
    timer.start();
    std::vector<std::thread> threads;
    for (int t = 0; t < parallel; ++t)
        threads.emplace_back([&] {
            for (int i; (i = next++) < files.size();) {
                QProcess probe;
                probe.start("ffprobe", {"-v", "quiet", "-show_entries", "format=duration", "-of", "csv=p=0", files[i]});
                probe.waitForFinished(-1);
                bool ok = false;
                probe.readAllStandardOutput().trimmed().toDouble(&ok);
                if (ok)
                    ++got;
            }
        });
    for (auto& thread : threads)
        thread.join();
    *answered = got;
    return timer.elapsed() / 1000.0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_playtime FOLDER\n");
        return 2;
    }
    QStringList files;
    for (const QFileInfo& info : QDir(argv[1]).entryInfoList(QDir::Files, QDir::Name))
        files << info.absoluteFilePath();
    // Warm the workers and the page cache alike before either run.
    int ignored = 0;
    ours(files.mid(0, DecoderPool::thumbnailWorkers), &ignored);
    ffprobe(files, DecoderPool::thumbnailWorkers, &ignored);

    int oursGot = 0, probeGot = 0;
    const double oursSeconds = ours(files, &oursGot);
    const double probeSeconds = ffprobe(files, DecoderPool::thumbnailWorkers, &probeGot);
    std::printf("%lld files, %d at a time\n", qlonglong(files.size()), DecoderPool::thumbnailWorkers);
    std::printf("ours:    %.2f s, %d with a time\n", oursSeconds, oursGot);
    std::printf("ffprobe: %.2f s, %d with a time\n", probeSeconds, probeGot);
    return 0;
}
