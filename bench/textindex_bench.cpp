// Text index figures, run by hand:
//
//   bench_textindex [images=200] [--plain-peer-images N] [--only-images DIR]
//
// With --only-images the screenshot-like images are written to DIR and nothing is timed.
// The peer runs at the workers' own CPU and I/O priority (nice 19, best-effort level 7), so that
// both meet the machine's other load alike. --plain-peer-images runs the unmodified tesseract command over the first N images only: with
// its default OpenMP threads, four at once on a busy machine crawl (minutes per image).
//
// 1. Recognition throughput: the index's run over generated screenshot-like images (1,440 × 900,
//    several blocks of text), against the tesseract command run four at a time with xargs -P4
//    over the same images. Prints images per second for both and their ratio.
// 2. The cache file: the time to load and to save a cache of 6,000 entries of 10,000 characters.
//
// Everything happens in a temporary home, so the user's own cache is never touched.
#include "Sorvanta/Core/TextIndex.h"
#include "Sorvanta/Core/TextIndexFile.h"
#include "Sorvanta/Platform/AppData.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>

using namespace Sorvanta;

namespace {

const char* const words[] = {
    "project", "budget", "meeting", "invoice", "report", "quarterly", "review", "design", "update", "release",
    "customer", "account", "payment", "schedule", "team", "notes", "draft", "final", "summary", "status",
    "server", "deploy", "build", "error", "warning", "settings", "profile", "message", "reply", "forward",
    "calendar", "tuesday", "friday", "january", "october", "total", "amount", "order", "number", "shipping",
    "address", "contact", "support", "ticket", "priority", "research", "analysis", "results", "chart", "table",
    "window", "folder", "document", "download", "upload", "share", "comment", "editor", "version", "history"};

// The count must be at least 1, since the first word is capitalised. The generator is taken by
// reference, so each call moves it on and successive sentences differ.
QString sentence(std::mt19937& random, int count)
{
    // Both ends of the distribution are inclusive, hence the minus one.
    std::uniform_int_distribution<int> pick(0, int(std::size(words)) - 1);
    QStringList out;
    for (int i = 0; i < count; ++i)
        out.append(QString::fromLatin1(words[pick(random)]));
    out.first()[0] = out.first()[0].toUpper();
    return out.join(' ');
}

// A window-like picture: a title bar, a sidebar of short items and a few paragraphs of text.
QImage screenshotLike(int seed)
{
    // The seed alone decides the words and font sizes, so the same seed redraws the same picture
    // and runs can be compared.
    std::mt19937 random(seed);
    QImage image(1440, 900, QImage::Format_RGB32);
    image.fill(QColor(246, 246, 248));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font(QStringLiteral("DejaVu Sans"));
    painter.fillRect(0, 0, 1440, 52, QColor(228, 228, 232));
    font.setPixelSize(18);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(30, 30, 34));
    painter.drawText(24, 34, sentence(random, 3));
    font.setBold(false);
    font.setPixelSize(15);
    painter.setFont(font);
    painter.fillRect(0, 52, 260, 848, QColor(236, 236, 240));
    for (int i = 0; i < 14; ++i)
        painter.drawText(24, 92 + i * 34, sentence(random, 2));
    std::uniform_int_distribution<int> size(14, 17);
    int y = 100;
    // A block takes 34 pixels for its heading, 5 × 26 for its lines and 30 for the gap, 194 in
    // all. The headings therefore sit at 100, 294, 488 and 682 and the last line at 820; the
    // limits on y only come into play if these numbers grow.
    for (int block = 0; block < 4 && y < 840; ++block) {
        // Headings come out at 18 to 21 pixels and body text at 14 to 17, drawn separately for
        // each block.
        font.setPixelSize(size(random) + 4);
        font.setBold(true);
        painter.setFont(font);
        painter.drawText(300, y, sentence(random, 4));
        y += 34;
        font.setPixelSize(size(random));
        font.setBold(false);
        painter.setFont(font);
        for (int line = 0; line < 5 && y < 860; ++line, y += 26)
            painter.drawText(300, y, sentence(random, 12));
        y += 30;
    }
    return image;
}

// Reads the timer without stopping it, so one start can serve several readings.
double seconds(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e9;
}

