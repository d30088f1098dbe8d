// Thumbnail figures, run by hand:
//
//   bench_thumbnails [jpegs=1000] [pdfs=100] [--files-per-peer-call K]
//
// In a temporary home: camera-sized JPEGs (4,000 × 3,000) and multi-page PDFs are written, then
// 1. the JPEGs go through our thumbnail workers (the decoder's thumbnail lane, all requests at
//    once), then through `vipsthumbnail -s 480` run by `xargs -P N` with N our worker count;
// 2. the PDFs the same way, over an empty freedesktop thumbnail cache (our workers write it);
// 3. the PDFs through our workers again, now over the warm freedesktop cache.
// Both sides run at the thumbnail workers' priority (nice 10) and one thread per process, so
// that they meet the machine's other load alike. The in-memory picture cache is not used: every
// request reaches a worker.
#include "Sorvanta/Platform/DecoderClient.h"
#include "Sorvanta/Platform/ThumbnailQueue.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <random>

using namespace Sorvanta;

namespace {

// A photo-like picture: soft gradients, shapes and a little grain, so that it compresses like a
// camera's picture rather than a flat colour.
QImage photoLike(int seed, QSize size)
{
    std::mt19937 random(seed);
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor::fromHsv(int(random() % 360), 120, 230));
    sky.setColorAt(1, QColor::fromHsv(int(random() % 360), 180, 90));
    painter.fillRect(image.rect(), sky);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 60; ++i) {
        painter.setBrush(QColor::fromHsv(int(random() % 360), int(random() % 255), int(random() % 255), 160));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPointF(random() % size.width(), random() % size.height()), 50 + random() % 600,
                            50 + random() % 400);
    }
    painter.end();
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int grain = int(random() % 17) - 8;
            const QRgb p = line[x];
            line[x] = qRgb(std::clamp(qRed(p) + grain, 0, 255), std::clamp(qGreen(p) + grain, 0, 255),
                           std::clamp(qBlue(p) + grain, 0, 255));
        }
    }
    return image;
}

QByteArray cameraJpeg(int seed)
{
    const QImage image = photoLike(seed, QSize(4000, 3000));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 88);
    return bytes;
}

// A report: a photo and a heading on its first page, then pages of text.
void writePdf(const QString& path, int number, const QImage& photo)
{
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(72);
    QPainter painter(&writer);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    painter.setFont(font);
    for (int page = 0; page < 3; ++page) {
        if (page > 0)
            writer.newPage();
        painter.fillRect(QRect(40, 40, 515, 120), QColor::fromHsv((number * 37 + page * 90) % 360, 140, 220));
        if (page == 0)
            painter.drawImage(QRectF(40, 180, 515, 340), photo);
        for (int line = page == 0 ? 30 : 0; line < 50; ++line)
            painter.drawText(40, 200 + line * 12,
                             QStringLiteral("Document %1, page %2, line %3: quarterly figures and notes").arg(number).arg(page + 1).arg(line));
    }
}

// Runs every file through our workers; returns (seconds, pictures made).
std::pair<double, int> ours(const QStringList& files)
{
    std::mutex lock;
    std::condition_variable allDone;
    int done = 0, made = 0;
    QElapsedTimer timer;
    timer.start();
    for (const QString& file : files)
        Platform::ThumbnailQueue::shared().request(file, [&](std::optional<Platform::ThumbnailPixels> pixels) {
            std::lock_guard guard(lock);
            ++done;
            made += pixels ? 1 : 0;
            allDone.notify_one();
        });
    std::unique_lock guard(lock);
    allDone.wait(guard, [&] { return done == int(files.size()); });
    return {timer.nsecsElapsed() / 1e9, made};
}

// Runs the peer over every file of `folder` with the extension; returns (seconds, outputs made).
std::pair<double, int> peer(const QString& folder, const QString& ext, const QString& outFolder, int perCall,
                            QString* command)
{
    QDir().mkpath(outFolder);
    // Never fewer calls than workers, so that the peer runs as wide as we do.
    const int files = int(QDir(folder).entryList({QStringLiteral("*.") + ext}, QDir::Files).size());
    const int workers = Platform::DecoderPool::thumbnailWorkers;
    perCall = std::max(1, std::min(perCall, (files + workers - 1) / workers));
    *command = QStringLiteral("cd %1 && ls *.%2 | VIPS_CONCURRENCY=1 xargs -P %3 -n %4 nice -n 10 vipsthumbnail -s 480 -o %5/%s.png")
                   .arg(folder, ext)
                   .arg(Platform::DecoderPool::thumbnailWorkers)
                   .arg(perCall)
                   .arg(outFolder);
    QElapsedTimer timer;
    timer.start();
    QProcess::execute(QStringLiteral("sh"), {QStringLiteral("-c"), *command});
    const double seconds = timer.nsecsElapsed() / 1e9;
    return {seconds, int(QDir(outFolder).entryList(QDir::Files).size())};
}

} // namespace

