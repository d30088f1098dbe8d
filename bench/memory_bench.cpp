// What the store holds once settled over a home, per catalogued file: the store and its list
// models made as the app makes them, a scan of the home's Desktop, Documents and Downloads, its
// indexing run and the upkeep after it, then the process's anonymous memory compared with what
// it held before the store was made.
//
//   build/bench/bench_memory --home DIR
#include "Sorvanta/Core/AppStore.h"
#include "Sorvanta/Core/StoreModels.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <string>

using namespace Sorvanta;

namespace {

// RssAnon of /proc/self/status, in bytes: the heap and every other private mapping.
qint64 anonymousBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("RssAnon:"))
            return line.mid(8).trimmed().split(' ').value(0).toLongLong() * 1024;
    return 0;
}

void settle(AppStore& store, int milliseconds)
{
    QElapsedTimer quiet;
    quiet.start();
    while (quiet.elapsed() < milliseconds) {
        store.waitForBackgroundWork();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QString home;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--home")
            home = QString::fromLocal8Bit(argv[++i]);
    if (home.isEmpty()) {
        std::fprintf(stderr, "usage: bench_memory --home DIR\n");
        return 2;
    }
    ::setenv("HOME", home.toLocal8Bit().constData(), 1);
    ::unsetenv("XDG_DATA_HOME");
    QCoreApplication app(argc, argv);

    malloc_trim(0);
    const qint64 before = anonymousBytes();
    AppStore store;
    StoreModels models(store);
    QElapsedTimer timer;
    timer.start();
    store.scan(false);
    while (store.phase() != AppStore::ready) {
        store.waitForBackgroundWork();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    while (store.indexing()) {
        store.waitForBackgroundWork();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    settle(store, 2'000);
    const double seconds = double(timer.elapsed()) / 1000.0;
    const qint64 settled = anonymousBytes();
    malloc_trim(0);
    const qint64 trimmed = anonymousBytes();
    const qsizetype files = std::max<qsizetype>(store.files().size(), 1);
    std::printf("%lld files catalogued in %.1f s (recent %lld)\n", qlonglong(store.files().size()), seconds,
                qlonglong(store.recent().size()));
    std::printf("anonymous memory: %.1f MB before the store, %.1f MB settled, %.1f MB after malloc_trim\n",
                double(before) / 1e6, double(settled) / 1e6, double(trimmed) / 1e6);
    std::printf("above the start: %.1f MB, %.0f bytes per file (after malloc_trim %.0f)\n",
                double(settled - before) / 1e6, double(settled - before) / double(files),
                double(trimmed - before) / double(files));
    // Ends without tearing the store down, so that a heap profiler's "leaked" list is what the
    // settled store holds.
    std::fflush(stdout);
    std::_Exit(0);
}
