// Times our duplicate finder against jdupes and rmlint over one tree, warm cache.
//
//   bench_duplicates ROOT [repetitions=3]
//
// Our time covers listing the tree (sizes and dates, as the scan gives them) and finding the
// groups, which is the work the peers do from a bare folder too.
#include "Sorvanta/Core/Scanner.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <filesystem>

using namespace Sorvanta;

namespace {

QList<FileItem> listTree(const QString& root)
{
    QList<FileItem> files;
    namespace fs = std::filesystem;
    for (const auto& entry : fs::recursive_directory_iterator(root.toStdString())) {
        if (!entry.is_regular_file())
            continue;
        files.append(FileItem{FileUrl::fromPath(QString::fromStdString(entry.path().string())),
                              qint64(entry.file_size()), std::nullopt, std::nullopt, std::nullopt});
    }
    return files;
}

double runOurs(const QString& root, int* groups)
{
    QElapsedTimer timer;
    timer.start();
    const QList<FileItem> files = listTree(root);
    *groups = int(Scanner::findDuplicates(files).size());
    return timer.nsecsElapsed() / 1e9;
}

double runPeer(const QString& command)
{
    QElapsedTimer timer;
    timer.start();
    const int status = QProcess::execute("sh", {"-c", command});
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (status != 0)
        std::fprintf(stderr, "warning: '%s' exited %d\n", qPrintable(command), status);
    return seconds;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_duplicates ROOT [repetitions]\n");
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    const int repetitions = argc > 2 ? std::max(1, atoi(argv[2])) : 3;
    // rmlint replaces the files it writes (its script, its JSON, the summary named here), so all
    // of them go into a folder of the benchmark's own: given a device as its output, run as root,
    // it would put a regular file in that device's place.
    const QTemporaryDir work;
    if (!work.isValid()) {
        std::fprintf(stderr, "cannot create a temporary folder\n");
        return 1;
    }
    const QString jdupes = QString("jdupes -r -q '%1' > /dev/null").arg(root);
    const QString rmlint = QString("cd '%2' && rmlint -T df -o summary:'%2/summary.txt' '%1' > /dev/null 2>&1")
                               .arg(root, work.path());

    int groups = 0;
    runOurs(root, &groups); // warms the page cache for every tool
    double ours = 1e9, jd = 1e9, rm = 1e9;
    for (int i = 0; i < repetitions; ++i) {
        ours = std::min(ours, runOurs(root, &groups));
        jd = std::min(jd, runPeer(jdupes));
        rm = std::min(rm, runPeer(rmlint));
    }
    const double fastestPeer = std::min(jd, rm);
    std::printf("groups found: %d\n", groups);
    std::printf("sorvanta  %8.3f s\njdupes    %8.3f s\nrmlint    %8.3f s\n", ours, jd, rm);
    std::printf("ratio to fastest peer: %.2f (target <= 1.00)\n", ours / fastestPeer);
    return 0;
}