int main(int argc, char** argv)
{
    int jpegs = 1000, pdfs = 100, perCall = 1;
    QStringList counts;
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--files-per-peer-call") == 0 && i + 1 < argc)
            perCall = std::max(1, atoi(argv[++i]));
        else
            counts.append(QString::fromLocal8Bit(argv[i]));
    }
    if (counts.size() > 0)
        jpegs = counts[0].toInt();
    if (counts.size() > 1)
        pdfs = counts[1].toInt();

    QTemporaryDir root;
    const QString home = root.filePath(QStringLiteral("home"));
    // Before any worker starts: they take the home, and with it the thumbnail cache, from here.
    qputenv("HOME", QFile::encodeName(home));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(home + QStringLiteral("/.cache")));
    QGuiApplication app(argc, argv);

    const QString pictures = home + QStringLiteral("/Pictures");
    const QString documents = home + QStringLiteral("/Documents");
    QDir().mkpath(pictures);
    QDir().mkpath(documents);
    std::fprintf(stderr, "writing %d JPEGs and %d PDFs...\n", jpegs, pdfs);
    QList<QByteArray> bases;
    for (int i = 0; i < 8; ++i)
        bases.append(cameraJpeg(i));
    QStringList jpegFiles, pdfFiles;
    for (int i = 0; i < jpegs; ++i) {
        const QString path = pictures + QStringLiteral("/photo-%1.jpg").arg(i, 4, 10, QLatin1Char('0'));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bases[i % bases.size()]);
        jpegFiles.append(path);
    }
    QList<QImage> photos;
    for (int i = 0; i < 4; ++i)
        photos.append(photoLike(100 + i, QSize(1600, 1060)));
    for (int i = 0; i < pdfs; ++i) {
        const QString path = documents + QStringLiteral("/doc-%1.pdf").arg(i, 3, 10, QLatin1Char('0'));
        writePdf(path, i, photos[i % photos.size()]);
        pdfFiles.append(path);
    }
    std::printf("%d JPEGs of 4000 x 3000 (%.1f MB each), %d PDFs of 3 pages with a photo on the first (%.1f MB each); %d thumbnail workers\n", jpegs,
                bases[0].size() / 1e6, pdfs, pdfFiles.isEmpty() ? 0.0 : QFileInfo(pdfFiles[0]).size() / 1e6,
                Platform::DecoderPool::thumbnailWorkers);

    QString command;
    const auto [ourJpeg, ourJpegMade] = ours(jpegFiles);
    const auto [peerJpeg, peerJpegMade] = peer(pictures, QStringLiteral("jpg"), root.filePath("vips-jpeg"), perCall, &command);
    std::printf("JPEG  ours %.2f s (%d made)  vipsthumbnail %.2f s (%d made)  ours/peer %.2f\n  peer: %s\n", ourJpeg,
                ourJpegMade, peerJpeg, peerJpegMade, ourJpeg / peerJpeg, qPrintable(command));
    const auto [ourPdf, ourPdfMade] = ours(pdfFiles);
    const auto [peerPdf, peerPdfMade] = peer(documents, QStringLiteral("pdf"), root.filePath("vips-pdf"), perCall, &command);
    std::printf("PDF   ours %.2f s (%d made)  vipsthumbnail %.2f s (%d made)  ours/peer %.2f\n  peer: %s\n", ourPdf,
                ourPdfMade, peerPdf, peerPdfMade, ourPdf / peerPdf, qPrintable(command));
    const auto [warmPdf, warmPdfMade] = ours(pdfFiles);
    std::printf("PDF over the warm freedesktop cache: ours %.3f s (%d made), %.1f x faster than cold\n", warmPdf,
                warmPdfMade, ourPdf / warmPdf);
    std::fflush(stdout);
    Platform::DecoderPool::shared().stopIdleThumbnailWorkers();
    root.remove();
    // Quitting never waits for the queue's threads.
    std::_Exit(0);
}
