// Times listing one folder of many files into a mover pane, from the reload until the pane
// holds its rows, against `ls -l --time=birth DIR` writing into a file, warm cache, one run.
//
//   bench_split [files=10000] [repetitions=5]
//
// The folder is made in a temporary folder of the benchmark's own; the best time of each counts.
#include "Sorvanta/Features/Split/Pane.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <limits>

using namespace Sorvanta;

namespace {

double paneSeconds(const FileUrl& folder)
{
    Split::Pane pane(folder);
    QEventLoop loop;
    QObject::connect(&pane, &Split::Pane::loadingChanged, &loop, [&] {
        if (!pane.loading())
            loop.quit();
    });
    QElapsedTimer timer;
    timer.start();
    pane.reload();
    loop.exec();
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (pane.rowCount() == 0)
        std::fprintf(stderr, "the pane listed nothing\n");
    return seconds;
}

double lsSeconds(const QString& folder, const QString& out)
{
    QProcess ls;
    ls.setStandardOutputFile(out);
    QElapsedTimer timer;
    timer.start();
    ls.start(QStringLiteral("ls"), {QStringLiteral("-l"), QStringLiteral("--time=birth"), folder});
    ls.waitForFinished(-1);
    return timer.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int files = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int repetitions = argc > 2 ? std::atoi(argv[2]) : 5;
    QTemporaryDir work;
    const QString folder = work.filePath(QStringLiteral("Folder"));
    QDir().mkpath(folder);
    for (int i = 0; i < files; ++i) {
        QFile file(QStringLiteral("%1/file %2.%3").arg(folder).arg(i).arg(i % 3 ? "pdf" : "jpg"));
        if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray(i % 97 + 1, 'x')) < 0)
            return 1;
    }
    const QString out = work.filePath(QStringLiteral("ls.txt"));
    const FileUrl url = FileUrl::fromPath(folder);
    // One warming pass of each.
    paneSeconds(url);
    lsSeconds(folder, out);
    double pane = std::numeric_limits<double>::max();
    double ls = std::numeric_limits<double>::max();
    for (int i = 0; i < repetitions; ++i) {
        pane = std::min(pane, paneSeconds(url));
        ls = std::min(ls, lsSeconds(folder, out));
    }
    std::printf("%d files: pane %.1f ms, ls -l --time=birth %.1f ms, ratio %.2f\n", files, pane * 1e3,
                ls * 1e3, pane / ls);
    return 0;
}
