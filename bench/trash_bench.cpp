// How long the GUI thread is held by trashing 1,000 real files from a large catalogue, and by
// putting them back, beside `gio trash` of as many fresh files into the same home's Trash. Both
// of ours run synchronously on the calling thread by design.
//
//   bench_trash [--files N] [--others M] [--runs R] [--settle]
#include "Sorvanta/Core/AppStore.h"
#include "Sorvanta/Core/Settings.h"
#include "Sorvanta/Platform/NewFilesFlush.h"
#include "Sorvanta/Platform/Trash.h"
#include "Sorvanta/Platform/UserFolders.h"

#include "tests/support/TempHome.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>
#include <unistd.h>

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

// Fresh files, as a download or an export leaves them: written, not yet on the disk.
QStringList writeBatch(Testing::TempHome& home, const QString& folder, int count)
{
    QStringList paths;
    for (int i = 0; i < count; ++i)
        paths.append(home.write(QString("%1/file-%2.txt").arg(folder).arg(i), QByteArray(4096, 'x')));
    return paths;
}

// `gio trash FILE…` into the home's Trash; the time of the whole command, start included.
std::optional<double> gioTrash(const Testing::TempHome& home, const QString& gio, const QStringList& files)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home.root());
    environment.insert("XDG_DATA_HOME", home.path(".local/share"));
    process.setProcessEnvironment(environment);
    QElapsedTimer timer;
    timer.start();
    process.start(gio, QStringList{"trash"} + files);
    if (!process.waitForFinished(120'000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        std::fprintf(stderr, "gio trash failed: %s\n", process.readAllStandardError().constData());
        return std::nullopt;
    }
    return timer.nsecsElapsed() / 1e6;
}

// Both sides start from an empty Trash: ours empties itself by putting back.
void emptyTrash()
{
    for (const char* folder : {"files", "info"}) {
        QDir dir(Platform::homeTrashFolder() + "/" + folder);
        for (const QString& name : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
            QFile::remove(dir.filePath(name));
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
    options.addOption({"settle", "write out everything waiting (sync) before each timed trash, ours and gio's"});
    options.process(app);
    const bool settleDisk = options.isSet("settle");
    const int fileCount = options.value("files").toInt();
    const int otherCount = options.value("others").toInt();
    const int runs = options.value("runs").toInt();
    const QString gio = QStandardPaths::findExecutable("gio");
    if (gio.isEmpty())
        std::printf("gio is not installed (libglib2.0-bin): timing ours alone\n");

    Testing::TempHome home;
    const QDateTime date = QDateTime::fromSecsSinceEpoch(1'760'000'000, Qt::UTC);
    ScanResult result;
    QList<FileItem> targets;
    for (const QString& path : writeBatch(home, "Downloads/batch", fileCount))
        targets.append(FileItem{FileUrl::fromPath(path), 4096, date, date, std::nullopt});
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

    std::vector<double> trashTimes, putBackTimes, gioTimes;
    const auto timeGio = [&] {
        if (gio.isEmpty())
            return true;
        const QStringList files = writeBatch(home, "Downloads/gio", fileCount);
        if (settleDisk)
            ::sync();
        const std::optional<double> elapsed = gioTrash(home, gio, files);
        if (!elapsed)
            return false;
        gioTimes.push_back(*elapsed);
        emptyTrash();
        return true;
    };
    for (int run = 0; run < runs; ++run) {
        // Taking turns at going first, so that neither always finds the other's writes waiting.
        if (run % 2 == 1 && !timeGio())
            return 1;
        if (run > 0)
            writeBatch(home, "Downloads/batch", fileCount);
        store.scan(false);
        settle(store);
        if (settleDisk)
            ::sync();
        // What the whole system still has to write decides how the info files are flushed.
        const qint64 unwritten = Platform::unwrittenBytes().value_or(-1);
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
        if (run % 2 == 0 && !timeGio())
            return 1;
        std::printf("run %d: trash %.1f ms (%.1f MB waiting to be written), put back %.1f ms (catalogue %lld records, "
                    "log %lld entries)",
                    run + 1, trashTimes.back(), unwritten / 1e6, putBackTimes.back(), qlonglong(store.files().size()),
                    qlonglong(store.activity().size()));
        if (!gioTimes.empty())
            std::printf(", gio trash %.1f ms", gioTimes.back());
        std::printf("\n");
    }
    std::printf("median of %d: trash %d files %.1f ms, put back %.1f ms\n", runs, fileCount,
                median(trashTimes), median(putBackTimes));
    if (!gioTimes.empty())
        std::printf("gio trash %d files %.1f ms; ours / gio %.2f\n", fileCount, median(gioTimes),
                    median(trashTimes) / median(gioTimes));
    return 0;
}
