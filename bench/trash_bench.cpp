// How long the GUI thread is held by trashing 1,000 real files from a large catalogue, and by
// putting them back. Both run synchronously on the calling thread by design.
//
//   bench_trash [--files N] [--others M] [--runs R]
#include "Sorvanta/Core/AppStore.h"
#include "Sorvanta/Core/Settings.h"
#include "Sorvanta/Platform/UserFolders.h"

#include "tests/support/TempHome.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Sorvanta;

namespace {

const QString source = QStringLiteral("Bench");

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void settle(AppStore& store)
{
    for (int i = 0; i < 3; ++i) {
        store.waitForBackgroundWork();
        QCoreApplication::sendPostedEvents();
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser options;
    options.addOption({"files", "real files in Downloads to trash", "N", "1000"});
    options.addOption({"others", "other catalogued records", "M", "100000"});
    options.addOption({"runs", "trash-and-put-back rounds", "R", "3"});
    options.process(app);
    const int fileCount = options.value("files").toInt();
    const int otherCount = options.value("others").toInt();
    const int runs = options.value("runs").toInt();

    Testing::TempHome home;
    const QDateTime date = QDateTime::fromSecsSinceEpoch(1'760'000'000, Qt::UTC);
    ScanResult result;
    QList<FileItem> targets;
    for (int i = 0; i < fileCount; ++i) {
        const QString path = home.write(QString("Downloads/batch/file-%1.txt").arg(i), QByteArray(4096, 'x'));
        targets.append(FileItem{FileUrl::fromPath(path), 4096, date, date, std::nullopt});
    }
    // Records the indexer has nothing to read in, so no text readers start.
    for (int i = 0; i < otherCount; ++i)
        result.files.append(FileItem{FileUrl::fromPath(home.path(QString("Documents/f%1/other-%2.docx").arg(i % 500).arg(i))),
                                     qint64(i) * 1000, date.addSecs(i), date.addSecs(i), std::nullopt});
    result.files.append(targets);
    for (PileKind kind : {PileKind::installers, PileKind::screenshots, PileKind::forgotten, PileKind::large})
        result.piles[kind] = {};

    AppStore store;
    store.setToastDuration(3'600'000);
    store.setScanRunner([&](const FileUrl&, const auto&, const CancelToken&) { return result; });
    Settings::setSkipsConfirmation(source);

    std::vector<double> trashTimes, putBackTimes;
    for (int run = 0; run < runs; ++run) {
        store.scan(false);
        settle(store);
        QElapsedTimer timer;
        timer.start();
        store.requestTrash(targets, std::nullopt, source);
        trashTimes.push_back(timer.nsecsElapsed() / 1e6);
        const ActivityEntry entry = store.activity().first();
        if (entry.moves.size() != fileCount) {
            std::fprintf(stderr, "only %lld of %d files went to the Trash\n", qlonglong(entry.moves.size()), fileCount);
            return 1;
        }
        timer.restart();
        store.putBack(entry.id);
        putBackTimes.push_back(timer.nsecsElapsed() / 1e6);
        settle(store); // the quiet rescan that follows a put-back
        std::printf("run %d: trash %.1f ms, put back %.1f ms (catalogue %lld records, log %lld entries)\n", run + 1,
                    trashTimes.back(), putBackTimes.back(), qlonglong(store.files().size()),
                    qlonglong(store.activity().size()));
    }
    std::printf("median of %d: trash %d files %.1f ms, put back %.1f ms\n", runs, fileCount,
                median(trashTimes), median(putBackTimes));
    return 0;
}
