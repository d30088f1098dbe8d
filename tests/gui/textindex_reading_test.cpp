// Reading real files: images rendered here are recognised, PDFs written here give their text.
#include "Sorvanta/Core/TextIndex.h"
#include "Sorvanta/Platform/DecoderClient.h"
#include "tests/support/DecoderProcesses.h"
#include "tests/support/HeifImages.h"
#include "tests/support/StandardError.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestImages.h"

#include <QFile>
#include <QFont>
#include <QImage>
#include <QImageReader>
#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QTransform>

#include <gmock/gmock.h>

#include <cstdio>
#include <cstring>
#include <csignal>
#include <thread>

#include <QDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Sorvanta;
using Sorvanta::Testing::TempHome;
using Sorvanta::Testing::jpegTaggedTurnedClockwise;
using Sorvanta::Testing::ourDecoders;
using Sorvanta::Testing::renderLines;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// The words the tests look for in the recognised text. Tests that need distinct pages combine one
// of these lines with a number of their own.
const QStringList sampleLines = {"Invoice number 4821", "Quarterly budget review", "Meeting notes Tuesday"};

// Gives each test a home of its own to write in. The decoders are processes in a pool shared by
// the whole test binary, so a test that changes the pool or its environment has to put it back.
class TextReading : public ::testing::Test {
protected:
    void SetUp() override
    {
#ifdef SORVANTA_DECODER_TESTHOOKS
        // When the build names a decoder, the variable points to it before the test body can start
        // one.
        qputenv("SORVANTA_DECODER", SORVANTA_DECODER_TESTHOOKS);
#endif
        home.makeDir("Documents");
    }
    QString savePng(const QString& relative, const QImage& image)
    {
        const QString path = home.path(relative);
        // Cuts off the file name, so "Desktop/wide.png" makes the folder "Desktop"; saving an
        // image does not create missing folders.
        home.makeDir(relative.section('/', 0, -2));
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }
    TempHome home;
};

TEST_F(TextReading, RecognisesRenderedLinesAtBothLevels)
{
    const QString path = savePng("Documents/notes.png", renderLines(sampleLines, {900, 300}, 28));
    for (const bool accurate : {true, false}) {
        const QString text = TextIndexer::ocr(FileUrl::fromPath(path), accurate);
        // Exactly three parts also means no blank line between them and no newline at the end.
        const QStringList lines = text.split('\n');
        EXPECT_EQ(lines.size(), 3) << text.toStdString();
        for (const char* word : {"Invoice", "4821", "Quarterly", "budget", "Meeting", "Tuesday"})
            EXPECT_THAT(text.toStdString(), HasSubstr(word)) << "accurate=" << accurate;
    }
}

// Both files hold the same picture and differ in name alone, so a different text can come just
// from the level that the name selects.
TEST_F(TextReading, AScreenshotNameTakesTheAccuratePath)
{
    // Wide enough that the fast level's smaller copy shrinks 24-pixel text below what it can read.
    const QImage wide = renderLines(sampleLines, {4800, 200}, 24);
    const QList<FileItem> files = {
        {FileUrl::fromPath(savePng("Desktop/Screenshot 2026-01-05 at 10.00.00.png", wide)), 9000, {}, {}, {}},
        {FileUrl::fromPath(savePng("Desktop/wide.png", wide)), 9000, {}, {}, {}},
    };
    IndexEntries entries;
    TextIndexer indexer;
    indexer.run(files, [&](const IndexEntries& batch, int, int) { entries.insert(batch); });
    EXPECT_THAT(entries.value(files[0].url()).text.toStdString(), HasSubstr("Invoice number 4821"));
    // The counter-check: if the fast level could read this picture, the line above would prove
    // nothing about the choice of level.
    EXPECT_THAT(entries.value(files[1].url()).text.toStdString(), Not(HasSubstr("Invoice number 4821")));
    EXPECT_EQ(entries.value(files[0].url()).mtime, 0) << "no modification date";
}

