// What a list model over half a million files costs the GUI thread: taking a new list (a
// reset) and formatting the rows a view shows.
//
//   bench_models [--benchmark_filter=...]
#include "Sorvanta/Core/FileListModel.h"
#include "Sorvanta/Core/FileRoles.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

using namespace Sorvanta;

namespace {

QList<FileItem> catalogue(int count)
{
    QList<FileItem> files;
    files.reserve(count);
    const QDateTime base = QDateTime::fromSecsSinceEpoch(1'760'000'000, Qt::UTC);
    for (int i = 0; i < count; ++i) {
        const QDateTime date = base.addSecs(i * 37);
        files.append(FileItem{FileUrl::fromPath(QString("/home/user/Documents/f%1/report-%2.pdf").arg(i % 500).arg(i)),
                              qint64(i) * 1013, date, date, std::nullopt});
    }
    return files;
}

const QList<FileItem>& files()
{
    static const QList<FileItem> list = catalogue(500'000);
    return list;
}

void takeNewList(benchmark::State& state)
{
    FileListModel model;
    QList<FileItem> other = files();
    other.detach(); // a list of its own, as after a rescan
    bool flip = false;
    for (auto _ : state) {
        model.setFiles(flip ? files() : other);
        flip = !flip;
    }
}
BENCHMARK(takeNewList);

// One screenful: 40 rows with the texts a file row shows.
void formatVisibleRows(benchmark::State& state)
{
    FileListModel model;
    model.setFiles(files());
    const int roles[] = {FileRoles::name, FileRoles::folder, FileRoles::sizeText, FileRoles::dateText};
    for (auto _ : state)
        for (int row = 250'000; row < 250'040; ++row)
            for (int role : roles)
                benchmark::DoNotOptimize(model.data(model.index(row), role));
}
BENCHMARK(formatVisibleRows);

} // namespace
