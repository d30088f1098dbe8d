// The scan against `find` over the same folders, in one run: a full scan (walk, piles and the
// duplicate finder) of a home's Desktop, Documents and Downloads, then
//   find ROOTS -type f -printf '%s %T@ %B@\n' > /dev/null
// alternately, warm cache, several times each; prints the median times, their ratio and the
// scan's peak memory. Make the tree first, for example:
//   bench_tree_generator --root HOME/Documents --files 200000 --folders 20000 --min-size 0 --max-size 4096
//   bench_scan --home HOME [--runs 5]
#include "Sorvanta/Core/Scanner.h"
#include "Sorvanta/Platform/UserFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace Sorvanta;

namespace {

long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

QString shellQuoted(const QString& s)
{
    QString out = s;
    out.replace(QLatin1String("'"), QLatin1String("'\\''"));
    return QLatin1Char('\'') + out + QLatin1Char('\'');
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QString home;
    int runs = 5;
    for (int i = 1; i + 1 < argc; i += 2) {
        const QString key = QString::fromLocal8Bit(argv[i]);
        if (key == "--home") home = QFileInfo(QString::fromLocal8Bit(argv[i + 1])).absoluteFilePath();
        else if (key == "--runs") runs = std::max(1, std::atoi(argv[i + 1]));
    }
    if (home.isEmpty()) {
        std::fprintf(stderr, "usage: bench_scan --home DIR [--runs 5]\n");
        return 2;
    }
    // The scanned home is the bench home: its own user-dirs, its own recently-used list.
    ::setenv("HOME", home.toUtf8().constData(), 1);
    ::setenv("XDG_CONFIG_HOME", (home + "/.config").toUtf8().constData(), 1);
    ::setenv("XDG_DATA_HOME", (home + "/.local/share").toUtf8().constData(), 1);
    QCoreApplication app(argc, argv);

    const Scanner scanner(Platform::homeFolder());
    QString findCommand = QStringLiteral("find");
    for (const Scanner::Root& root : scanner.roots())
        if (QFileInfo(root.url.path()).isDir())
            findCommand += QLatin1Char(' ') + shellQuoted(root.url.path());
    findCommand += QStringLiteral(" -type f -printf '%s %T@ %B@\\n' > /dev/null");
    const QByteArray findLine = findCommand.toUtf8();

    auto timeFind = [&] {
        QElapsedTimer t;
        t.start();
        if (std::system(findLine.constData()) != 0)
            std::fprintf(stderr, "find failed\n");
        return t.nsecsElapsed() / 1e9;
    };
    qint64 files = 0;
    double userSeconds = 0, systemSeconds = 0;
    auto cpuSeconds = [](bool user) {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        const timeval& tv = user ? usage.ru_utime : usage.ru_stime;
        return tv.tv_sec + tv.tv_usec / 1e6;
    };
    auto timeScan = [&] {
        const double user0 = cpuSeconds(true), system0 = cpuSeconds(false);
        QElapsedTimer t;
        t.start();
        const ScanResult result = scanner.runBlocking([](const ScanProgress&) {});
        const double seconds = t.nsecsElapsed() / 1e9;
        userSeconds = cpuSeconds(true) - user0;
        systemSeconds = cpuSeconds(false) - system0;
        files = result.files.size();
        return seconds;
    };

    const long baseline = peakKilobytes();
    timeFind(); // warms the cache
    timeScan();
    const long peak = peakKilobytes();

    std::vector<double> scanTimes, findTimes;
    for (int r = 0; r < runs; ++r) {
        scanTimes.push_back(timeScan());
        findTimes.push_back(timeFind());
    }
    const double scan = median(scanTimes);
    const double find = median(findTimes);
    std::printf("files catalogued: %lld\n", static_cast<long long>(files));
    std::printf("scan (walk, piles, duplicates): %.3f s (median of %d)\n", scan, runs);
    std::printf("  last scan: %.3f s in the program, %.3f s in the kernel\n", userSeconds, systemSeconds);
    std::printf("find -printf '%%s %%T@ %%B@':    %.3f s (median of %d)\n", find, runs);
    std::printf("ratio scan / find: %.2f\n", scan / find);
    std::printf("peak memory: %.1f MB (process), %.1f MB above the start\n", peak / 1024.0,
                (peak - baseline) / 1024.0);
    if (files > 0)
        std::printf("bytes per catalogued file: %.0f\n", (peak - baseline) * 1024.0 / double(files));
    return 0;
}