TEST_F(TextReading, TheOrientationTagIsApplied)
{
    const QImage upright = renderLines(sampleLines, {900, 300}, 28);
    // Turning the 900 by 300 picture by -90 degrees stores it as 300 by 900; the tag asks for a
    // clockwise quarter turn, which brings it upright again.
    const QString path =
        home.write("Documents/turned.jpg", jpegTaggedTurnedClockwise(upright.transformed(QTransform().rotate(-90))));
    // A reader left at its defaults does not apply the tag, so it shows how the pixels are stored.
    // Both ASSERTs make sure that the picture really needs turning.
    QImageReader plain(path);
    ASSERT_EQ(plain.size(), QSize(300, 900)) << "stored on its side";
    ASSERT_EQ(plain.transformation(), QImageIOHandler::TransformationRotate90);
    const QString text = TextIndexer::ocr(FileUrl::fromPath(path), false);
    EXPECT_THAT(text.toStdString(), HasSubstr("Quarterly budget review"));
}

TEST_F(TextReading, AHeicPictureIsRecognised)
{
    const QString path = home.path("Documents/photo.HEIC");
    // A picture that cannot be encoded ends the test here, before a missing text could be blamed
    // on the reader.
    ASSERT_TRUE(Testing::writeHeif(renderLines(sampleLines, {900, 300}, 28), path, heif_compression_HEVC));
    const QString text = TextIndexer::ocr(FileUrl::fromPath(path), false);
    EXPECT_THAT(text.toStdString(), HasSubstr("Meeting notes Tuesday"));
}

// The link leads to a picture that can be read, so its empty text shows that links are not
// followed. A plain open of a FIFO blocks until a writer comes, which would hang this test.
// Missing and unreadable files give an empty text as well, not an error.
TEST_F(TextReading, OnlyRegularFilesAreOpened)
{
    const QString real = savePng("Documents/real.png", renderLines(sampleLines, {900, 300}, 28));
    const QString link = home.path("Documents/link.png");
    ASSERT_EQ(::symlink(QFile::encodeName(real).constData(), QFile::encodeName(link).constData()), 0);
    const QString fifo = home.path("Documents/fifo.png");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_EQ(TextIndexer::ocr(FileUrl::fromPath(link), true), "");
    EXPECT_EQ(TextIndexer::ocr(FileUrl::fromPath(fifo), true), "") << "and it did not wait for a writer";
    EXPECT_EQ(TextIndexer::pdfText(FileUrl::fromPath(home.path("Documents/missing.pdf"))), "");
    EXPECT_EQ(TextIndexer::ocr(FileUrl::fromPath(home.write("Documents/garbage.png", "no image")), true), "");
}

// Thirty files make one full batch of 24 and a rest of 6, and the done count runs on across the
// batches: 24, then 30.
TEST_F(TextReading, ReadersSharingOneQueueGiveTheSameTextsAsReadingOneByOneInBatchesOfTwentyFour)
{
    QList<FileItem> files;
    for (int i = 0; i < 30; ++i) {
        // Each page has its own number, from 4000 to 4000 + 29 * 37 = 5073, so a text stored under
        // the wrong file is noticed.
        const QStringList lines = {QStringLiteral("Invoice number %1").arg(4000 + i * 37),
                                   sampleLines[i % sampleLines.size()]};
        const QString path = savePng(QStringLiteral("Documents/page-%1.png").arg(i), renderLines(lines, {700, 160}, 26));
        files.append({FileUrl::fromPath(path), 9000, QDateTime::fromSecsSinceEpoch(1700000000 - i, Qt::UTC), {}, {}});
    }
    IndexEntries entries;
    QList<int> doneCounts, batchSizes;
    TextIndexer indexer;
    // The callback fills these lists without a lock, so it relies on run() not calling it from two
    // readers at once.
    indexer.run(files, [&](const IndexEntries& batch, int done, int) {
        entries.insert(batch);
        doneCounts.append(done);
        batchSizes.append(int(batch.size()));
    });
    EXPECT_EQ(doneCounts, (QList<int>{24, 30}));
    EXPECT_EQ(batchSizes, (QList<int>{24, 6}));
    ASSERT_EQ(entries.size(), 30);
    for (const FileItem& file : files) {
        // The level must match the one run() takes for these names, the fast one, or the texts
        // could differ for that reason alone.
        const QString alone = TextIndexer::ocr(file.url(), false);
        // Without this, two empty texts would pass as equal.
        EXPECT_THAT(alone.toStdString(), HasSubstr("Invoice number"));
        EXPECT_EQ(entries.value(file.url()).text, alone) << file.url().path().toStdString();
    }
}