double indexImages(const QList<FileItem>& files, const QString& cacheFile, qint64* characters)
{
    // Without this the second run would start from the entries of the first, as both are given the
    // same cache file.
    QFile::remove(cacheFile);
    TextIndexer indexer(cacheFile);
    QElapsedTimer timer;
    timer.start();
    *characters = 0;
    // The characters are summed over all batches as they are reported. The total is printed beside
    // the speed, so a run that was quick because it found little text shows up.
    indexer.run(files, [&](const IndexEntries& entries, int, int) {
        for (const IndexEntry& entry : entries)
            *characters += entry.text.size();
    });
    return seconds(timer);
}

// Writes each picture twice, as "Screenshot 000.png" and as a byte-for-byte copy "picture
// 000.png". The two lists thus differ only in file names, and any difference in speed between them
// comes from how the indexer treats the name.
void writeImages(const QString& folder, int count, QList<FileItem>* accurate, QList<FileItem>* fast)
{
    QDir().mkpath(folder);
    std::printf("generating %d images of 1440x900 ...\n", count);
    for (int i = 0; i < count; ++i) {
        const QImage image = screenshotLike(i + 1);
        const QString shot = QDir(folder).filePath(QStringLiteral("Screenshot %1.png").arg(i, 3, 10, QLatin1Char('0')));
        image.save(shot, "PNG");
        const QString plain = QDir(folder).filePath(QStringLiteral("picture %1.png").arg(i, 3, 10, QLatin1Char('0')));
        QFile::copy(shot, plain);
        accurate->append({FileUrl::fromPath(shot), QFileInfo(shot).size(), std::nullopt, std::nullopt, std::nullopt});
        fast->append({FileUrl::fromPath(plain), QFileInfo(plain).size(), std::nullopt, std::nullopt, std::nullopt});
    }
}

void throughput(const QString& root, int count, int plainImages)
{
    const QString folder = QDir(root).filePath("Pictures");
    QList<FileItem> accurate, fast;
    writeImages(folder, count, &accurate, &fast);
    const QString cacheFile = QDir(root).filePath("bench-index.json");
    qint64 accurateChars = 0, fastChars = 0;
    const double ours = indexImages(accurate, cacheFile, &accurateChars);
    const double oursFast = indexImages(fast, cacheFile, &fastChars);

    const auto peer = [&](const char* environment, int images) {
        QElapsedTimer timer;
        timer.start();
        // The names contain spaces, so they travel separated by NUL bytes, and head counts those
        // records. The environment text stands directly before xargs, which hands it on to each
        // tesseract process. The pattern leaves out the "picture" copies, so each image is
        // recognised once. All three arguments are strings because this form of arg() fills them
        // in a single pass.
        const QString command = QStringLiteral("cd '%1' && printf '%s\\0' Screenshot*.png | head -z -n %3 | %2 "
                                               "xargs -0 -P4 -I{} nice -n 19 ionice -c2 -n7 tesseract {} - >/dev/null 2>&1")
                                    .arg(folder, QLatin1String(environment), QString::number(images));
        // Blocks until the whole pipeline is done. The status is that of xargs, the last command
        // in it; a failure only prints a warning, and the time is still used.
        const int status = QProcess::execute("sh", {"-c", command});
        if (status != 0)
            std::printf("warning: the tesseract run exited with %d\n", status);
        return seconds(timer);
    };
    const double peerSingle = peer("OMP_THREAD_LIMIT=1", count);
    // Scaled up to the full set: 20 images in 50 s count as 500 s for 200. The divisor is the
    // number of images really run.
    const double peerPlain = peer("", plainImages) * count / plainImages;

    std::printf("index, accurate (screenshot names):  %6.2f images/s  (%.1f s, %lld characters)\n", count / ours,
                ours, static_cast<long long>(accurateChars));
    std::printf("index, fast (other names):           %6.2f images/s  (%.1f s, %lld characters)\n", count / oursFast,
                oursFast, static_cast<long long>(fastChars));
    std::printf("tesseract IMAGE - with xargs -P4:    %6.2f images/s  (over %d images; %.1f s for %d)\n",
                count / peerPlain, plainImages, peerPlain, count);
    std::printf("  the same with OMP_THREAD_LIMIT=1:  %6.2f images/s  (%.1f s)\n", count / peerSingle, peerSingle);
    // Peer time over index time, so above 1 the index is faster: 500 s against 250 s prints 2.00.
    std::printf("ratio index accurate / tesseract:    %6.2f  (against OMP_THREAD_LIMIT=1: %.2f)\n", peerPlain / ours,
                peerSingle / ours);
}

