// The activity log is rewritten in full after every file operation, and read once at start-up;
// copies write an unnamed file and link it into place when complete.
#include "Sorvanta/Core/ActivityLog.h"
#include "Sorvanta/Core/FileOps.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

using namespace Sorvanta;

namespace {

QList<ActivityEntry> fullLog()
{
    // Each entry holds 12 moves and the list has savedLimit entries. The ü takes two bytes in
    // UTF-8, so the paths are not plain ASCII.
    QList<ActivityEntry> list;
    for (int i = 0; i < ActivityStore::savedLimit; ++i) {
        ActivityEntry entry;
        entry.id = QUuid::createUuid();
        entry.date = QDateTime::currentDateTimeUtc();
        entry.title = QStringLiteral("Swept 12 downloads");
        entry.source = QStringLiteral("Forgotten downloads");
        for (int m = 0; m < 12; ++m) {
            const QString name = QStringLiteral("Screen Shot 2026-03-05 at 14.07.%1 ü.png").arg(m);
            entry.moves.append({FileUrl::fromPath("/home/someone/Desktop/" + name),
                                FileUrl::fromPath("/home/someone/.local/share/Trash/files/" + name), 123456});
        }
        list.append(entry);
    }
    return list;
}

void SaveFullLog(benchmark::State& state)
{
    QTemporaryDir dir;
    ActivityStore store(FileUrl::fromPath(dir.filePath("activity.json")));
    // Built before the loop, so that only the saving is timed.
    const QList<ActivityEntry> list = fullLog();
    for (auto _ : state)
        store.save(list);
    state.counters["bytes"] = double(QFile(dir.filePath("activity.json")).size());
}
BENCHMARK(SaveFullLog)->Unit(benchmark::kMillisecond);

void LoadFullLog(benchmark::State& state)
{
    QTemporaryDir dir;
    ActivityStore store(FileUrl::fromPath(dir.filePath("activity.json")));
    // Saved once up front: every iteration reads the same file.
    store.save(fullLog());
    for (auto _ : state)
        benchmark::DoNotOptimize(store.load());
}
BENCHMARK(LoadFullLog)->Unit(benchmark::kMillisecond);

// One 256 MiB file copied into another folder of the same filesystem.
void CopyLargeFile(benchmark::State& state)
{
    // Placed under the home folder because the system's temporary folder is often held in memory,
    // where a copy would not touch the disk's filesystem.
    QTemporaryDir dir(QDir::homePath() + "/.sorvanta-bench-XXXXXX");
    QFile big(dir.filePath("big.bin"));
    big.open(QIODevice::WriteOnly);
    // 1 << 20 bytes is 1 MiB, and 256 such writes make the 256 MiB.
    const QByteArray chunk(1 << 20, 'x');
    for (int i = 0; i < 256; ++i)
        big.write(chunk);
    big.close();
    QDir(dir.path()).mkdir("to");
    const FileUrl target = FileUrl::fromPath(dir.filePath("to"));
    for (auto _ : state) {
        const QList<ActivityEntry::Move> moves = FileOps::transfer({FileUrl::fromPath(big.fileName())}, target, true);
        state.PauseTiming();
        // Each copy is deleted with the clock stopped, so that the next iteration finds the name
        // free and the disk does not fill up. For a copy, inTrash holds the path where it landed.
        // With an empty result value(0) gives a default move rather than reading past the end.
        QFile::remove(moves.value(0).inTrash.path());
        state.ResumeTiming();
    }
    // Counts 268,435,456 bytes per iteration, from which the library derives the throughput.
    state.SetBytesProcessed(state.iterations() * (qint64(256) << 20));
}
BENCHMARK(CopyLargeFile)->Unit(benchmark::kMillisecond);

} // namespace