TEST_F(TextReading, WithoutItsModelTheEngineStoresNothingSaysSoOnceAndALaterRunReadsTheTexts)
{
    QList<FileItem> files;
    for (int i = 0; i < 3; ++i) {
        const QString path = savePng(QStringLiteral("Desktop/Screenshot 2026-01-0%1 at 10.00.00.png").arg(i + 1),
                                     renderLines(sampleLines, {900, 300}, 28));
        files.append({FileUrl::fromPath(path), 9000, QDateTime::fromSecsSinceEpoch(1700000000 + i, Qt::UTC), {}, {}});
    }
    const QString cacheFile = home.path("text-cache.json");
    const QByteArray savedPrefix = qgetenv("TESSDATA_PREFIX");
    // qgetenv() gives an empty value both for an unset variable and for an empty one; this flag
    // tells them apart when it is put back.
    const bool hadPrefix = qEnvironmentVariableIsSet("TESSDATA_PREFIX");
    // Workers keep the environment they started with.
    Platform::DecoderPool::shared().stopIdleWorkers();
    // Tesseract looks for its models in the folder this variable names, and the new folder holds
    // none.
    qputenv("TESSDATA_PREFIX", QFile::encodeName(home.makeDir("no models")));
    IndexEntries first;
    const QByteArray said = Testing::standardErrorOf(home.path("stderr.txt"), [&] {
        TextIndexer indexer(cacheFile);
        indexer.run(files, [&](const IndexEntries& batch, int, int) { first.insert(batch); });
        // A failed engine must leave the cache without entries. A stored empty text would mark the
        // files as read, and no later run would try them again.
        EXPECT_TRUE(indexer.cached(files).isEmpty());
    });
    // The workers started meanwhile still carry the folder without models and would serve the next
    // run with it.
    Platform::DecoderPool::shared().stopIdleWorkers();
    if (hadPrefix)
        qputenv("TESSDATA_PREFIX", savedPrefix);
    else
        qunsetenv("TESSDATA_PREFIX");
    EXPECT_TRUE(first.isEmpty()) << "no file is taken for one without text";
    // Three files fail and the message comes once.
    EXPECT_EQ(said.count("Sorvanta cannot read text in images"), 1) << said.toStdString();
    EXPECT_THAT(said.toStdString(), HasSubstr("eng.traineddata"));
    EXPECT_THAT(said.toStdString(), HasSubstr("no models"));

    // The next run, with the models there, finds every file still due.
    TextIndexer later(cacheFile);
    IndexEntries second;
    later.run(files, [&](const IndexEntries& batch, int, int) { second.insert(batch); });
    ASSERT_EQ(second.size(), 3);
    for (const FileItem& file : files)
        EXPECT_THAT(second.value(file.url()).text.toStdString(), HasSubstr("Invoice number 4821"));
    // The same cache file now holds all three, so the earlier failure left nothing in it that
    // blocks them.
    EXPECT_EQ(later.cached(files).size(), 3);
}

// ---- a busy machine ----------------------------------------------------------------------------

TEST_F(TextReading, ADecoderStarvedOfCpuFarLongerThanTheTimeLimitStillReadsTheText)
{
    // The limit is on CPU time: a decoder that waits for the processor (here: stopped outright)
    // longer than the limit has not used up its time, and its text is stored, not an empty one.
    Platform::DecoderPool& pool = Platform::DecoderPool::shared();
    // The pool is shared by the whole process, so the limit is put back at the end for the tests
    // that follow.
    const auto savedLimit = pool.timeLimit();
    pool.setTimeLimit(std::chrono::seconds(3));
    const QString path = savePng("Documents/notes.png", renderLines(sampleLines, {900, 300}, 28));
    // This first reading starts a decoder and leaves it idle, which gives the test a process to
    // stop.
    ASSERT_THAT(TextIndexer::ocr(FileUrl::fromPath(path), false).toStdString(), HasSubstr("Invoice"));
    const QList<pid_t> decoders = ourDecoders();
    ASSERT_EQ(decoders.size(), 1) << "the idle decoder the next request takes";
    // A stopped process uses no CPU time but still counts as running, just like one that waits for
    // a busy processor.
    ASSERT_EQ(::kill(decoders[0], SIGSTOP), 0);

    const FileItem file{FileUrl::fromPath(path), 9000, QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC), {}, {}};
    IndexEntries entries;
    // The run blocks while its decoder is stopped, so it needs a thread of its own; this one has
    // to wake the decoder.
    std::thread run([&] {
        TextIndexer indexer;
        indexer.run({file}, [&](const IndexEntries& batch, int, int) { entries.insert(batch); });
    });
    // Five seconds on the clock against a limit of three: a limit on elapsed time would have run
    // out by now.
    std::this_thread::sleep_for(std::chrono::seconds(5));
    ::kill(decoders[0], SIGCONT);
    // The callback fills the entries on the other thread, so they are read only after the join.
    run.join();
    pool.setTimeLimit(savedLimit);
    ASSERT_TRUE(entries.contains(file.url()));
    EXPECT_THAT(entries.value(file.url()).text.toStdString(), HasSubstr("Quarterly budget review"));
}