void cacheFigures(const QString& root)
{
    std::mt19937 random(7);
    QHash<QString, IndexEntry> cache;
    for (int i = 0; i < 6000; ++i) {
        QString text;
        // Whole lines are added until the length is reached or passed, then the text is cut to
        // exactly 10,000 characters. The "ç" puts a non-ASCII character in each line, so the
        // encoder doesn't see plain ASCII alone.
        while (text.size() < 10000)
            text += sentence(random, 9) + QStringLiteral(" / façade\n");
        text.truncate(10000);
        // Keys are full paths and differ by number. Every third entry, from 0 on, carries "Gmail",
        // 2,000 of the 6,000; the rest have no value there.
        cache.insert(QStringLiteral("/home/me/Documents/Screenshots/Screenshot %1.png").arg(i),
                     IndexEntry{1700000000.123 + i, text, i % 3 ? std::nullopt : std::optional<QString>("Gmail")});
    }
    const QString file = QDir(root).filePath("cache-6000.json");
    Platform::writeFileAtomically(file, *TextIndexFile::encode(cache));
    std::printf("cache of 6000 entries x 10000 characters: %.1f MB on disk\n", QFileInfo(file).size() / 1e6);

    QList<FileItem> files;
    // The file list is built from the cache itself, with each date taken from the entry's mtime,
    // seconds turned into milliseconds. The number of entries that cached() accepts for these
    // dates is printed as "fresh".
    for (auto it = cache.cbegin(); it != cache.cend(); ++it)
        files.append({FileUrl::fromPath(it.key()), 1,
                      QDateTime::fromMSecsSinceEpoch(qint64(it->mtime * 1000), Qt::UTC), std::nullopt, std::nullopt});
    // Each round makes a new indexer, so loading is measured again rather than answered from an
    // earlier round's memory.
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer timer;
        timer.start();
        TextIndexer indexer(file);
        const double constructed = seconds(timer);
        const qsizetype fresh = indexer.cached(files).size();
        // Counted from the same start as the constructor, so this figure includes the
        // constructor's time. The restart below keeps both out of the save figure.
        const double loaded = seconds(timer);
        timer.restart();
        indexer.save();
        const double saved = seconds(timer);
        std::printf("round %d: constructor returned in %.4f s; loaded (first cached(), %lld fresh) in %.3f s; "
                    "saved in %.3f s\n",
                    round + 1, constructed, static_cast<long long>(fresh), loaded, saved);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Line buffering lets progress appear at once even when the output goes to a pipe or file.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Has to live until the end of main, as its destructor deletes the folder. HOME and the data
    // folder are pointed at it before the application or any indexer exists, so that paths worked
    // out later fall inside it.
    QTemporaryDir home;
    ::setenv("HOME", home.path().toUtf8().constData(), 1);
    ::setenv("XDG_DATA_HOME", (home.path() + "/.local/share").toUtf8().constData(), 1);
    QGuiApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 200;
    // The flag is only recognised as the second argument, so the image count must come first: "50
    // --only-images DIR".
    if (argc > 3 && QByteArray(argv[2]) == "--only-images") {
        QList<FileItem> accurate, fast;
        writeImages(QString::fromLocal8Bit(argv[3]), count, &accurate, &fast);
        return 0;
    }
    int plainImages = count;
    // Stops one short of the end so that a value always follows the flag. With 200 images, a value
    // of 500 becomes 200, and 0 or a word becomes 1, which keeps the later division by this number
    // valid.
    for (int i = 2; i + 1 < argc; ++i)
        if (QByteArray(argv[i]) == "--plain-peer-images")
            plainImages = std::clamp(std::atoi(argv[i + 1]), 1, count);
    throughput(home.path(), count, plainImages);
    cacheFigures(home.path());
    return 0;
}