// ---- PDFs ------------------------------------------------------------------------------------

void writePdf(const QString& path, const QList<QStringList>& pages)
{
    QPdfWriter writer(path);
    // At 72 dots per inch one painter unit is one point. Lines stand 8 points apart, so the
    // hundredth line of a page is drawn at 20 + 99 * 8 = 812.
    writer.setResolution(72);
    // Declared after the writer and so destroyed before it: painting ends first, and the file is
    // complete when the function returns.
    QPainter painter(&writer);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(6);
    painter.setFont(font);
    for (qsizetype i = 0; i < pages.size(); ++i) {
        // The first page is there once painting begins; a new page before it would leave a blank
        // one in front and shift the page count.
        if (i > 0)
            writer.newPage();
        int y = 20;
        for (const QString& line : pages[i]) {
            painter.drawText(20, y, line);
            y += 8;
        }
    }
}

TEST_F(TextReading, APdfGivesItsFirstFifteenPages)
{
    QList<QStringList> pages;
    for (int page = 1; page <= 20; ++page)
        pages.append({QStringLiteral("Marker of page %1").arg(page)});
    const QString path = home.path("Documents/long.pdf");
    writePdf(path, pages);
    const QString text = TextIndexer::pdfText(FileUrl::fromPath(path));
    // The newline belongs to the check: "Marker of page 1" alone would also match pages 10 to 15.
    EXPECT_THAT(text.toStdString(), HasSubstr("Marker of page 1\n"));
    EXPECT_THAT(text.toStdString(), HasSubstr("Marker of page 15"));
    EXPECT_THAT(text.toStdString(), Not(HasSubstr("page 16")));
    EXPECT_TRUE(text.endsWith('\n'));
}

TEST_F(TextReading, APdfIsKeptToThirtyThousandCharacters)
{
    // Three pages of about 12,000 characters each; the third crosses the bound.
    QList<QStringList> pages;
    for (int page = 1; page <= 4; ++page) {
        QStringList lines;
        // Each piece, such as "p1 l000 ", has 8 characters; 15 of them make a line of 120, and 100
        // lines make a page of 12,000. Two pages give about 24,000, so the bound falls near the
        // middle of the third.
        for (int line = 0; line < 100; ++line)
            lines.append(QStringLiteral("p%1 l%2 ").arg(page).arg(line, 3, 10, QLatin1Char('0')).repeated(15));
        pages.append(lines);
    }
    const QString path = home.path("Documents/dense.pdf");
    writePdf(path, pages);
    const QString text = TextIndexer::pdfText(FileUrl::fromPath(path));
    // Exactly the bound: the text is cut within a page, not at the end of the last page that fits.
    EXPECT_EQ(text.size(), 30000);
    EXPECT_TRUE(text.startsWith("p1 l000"));
    EXPECT_THAT(text.toStdString(), HasSubstr("p3 l0"));
    EXPECT_THAT(text.toStdString(), Not(HasSubstr("p4 l0")));
}

TEST_F(TextReading, ABrokenPdfGivesNoText)
{
    // The header is that of a PDF, but there are no pages and no cross-reference table, so the
    // failure comes from parsing the file and not from a wrong type.
    const QString path = home.write("Documents/broken.pdf", "%PDF-1.7\n1 0 obj << /Type /Catalog >>\ntrailer");
    EXPECT_EQ(TextIndexer::pdfText(FileUrl::fromPath(path)), "");
}

} // namespace
