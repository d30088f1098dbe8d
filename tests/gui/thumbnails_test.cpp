// The thumbnail service on real files: images, PDFs and videos made here, the freedesktop
// thumbnail cache of a temporary home, broken and hostile files, files of one kind named as
// another, and the pictures kept in memory.
#include "Sorvanta/Core/TextIndex.h"
#include "Sorvanta/Design/ThumbnailProvider.h"
#include "Sorvanta/Design/ThumbnailService.h"
#include "Sorvanta/Platform/DecoderClient.h"
#include "tests/support/DecoderProcesses.h"
#include "tests/support/HeifImages.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestImages.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>
#include <QTransform>
#include <QUrl>

#include <gmock/gmock.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
}

#include <chrono>
#include <functional>
#include <future>
#include <thread>

#include <csignal>

#include <sys/stat.h>

using namespace Sorvanta;
using Sorvanta::Testing::TempHome;
using namespace std::chrono_literals;

namespace {

// Compares channel by channel, both bounds included and alpha ignored, because lossy coding and
// colour conversion shift values a little. With the default tolerance QColor(200, 40, 40) accepts
// red from 160 to 240 and green and blue from 0 to 80.
bool near(QRgb a, QColor b, int tolerance = 40)
{
    return std::abs(qRed(a) - b.red()) <= tolerance && std::abs(qGreen(a) - b.green()) <= tolerance
        && std::abs(qBlue(a) - b.blue()) <= tolerance;
}

// Writes a PDF of one A5 page filled with `color`.
void writePdf(const QString& path, QColor color)
{
    QPdfWriter writer(path);
    // Page size and resolution are set before the painter begins, since beginning starts the first
    // page. The painter is declared after the writer, so it is destroyed first and completes the
    // document while the writer still exists; the file is whole when the function returns.
    writer.setPageSize(QPageSize(QPageSize::A5));
    writer.setResolution(72);
    QPainter painter(&writer);
    painter.fillRect(QRect(QPoint(0, 0), QSize(writer.width(), writer.height())), color);
}

// Encodes a short MPEG-4 clip of `frames` frames of one colour.
bool writeVideo(const QString& path, QSize size, QColor color, int frames = 12)
{
    const QByteArray name = QFile::encodeName(path);
    AVFormatContext* output = nullptr;
    // No format is named, so FFmpeg picks the container from the extension of the path: .mp4 gives
    // an MP4 file.
    if (avformat_alloc_output_context2(&output, nullptr, nullptr, name.constData()) < 0)
        return false;
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    AVStream* stream = codec ? avformat_new_stream(output, nullptr) : nullptr;
    AVCodecContext* encoder = codec ? avcodec_alloc_context3(codec) : nullptr;
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    // A missing codec leaves stream and encoder null. From here on a failure only clears `ok`, so
    // that control still reaches the shared cleanup at the end.
    bool ok = stream && encoder && frame && packet;
    if (ok) {
        encoder->width = size.width();
        encoder->height = size.height();
        encoder->pix_fmt = AV_PIX_FMT_YUV420P;
        // One tick is one frame, at twelve frames a second: the default 12 frames last one second,
        // and 24 last two.
        encoder->time_base = AVRational{1, 12};
        stream->time_base = encoder->time_base;
        // Containers such as MP4 keep the codec's headers once for the whole file instead of in
        // the stream. The encoder must know this before it is opened.
        if (output->oformat->flags & AVFMT_GLOBALHEADER)
            encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        // The order matters: the stream's parameters are copied from an opened encoder, and the
        // header needs both those parameters and an open output file. The chain stops at the first
        // step that fails.
        ok = avcodec_open2(encoder, codec, nullptr) >= 0
            && avcodec_parameters_from_context(stream->codecpar, encoder) >= 0
            && avio_open(&output->pb, name.constData(), AVIO_FLAG_WRITE) >= 0 && avformat_write_header(output, nullptr) >= 0;
    }
    if (ok) {
        // The frame's format and size must be set before its buffers are allocated, as they
        // determine the planes and their sizes.
        frame->format = encoder->pix_fmt;
        frame->width = size.width();
        frame->height = size.height();
        ok = av_frame_get_buffer(frame, 0) >= 0;
    }
    // BT.601 limited range of the colour.
    const int y = int(16 + 0.257 * color.red() + 0.504 * color.green() + 0.098 * color.blue());
    const int u = int(128 - 0.148 * color.red() - 0.291 * color.green() + 0.439 * color.blue());
    const int v = int(128 + 0.439 * color.red() - 0.368 * color.green() - 0.071 * color.blue());
    // One frame sent may yield no packet or several, so this reads until the encoder has none
    // ready. Writing the header may change the stream's time base, hence the rescaling: with a
    // stream base of 1/12288, tick 1 of 1/12 becomes 1024. The write takes over the packet's data
    // and leaves the packet blank for the next round.
    const auto drain = [&] {
        while (avcodec_receive_packet(encoder, packet) == 0) {
            av_packet_rescale_ts(packet, encoder->time_base, stream->time_base);
            packet->stream_index = stream->index;
            av_interleaved_write_frame(output, packet);
        }
    };
    for (int i = 0; ok && i < frames; ++i) {
        // The encoder may still hold a reference to the buffers of the previous frame. This gives
        // the frame its own copy in that case; painting without it could change a frame not yet
        // encoded.
        ok = av_frame_make_writable(frame) >= 0;
        for (int row = 0; ok && row < size.height(); ++row) {
            // Rows are reached through linesize, which may be larger than the visible width
            // because of padding.
            memset(frame->data[0] + row * frame->linesize[0], y, size_t(size.width()));
            // In YUV 4:2:0 the two colour planes have half the width and half the height: a
            // 320x240 frame has 160x120 samples in each. The other rows write luma alone.
            if (row < size.height() / 2) {
                memset(frame->data[1] + row * frame->linesize[1], u, size_t(size.width() / 2));
                memset(frame->data[2] + row * frame->linesize[2], v, size_t(size.width() / 2));
            }
        }
        // Counted in ticks of the encoder's time base, and rising with every frame as the encoder
        // requires.
        frame->pts = i;
        ok = ok && avcodec_send_frame(encoder, frame) >= 0;
        drain();
    }
    if (ok) {
        // A null frame tells the encoder that no more will come, so it releases the packets it
        // held back. They have to be written before the trailer, which closes the file's index.
        avcodec_send_frame(encoder, nullptr);
        drain();
        ok = av_write_trailer(output) >= 0;
    }
    // Reached after success and failure alike. The output file is closed before its context is
    // freed, because the context holds the pointer to it; `pb` is null when opening was never
    // reached. The free functions accept null, and the last one frees the stream as well.
    if (output && output->pb)
        avio_closep(&output->pb);
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&encoder);
    avformat_free_context(output);
    return ok;
}

// Runs the ffmpeg program with `arguments`, quietly, replacing any output file.
bool ffmpeg(const QStringList& arguments)
{
    QProcess process;
    // With -nostdin ffmpeg does not read the terminal of the test run, and -v error keeps its
    // standard error empty unless something went wrong.
    process.start(QStringLiteral("ffmpeg"), QStringList{"-v", "error", "-y", "-nostdin"} + arguments);
    // A program that could not be started also ends here, as waitForFinished() then returns false.
    // The exit status is looked at before the code, which means something only after a normal
    // exit.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        ADD_FAILURE() << "ffmpeg " << arguments.join(' ').toStdString() << ": "
                      << process.readAllStandardError().toStdString();
        return false;
    }
    return true;
}

// A file that cannot be opened gives the same empty array as an empty file, so callers make sure
// first that their fixtures were written.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Gives every test a home of its own, while the service and the decoder pool are shared by the
// whole process and outlive each test. A test that changes a setting of the pool therefore puts it
// back, and tests look files up by paths inside their own home.
class Thumbnails : public ::testing::Test {
protected:
    void SetUp() override
    {
#ifdef SORVANTA_DECODER_TESTHOOKS
        // Set before the test body asks for anything, so that it is in place when the first worker
        // starts. This decoder is the one for files whose names ask it to crash, hang or stall.
        qputenv("SORVANTA_DECODER", SORVANTA_DECODER_TESTHOOKS);
#endif
        home.makeDir("Documents");
    }
    // Workers keep the home they started in; the next test's home is another.
    void TearDown() override { Platform::DecoderPool::shared().stopIdleThumbnailWorkers(); }

    // The picture as the service delivers it; fails the test when nothing comes in time.
    static QImage load(const QString& path, bool* fromMemory = nullptr)
    {
        // Shared with the callback, which may still run after this function has given up waiting;
        // a promise on the stack would be gone by then.
        auto promise = std::make_shared<std::promise<QImage>>();
        std::future<QImage> picture = promise->get_future();
        // The wait below blocks this thread without running its event loop, so the answer has to
        // come from within load() or from another thread. It may come once only, as a second
        // set_value() would throw.
        const auto ticket = ThumbnailService::shared().load(path, [promise](const QImage& image) {
            promise->set_value(image);
        });
        if (fromMemory)
            *fromMemory = ticket == 0;
        if (picture.wait_for(60s) != std::future_status::ready) {
            // The null image returned after a timeout looks like the answer for a file without a
            // picture; the recorded failure tells the two apart.
            ADD_FAILURE() << "no answer for " << path.toStdString();
            return {};
        }
        return picture.get();
    }

    // The entry's name depends on the path alone, not on the content or on whether the file
    // exists. A file written anew keeps its entry's place, and the place can be worked out for a
    // file that was never made.
    QString entryOf(const QString& path) const
    {
        const QByteArray uri = QUrl::fromLocalFile(path).toEncoded();
        return home.path(QStringLiteral(".cache/thumbnails/x-large/%1.png")
                             .arg(QString::fromLatin1(QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex())));
    }

    // Whole seconds, as the Thumb::MTime key has them, or -1 for a file that cannot be examined.
    static qint64 mtimeOf(const QString& path)
    {
        struct stat info;
        return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? qint64(info.st_mtim.tv_sec) : -1;
    }

    // Writes a cache entry as another program would: a PNG of one colour with the keys given.
    void writeEntry(const QString& path, QColor color, qint64 mtime)
    {
        // Wider than high, unlike the portrait A5 pages it is planted for, so the size as well as
        // the colour shows whether a picture came from the entry.
        QImage entry(512, 362, QImage::Format_RGB32);
        entry.fill(color);
        entry.setText("Thumb::URI", QString::fromLatin1(QUrl::fromLocalFile(path).toEncoded()));
        entry.setText("Thumb::MTime", QString::number(mtime));
        QDir().mkpath(QFileInfo(entryOf(path)).path());
        // An assertion that fails in a helper leaves the helper alone; the calling test goes on
        // with the failure recorded.
        ASSERT_TRUE(entry.save(entryOf(path), "PNG"));
    }

    static int permissions(const QString& path)
    {
        struct stat info;
        // The mask drops the file type and keeps the permission, set-id and sticky bits: a regular
        // file of mode 0100600 gives 0600. The -1 of a missing file matches no mode.
        return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
    }

    TempHome home;
};

TEST_F(Thumbnails, AnImageIsDecodedUprightAtMostFourHundredEightyPixelsAndNeverEnlarged)
{
    // A camera-sized picture, red above blue, stored on its side with a tag that turns it upright.
    QImage upright(3000, 4000, QImage::Format_RGB32);
    upright.fill(Qt::blue);
    // The painter is a temporary that ends with this statement, so the picture is complete before
    // it is turned and encoded.
    QPainter(&upright).fillRect(0, 0, 3000, 2000, Qt::red);
    const QString camera = home.write("Documents/camera.jpg",
                                      Testing::jpegTaggedTurnedClockwise(upright.transformed(QTransform().rotate(-90)), 80));
    QImage small(200, 100, QImage::Format_RGB32);
    small.fill(Qt::green);
    const QString icon = home.path("Documents/small.png");
    ASSERT_TRUE(small.save(icon));

    const QImage picture = load(camera);
    // The longer side sets the scale: 480 / 4000 is 0.12, and 3000 times 0.12 is 360. Were the tag
    // ignored, the size would be 480x360.
    ASSERT_EQ(picture.size(), QSize(360, 480));
    // Red meets blue at row 240, so rows 20 and 460 lie far from the edge that scaling and JPEG
    // coding blur.
    EXPECT_TRUE(near(picture.pixel(180, 20), Qt::red));
    EXPECT_TRUE(near(picture.pixel(180, 460), Qt::blue));
    EXPECT_EQ(load(icon).size(), QSize(200, 100));
    EXPECT_FALSE(QFileInfo::exists(home.path(".cache/thumbnails"))) << "images are decoded, not cached on disk";
}

TEST_F(Thumbnails, APdfsFirstPageIsMadeAndWrittenToTheFreedesktopCache)
{
    const QString pdf = home.path("Documents/report.pdf");
    writePdf(pdf, QColor(20, 160, 60));
    const QImage picture = load(pdf);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(std::max(picture.width(), picture.height()), 480);
    EXPECT_EQ(picture.height(), 480) << "A5 is portrait";
    EXPECT_TRUE(near(picture.pixel(picture.width() / 2, 240), QColor(20, 160, 60)));

    // The format is named, so the entry must really be a PNG. It is 512 pixels high while the
    // picture delivered is 480: the two sizes are checked separately.
    const QImage entry(entryOf(pdf), "png");
    EXPECT_EQ(entry.text("Thumb::URI"), QStringLiteral("file://") + pdf);
    EXPECT_EQ(entry.text("Thumb::MTime"), QString::number(mtimeOf(pdf)));
    EXPECT_EQ(entry.size().height(), 512);
    // The cache can reveal what the user's files look like, so the entry and both folders are open
    // to their owner alone.
    EXPECT_EQ(permissions(entryOf(pdf)), 0600);
    EXPECT_EQ(permissions(home.path(".cache/thumbnails")), 0700);
    EXPECT_EQ(permissions(home.path(".cache/thumbnails/x-large")), 0700);
    // Hidden files are counted too, so a temporary file with a leading dot would raise the number
    // above one.
    EXPECT_EQ(QDir(home.path(".cache/thumbnails/x-large")).entryList(QDir::Files | QDir::Hidden).size(), 1)
        << "no temporary file is left";
}

TEST_F(Thumbnails, AShortVideoGivesAFrameWrittenToTheFreedesktopCache)
{
    const QString video = home.path("Documents/clip with spaces.mp4");
    ASSERT_TRUE(writeVideo(video, {320, 240}, QColor(200, 40, 40)));
    const QImage picture = load(video);
    // Both sides are below the 480 of a delivered picture and the 512 of an entry, so the frame
    // keeps its size in both.
    ASSERT_EQ(picture.size(), QSize(320, 240));
    EXPECT_TRUE(near(picture.pixel(160, 120), QColor(200, 40, 40)));
    const QImage entry(entryOf(video), "png");
    EXPECT_EQ(entry.text("Thumb::URI").toStdString(), QUrl::fromLocalFile(video).toEncoded().toStdString());
    // Spelled out by hand, so the escaping of the spaces is checked without relying on the QUrl
    // call used above.
    EXPECT_TRUE(entry.text("Thumb::URI").contains("clip%20with%20spaces.mp4"));
    EXPECT_EQ(entry.text("Thumb::MTime"), QString::number(mtimeOf(video)));
    EXPECT_EQ(entry.size(), QSize(320, 240)) << "never enlarged";
}

TEST_F(Thumbnails, AValidCacheEntryIsUsedAndAStaleOneIsReplaced)
{
    const QString fresh = home.path("Documents/fresh.pdf");
    const QString stale = home.path("Documents/stale.pdf");
    writePdf(fresh, Qt::white);
    writePdf(stale, Qt::white);
    writeEntry(fresh, Qt::magenta, mtimeOf(fresh));
    // One second off is enough to make the entry stale. Both entries are magenta and both pages
    // white, so the colour of the result tells where it came from.
    writeEntry(stale, Qt::magenta, mtimeOf(stale) - 1);

    const QImage cached = load(fresh);
    // 512 becomes 480 by the factor 0.9375, and 362 times 0.9375 is 339.4, hence 339.
    ASSERT_EQ(cached.size(), QSize(480, 339)) << "the entry, scaled to 480";
    EXPECT_TRUE(near(cached.pixel(240, 170), Qt::magenta)) << "the entry's picture, not the page";

    const QImage remade = load(stale);
    ASSERT_FALSE(remade.isNull());
    EXPECT_TRUE(near(remade.pixel(remade.width() / 2, remade.height() / 2), Qt::white));
    // The magenta entry is gone from the disk too: key and picture now belong to the current file.
    const QImage entry(entryOf(stale), "png");
    EXPECT_EQ(entry.text("Thumb::MTime"), QString::number(mtimeOf(stale)));
    EXPECT_TRUE(near(entry.pixel(100, 100), Qt::white));
}

TEST_F(Thumbnails, TruncatedAndHostileFilesGiveNoPictureAndTheNextFileStillDoes)
{
    const Platform::DecoderPool& pool = Platform::DecoderPool::shared();
    const auto savedLimit = pool.timeLimit();
    // The file that hangs the decoder holds a worker until the limit ends it, so the limit is
    // short here. It applies to the whole pool and is put back before the good picture is loaded.
    Platform::DecoderPool::shared().setTimeLimit(1s);
    QImage photo(800, 600, QImage::Format_RGB32);
    photo.fill(Qt::darkCyan);
    QByteArray jpeg = Testing::jpegTaggedTurnedClockwise(photo);
    const QString pdf = home.path("Documents/whole.pdf");
    writePdf(pdf, Qt::white);
    QFile whole(pdf);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    // Three cuts of real files, the last from the middle of a JPEG and thus without any header,
    // two names that make the test decoder fail, an empty file and a path with nothing there. The
    // two named for the decoder hold plain text, which gives no picture either way.
    const QStringList broken = {
        home.write("Documents/cut.jpg", jpeg.left(120)),
        home.write("Documents/cut.pdf", whole.readAll().left(60)),
        home.write("Documents/noise.mp4", Testing::jpegTaggedTurnedClockwise(photo).mid(200, 5000)),
        home.write("Documents/crash-the-decoder.png", "stands in for a file that crashes a decoder"),
        home.write("Documents/hang-the-decoder.pdf", "stands in for a file that makes a decoder loop"),
        home.write("Documents/empty.png", ""),
        home.path("Documents/missing.png"),
    };
    for (const QString& path : broken)
        EXPECT_TRUE(load(path).isNull()) << path.toStdString();
    Platform::DecoderPool::shared().setTimeLimit(savedLimit);
    // Shows that workers serve again after the crash and the hang. The 800x600 photo stands
    // upright as 600x800 and is scaled by 0.6 to 360x480.
    EXPECT_EQ(load(home.write("Documents/fine.jpg", jpeg)).size(), QSize(360, 480));
}

TEST_F(Thumbnails, OnlyTheDecoderOfTheKindTheNameSaysMakesAPictureOrAPlayTime)
{
    // Real media, made here: a clip, a song with a cover, a PDF and a raw video stream.
    const QString fixtures = home.makeDir("fixtures");
    const QString clip = fixtures + "/clip.mp4";
    ASSERT_TRUE(writeVideo(clip, {320, 240}, QColor(200, 40, 40), 24));
    QImage cover(200, 200, QImage::Format_RGB32);
    cover.fill(QColor(30, 170, 60));
    ASSERT_TRUE(cover.save(fixtures + "/cover.png"));
    const QString song = fixtures + "/song.mp3";
    // Both inputs are mapped, or ffmpeg would not be told to keep the two. The attached_pic
    // disposition marks the image as cover art instead of a film track.
    ASSERT_TRUE(ffmpeg({"-f", "lavfi", "-i", "sine=frequency=440:duration=3", "-i", fixtures + "/cover.png", "-map",
                        "0", "-map", "1", "-c:a", "libmp3lame", "-c:v", "mjpeg", "-disposition:v", "attached_pic", song}));
    const QString raw = fixtures + "/stream.y4m";
    ASSERT_TRUE(ffmpeg({"-f", "lavfi", "-i", "color=c=blue:size=160x120:rate=5:duration=2", "-f", "yuv4mpegpipe", raw}));
    const QString pdf = fixtures + "/page.pdf";
    writePdf(pdf, QColor(20, 160, 60));
    // The common containers and codecs, as cameras, phones, browsers and music shops write them.
    const QStringList picture = {"-f", "lavfi", "-i", "testsrc=size=320x240:rate=12:duration=1"};
    const QStringList sound = {"-f", "lavfi", "-i", "sine=frequency=440:duration=1"};
    // The output name is appended to each list when it is run, and its extension chooses the
    // container, so the same name serves as output and as fixture.
    const std::pair<const char*, QStringList> common[] = {
        {"phone.mp4", picture + sound + QStringList{"-c:v", "libx264", "-pix_fmt", "yuv420p", "-c:a", "aac"}},
        {"browser.webm", picture + sound + QStringList{"-c:v", "libvpx-vp9", "-deadline", "realtime", "-c:a", "libopus"}},
        {"film.mkv", picture + sound + QStringList{"-c:v", "libx264", "-c:a", "libvorbis"}},
        {"old.avi", picture + sound + QStringList{"-c:v", "mpeg4", "-c:a", "libmp3lame"}},
        {"voice.m4a", sound + QStringList{"-c:a", "aac"}},
        {"track.flac", sound + QStringList{"-c:a", "flac"}},
        {"track.ogg", sound + QStringList{"-c:a", "libvorbis"}},
        {"memo.wav", sound + QStringList{"-c:a", "pcm_s16le"}},
    };
    for (const auto& [name, arguments] : common)
        ASSERT_TRUE(ffmpeg(arguments + QStringList{fixtures + '/' + name}));

    // The two expectations are independent: a song without a cover has a play time but no picture,
    // and a PDF has a picture but no play time.
    struct Case {
        const char* name;
        QString content; // the fixture whose bytes the file holds
        bool picture;
        bool playTime;
    };
    const Case cases[] = {
        {"notes.txt", raw, false, false},        // a raw video stream saved as text
        {"stream.mp4", raw, false, false},       // a clip's name, but no clip container
        {"report.txt", pdf, false, false},       // a PDF under a text's name
        {"letter.docx", pdf, false, false},
        {"no extension", pdf, false, false},
        {"holiday.pdf", clip, false, false},     // a clip under a PDF's name
        {"readme.md", clip, false, false},
        {"track.mp3", clip, false, false},       // a clip under a song's name: only the MP3 demuxer may read it
        {"cover.txt", song, false, false},
        {"voice.mp3", fixtures + "/voice.m4a", false, false}, // each name reaches its own container only
        {"memo.flac", fixtures + "/memo.wav", false, false},
        {"phone.mkv", fixtures + "/phone.mp4", false, false},
        {"old.webm", fixtures + "/old.avi", false, false},
        {"phone.m4v", fixtures + "/phone.mp4", true, true}, // another name of the same container
        {"browser.mkv", fixtures + "/browser.webm", true, true},
        {"phone.mp4", fixtures + "/phone.mp4", true, true},
        {"browser.webm", fixtures + "/browser.webm", true, true},
        {"film.mkv", fixtures + "/film.mkv", true, true},
        {"old.avi", fixtures + "/old.avi", true, true},
        {"voice.m4a", fixtures + "/voice.m4a", false, true},
        {"track.flac", fixtures + "/track.flac", false, true},
        {"track.ogg", fixtures + "/track.ogg", false, true},
        {"memo.wav", fixtures + "/memo.wav", false, true},
        {"memo.mp4", fixtures + "/memo.wav", false, false}, // a song under a clip's name: no clip container
        {"clip.mp4", clip, true, true},
        {"clip.MOV", clip, true, true},
        {"song.mp3", song, true, true},
        {"page.pdf", pdf, true, false},
    };
    for (const Case& c : cases) {
        // Each case has a name of its own. Pictures are kept in memory by path, so a name used
        // twice could be answered with the picture of the earlier case.
        const QString path = home.write(QStringLiteral("Downloads/") + c.name, contents(c.content));
        const QImage picture = load(path);
        EXPECT_EQ(!picture.isNull(), c.picture) << c.name;
        EXPECT_EQ(QFileInfo::exists(entryOf(path)), c.picture) << c.name << ": nothing is cached without a picture";
        std::promise<std::optional<double>> answer;
        // The callback holds the promise by reference. That works because get() below blocks until
        // the answer has come, before the promise goes out of scope. An empty optional is the
        // answer for a file without a play time.
        Platform::ThumbnailQueue::shared().requestDuration(path, [&](std::optional<double> s) { answer.set_value(s); });
        EXPECT_EQ(answer.get_future().get().has_value(), c.playTime) << c.name;
    }
}

TEST_F(Thumbnails, APictureIsReadOnlyByTheReaderItsNameNames)
{
    // One picture of text in every format a reader here knows, made here.
    const QString fixtures = home.makeDir("fixtures");
    // At 900x300 the picture is larger than a thumbnail, so every raster format comes out as
    // 480x160, and the letters are large enough to be read back.
    const QImage lines = Testing::renderLines({"Invoice number 4821", "Quarterly budget review"}, {900, 300}, 28);
    for (const char* format : {"png", "jpeg", "webp", "tiff", "bmp", "ppm"})
        ASSERT_TRUE(lines.save(fixtures + "/picture." + format, format)) << format;
    ASSERT_TRUE(ffmpeg({"-i", fixtures + "/picture.png", fixtures + "/picture.gif"})); // Qt writes no GIF
    ASSERT_TRUE(Testing::writeHeif(lines, fixtures + "/picture.heic", heif_compression_HEVC));
    ASSERT_TRUE(Testing::writeHeif(lines, fixtures + "/picture.avif", heif_compression_AV1));
    // Same size as the rendered lines, so it shares their expected thumbnail size, but it holds a
    // plain rectangle and no words.
    const QString svg = home.write("fixtures/picture.svg",
                                   "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"900\" height=\"300\">"
                                   "<rect width=\"900\" height=\"300\" fill=\"#2060c0\"/></svg>");
    const QString pdf = fixtures + "/page.pdf";
    writePdf(pdf, Qt::white);

    struct Case {
        const char* name;
        const char* content; // the fixture whose bytes the file holds
        bool picture;
    };
    const Case cases[] = {
        // Each kind under its own names: a picture, and the text it shows.
        {"notes.png", "png", true},
        {"photo.jpg", "jpeg", true},
        {"photo.JPEG", "jpeg", true},
        {"moving.gif", "gif", true},
        {"web.webp", "webp", true},
        {"scan.tiff", "tiff", true},
        {"camera.dng", "tiff", true}, // a DNG is a TIFF
        {"paint.bmp", "bmp", true},
        {"drawing.svg", "svg", true},
        {"phone.heic", "heic", true},
        {"phone.heif", "heic", true},
        {"phone.avif", "avif", true},
        // Any kind under a name that is no picture's: no reader is asked.
        {"notes.txt", "png", false},
        {"song.mp3", "png", false},
        {"report.txt", "tiff", false},
        {"readme.txt", "svg", false},
        {"data.csv", "ppm", false},
        {"frames.txt", "avif", false},
        {"letter.doc", "heic", false},
        {"image.ppm", "ppm", false}, // a picture, but none of the library's
        {"layers.psd", "png", false}, // one of the library's, with no reader here
        // One picture's kind under another's name: that other reader turns it away.
        {"photo.png", "jpeg", false},
        {"notes.jpg", "png", false},
        {"moving.webp", "gif", false},
        {"paint.gif", "bmp", false},
        {"scan.png", "tiff", false},
        {"drawing.png", "svg", false},
        {"phone.png", "heic", false},
        {"notes.heic", "png", false},
        {"page.png", "pdf", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString content = QString::fromLatin1(c.content);
        // The raster and HEIF fixtures are found by their extension; the SVG and the PDF have
        // paths of their own.
        const QString fixture = content == "svg" ? svg : content == "pdf" ? pdf : fixtures + "/picture." + content;
        const QString path = home.write(QStringLiteral("Downloads/") + c.name, contents(fixture));
        const QImage picture = load(path);
        EXPECT_EQ(!picture.isNull(), c.picture);
        // The null check keeps a missing picture from being reported a second time as a wrong
        // size.
        if (c.picture && !picture.isNull()) {
            EXPECT_EQ(picture.size(), QSize(480, 160));
        }
        EXPECT_FALSE(QFileInfo::exists(entryOf(path))) << "pictures are never cached on disk";
        // Reading text takes another route than the thumbnail but must follow the same rule of
        // names. Where the name and content do not match, the text must stay empty of the rendered
        // word, and the SVG has none to find.
        const bool showsText = c.picture && content != "svg";
        const QString text = TextIndexer::ocr(FileUrl::fromPath(path), false);
        EXPECT_EQ(text.contains("Invoice"), showsText) << text.toStdString();
    }
}

TEST_F(Thumbnails, ASongShowsItsCoverAndAClipTaggedAsTurnedShowsUpright)
{
    const QString fixtures = home.makeDir("fixtures");
    QImage cover(300, 200, QImage::Format_RGB32);
    cover.fill(QColor(240, 200, 20));
    ASSERT_TRUE(cover.save(fixtures + "/cover.png"));
    const QString song = home.path("Documents/song with a cover.mp3");
    ASSERT_TRUE(ffmpeg({"-f", "lavfi", "-i", "sine=frequency=440:duration=2", "-i", fixtures + "/cover.png", "-map",
                        "0", "-map", "1", "-c:a", "libmp3lame", "-c:v", "mjpeg", "-disposition:v", "attached_pic", song}));
    const QImage picture = load(song);
    // Already within 480 pixels, so the cover keeps its size.
    ASSERT_EQ(picture.size(), QSize(300, 200));
    EXPECT_TRUE(near(picture.pixel(150, 100), QColor(240, 200, 20)));
    const QString bare = home.path("Documents/song without.mp3");
    ASSERT_TRUE(ffmpeg({"-f", "lavfi", "-i", "sine=frequency=440:duration=2", "-c:a", "libmp3lame", bare}));
    // A sound file without a cover is valid media and still gives no picture.
    EXPECT_TRUE(load(bare).isNull());

    // A landscape recording, red on its right half and blue on its left, whose display matrix
    // turns it a quarter: players show it standing, its left half at the bottom.
    const QString landscape = fixtures + "/landscape.mp4";
    ASSERT_TRUE(ffmpeg({"-f", "lavfi", "-i",
                        "color=c=red:size=320x240:rate=12:duration=1,drawbox=x=0:y=0:w=160:h=240:c=blue:t=fill", "-c:v",
                        "mpeg4", "-q:v", "2", landscape}));
    const QString turned = home.path("Documents/from a phone.mp4");
    // The streams are copied, not encoded again, so the stored frames remain 320x240 and just the
    // display matrix differs from the source clip.
    ASSERT_TRUE(ffmpeg({"-i", landscape, "-c", "copy", "-metadata:s:v:0", "rotate=90", turned}));
    const QImage upright = load(turned);
    ASSERT_EQ(upright.size(), QSize(240, 320));
    // After the turn the former right half fills rows 0 to 159 and the left half rows 160 to 319.
    // Rows 40 and 280 are the middles of the two; a turn the other way would swap the colours.
    EXPECT_TRUE(near(upright.pixel(120, 40), Qt::red));
    EXPECT_TRUE(near(upright.pixel(120, 280), Qt::blue));
    // The entry holds the pixels already turned, since its size is that of the upright picture.
    EXPECT_EQ(QImage(entryOf(turned), "png").size(), QSize(240, 320)) << "cached as shown";
    const QImage unturned = load(landscape);
    ASSERT_EQ(unturned.size(), QSize(320, 240));
    // The same frames without the matrix keep blue on the left, so the turn above came from the
    // tag and not from the frames.
    EXPECT_TRUE(near(unturned.pixel(40, 120), Qt::blue));
}

// Every entry below `folder` (links not followed), with its type and size.
QStringList listing(const QString& folder)
{
    QStringList out;
    // The System flag brings in pipes and broken links, which would otherwise be left out of the
    // listing.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        struct stat info;
        ::lstat(QFile::encodeName(it.filePath()).constData(), &info);
        // lstat() describes a link itself and not its target, so a link replaced by a regular file
        // shows up as a change of type.
        out << QStringLiteral("%1 %2 %3").arg(it.filePath()).arg(info.st_mode & S_IFMT).arg(info.st_size);
    }
    // The iterator promises no order; without sorting, two listings of an unchanged folder could
    // differ.
    out.sort();
    return out;
}

TEST_F(Thumbnails, CacheEntriesAndFoldersThatAreNotWhatTheyShouldBeAreNeitherWaitedOnNorWrittenThrough)
{
    // A worker stuck on a pipe fails its case within this instead of holding the run.
    const auto savedPatience = Platform::DecoderPool::shared().patience();
    Platform::DecoderPool::shared().setPatience(20s);
    const QString cache = home.path(".cache");
    // These helpers return nothing because an ASSERT inside a function needs a void return type.
    const auto pipeAt = [](const QString& path) { ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0); };
    const auto link = [](const QString& target, const QString& at) { ASSERT_TRUE(QFile::link(target, at)) << at.toStdString(); };
    // Each arrangement returns the place that must stay as it was: nothing written into it or
    // through it (empty: the cache is expected to be written).
    struct Case {
        const char* name;
        // Called once the PDF exists, because a planted entry needs the file's path for its name
        // and its modification time for its key.
        std::function<QString(const QString& pdf, const QString& elsewhere)> arrange;
        bool rootOnly = false; // needs a folder of another user's
    };
    const Case cases[] = {
        {"an entry that is a link to a pipe",
         [&](const QString& pdf, const QString& elsewhere) {
             // Opening a pipe for reading waits until someone opens it for writing, which nobody
             // does here. A worker that followed the link and opened it plainly would be stuck.
             pipeAt(elsewhere + "/pipe");
             QDir().mkpath(QFileInfo(entryOf(pdf)).path());
             link(elsewhere + "/pipe", entryOf(pdf));
             return elsewhere;
         }},
        {"an entry that is a pipe",
         [&](const QString& pdf, const QString& elsewhere) {
             pipeAt(elsewhere + "/pipe");
             QDir().mkpath(QFileInfo(entryOf(pdf)).path());
             // Now the pipe itself is in the entry's place. A new entry has to replace it, so no
             // place is returned as one to leave alone.
             EXPECT_TRUE(QFile::rename(elsewhere + "/pipe", entryOf(pdf)));
             return QString();
         }},
        {"a size folder that is a link, with an entry planted there",
         [&](const QString& pdf, const QString& elsewhere) {
             QDir().mkpath(cache + "/thumbnails");
             link(elsewhere, cache + "/thumbnails/x-large");
             // Written through the link, so it lands in the other folder. Its keys are right for
             // the file, and a magenta result would show that it was used.
             writeEntry(pdf, Qt::magenta, mtimeOf(pdf));
             return elsewhere;
         }},
        {"a thumbnails folder that is a link",
         [&](const QString&, const QString& elsewhere) {
             QDir().mkpath(cache);
             link(elsewhere, cache + "/thumbnails");
             QDir().mkpath(elsewhere + "/x-large"); // empty: a new entry would land there
             return elsewhere;
         }},
        {"a size folder of another user's",
         [&](const QString& pdf, const QString&) {
             writeEntry(pdf, Qt::magenta, mtimeOf(pdf) - 1); // stale: a new one would replace it
             const QString folder = QFileInfo(entryOf(pdf)).path();
             // Giving a folder to another user takes root's rights, which is why this case is
             // marked rootOnly.
             EXPECT_EQ(::chown(QFile::encodeName(folder).constData(), 54321, 54321), 0);
             return folder;
         },
         true},
        {"a cache home that is a link (allowed)",
         [&](const QString&, const QString& elsewhere) {
             // A user may keep the whole cache on another disk this way. The entry is expected to
             // be written through this link, unlike the links further down.
             link(elsewhere, cache);
             return QString();
         }},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.rootOnly && ::geteuid() != 0)
            continue;
        // A link is taken away by itself first; removing recursively through it would empty the
        // folder it leads to.
        if (QFileInfo(cache).isSymLink())
            QFile::remove(cache);
        QDir(cache).removeRecursively();
        // The number gives each case a new folder and a new PDF path, so no picture kept in memory
        // from an earlier case can answer for it.
        const QString elsewhere = home.makeDir(QStringLiteral("elsewhere %1").arg(++number));
        const QString pdf = home.path(QStringLiteral("Documents/case %1.pdf").arg(number));
        writePdf(pdf, QColor(20, 160, 60));
        const QString untouched = c.arrange(pdf, elsewhere);
        // Taken after the arrangement, so what was planted counts as the expected state.
        const QStringList before = listing(untouched);

        const QImage picture = load(pdf);
        EXPECT_FALSE(picture.isNull());
        // The null check keeps pixel() from being asked of an empty image; the line above has
        // already reported it.
        EXPECT_TRUE(picture.isNull() || near(picture.pixel(picture.width() / 2, picture.height() / 2), QColor(20, 160, 60)))
            << "the page, not an entry planted there";
        if (!untouched.isEmpty()) {
            EXPECT_EQ(listing(untouched), before);
        } else {
            struct stat info;
            // The kind is checked before the entry is opened: if the pipe were still there,
            // reading it would block the test itself. stat() follows links, so the case with a
            // linked cache home finds its entry as well.
            if (::stat(QFile::encodeName(entryOf(pdf)).constData(), &info) != 0 || !S_ISREG(info.st_mode)) {
                ADD_FAILURE() << "no new entry in the pipe's place";
                continue;
            }
            const QImage entry(entryOf(pdf), "png");
            EXPECT_EQ(entry.text("Thumb::URI"), QString::fromLatin1(QUrl::fromLocalFile(pdf).toEncoded()));
        }
    }
    Platform::DecoderPool::shared().setPatience(savedPatience);
}

TEST_F(Thumbnails, PicturesAreKeptInMemoryAndFailuresAreTriedAgain)
{
    QImage picture(300, 200, QImage::Format_RGB32);
    picture.fill(Qt::yellow);
    const QString path = home.path("Documents/kept.png");
    ASSERT_TRUE(picture.save(path));
    // Starts as true, so the check for false below proves that load() set it.
    bool fromMemory = true;
    ASSERT_EQ(load(path, &fromMemory).size(), QSize(300, 200));
    EXPECT_FALSE(fromMemory);
    // With the file gone, the second load cannot succeed by decoding it again.
    ASSERT_TRUE(QFile::remove(path));
    const QImage again = load(path, &fromMemory);
    EXPECT_TRUE(fromMemory) << "shown from memory, no decoder asked";
    EXPECT_EQ(again.size(), QSize(300, 200));

    const QString later = home.write("Documents/later.png", "not yet a picture");
    EXPECT_TRUE(load(later).isNull());
    EXPECT_FALSE(ThumbnailService::shared().cached(later));
    // The same path now holds a real picture. Had the failure been remembered for the path, the
    // load below would return it instead of asking a decoder.
    ASSERT_TRUE(QFile::remove(later));
    ASSERT_TRUE(picture.save(later));
    EXPECT_EQ(load(later, &fromMemory).size(), QSize(300, 200));
    EXPECT_FALSE(fromMemory);
}

// ---- the image provider ------------------------------------------------------------------------

TEST_F(Thumbnails, TheProviderRoundTripsAnyFileNameAndFinishesOnceWithThePicture)
{
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    // The characters #, ? and % have meanings of their own in a URL, and the ü takes two bytes in
    // UTF-8. A path put in unescaped would be cut short or decoded wrongly.
    const QString path = home.path("Documents/odd #name? 100% ü.png");
    ASSERT_TRUE(picture.save(path, "PNG"));
    const QUrl source = ThumbnailProvider::source(QUrl::fromLocalFile(path));
    EXPECT_EQ(source.scheme(), "image");
    EXPECT_EQ(source.host(), "thumbnail");
    // The path's leading slash is dropped, which leaves the id that Qt Quick hands to an image
    // provider.
    EXPECT_EQ(ThumbnailProvider::pathOf(source.path().mid(1)), path);
    // A source that is no local file gives an empty URL, so no request is made for it.
    EXPECT_TRUE(ThumbnailProvider::source(QUrl("https://example.com/a.png")).isEmpty());

    ThumbnailProvider provider;
    std::unique_ptr<QQuickImageResponse> response(provider.requestImageResponse(source.path().mid(1), {}));
    QSignalSpy finished(response.get(), &QQuickImageResponse::finished);
    ASSERT_TRUE(finished.wait(30000));
    // Runs the event loop a little longer, so that a second finished signal would have time to
    // arrive and be counted.
    QTest::qWait(50);
    EXPECT_EQ(finished.size(), 1);
    // textureFactory() hands over a new object, which the caller has to delete.
    std::unique_ptr<QQuickTextureFactory> texture(response->textureFactory());
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->image().size(), QSize(64, 48));
    EXPECT_TRUE(response->errorString().isEmpty());
}

TEST_F(Thumbnails, NewestRequestsComeFirstAndOnesCancelledBeforeTheirTurnAreNeverMade)
{
    // Every thumbnail worker is held by a file whose read never returns, until the test ends
    // them; meanwhile eight PDFs queue up and one more is cancelled.
    for (int i = 0; i < Platform::DecoderPool::thumbnailWorkers; ++i)
        ThumbnailService::shared().load(home.write(QStringLiteral("Documents/stall-the-decoder %1.pdf").arg(i), "x"),
                                        [](const QImage&) {});
    QList<pid_t> stalled;
    // Polls for up to 30 seconds, 600 times 50 ms. The requests below must not start until every
    // worker is held, or one of them could be made at once and spoil the order.
    for (int wait = 0; wait < 600 && stalled.size() < Platform::DecoderPool::thumbnailWorkers; ++wait) {
        std::this_thread::sleep_for(50ms);
        stalled = Testing::ourDecoders();
    }
    ASSERT_EQ(stalled.size(), Platform::DecoderPool::thumbnailWorkers);
    // The callbacks may run on several threads at once and all append to `order`.
    std::mutex lock;
    QStringList order;
    std::vector<std::future<void>> done;
    QStringList pdfs;
    for (int i = 0; i < 8; ++i) {
        const QString pdf = home.path(QStringLiteral("Documents/queued %1.pdf").arg(i));
        writePdf(pdf, Qt::white);
        pdfs.append(pdf);
        auto promise = std::make_shared<std::promise<void>>();
        done.push_back(promise->get_future());
        // The path and the promise are copied, as both end with this round of the loop. The list
        // and the mutex are held by reference, which the wait on all the futures below makes
        // possible.
        ThumbnailService::shared().load(pdf, [&, pdf, promise](const QImage&) {
            {
                std::lock_guard guard(lock);
                order.append(pdf);
            }
            // Comes after the append, so when all the futures are ready the list is complete and
            // can be read without the lock.
            promise->set_value();
        });
    }
    const QString dropped = home.path("Documents/scrolled away.pdf");
    writePdf(dropped, Qt::white);
    ThumbnailProvider provider;
    std::unique_ptr<QQuickImageResponse> response(
        provider.requestImageResponse(ThumbnailProvider::source(QUrl::fromLocalFile(dropped)).path().mid(1), {}));
    QSignalSpy finished(response.get(), &QQuickImageResponse::finished);
    // The workers are still held, so the request cannot have had its turn.
    response->cancel();
    // The finish arrives while every worker is still stalled, so a cancelled response does not
    // wait for one.
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_TRUE(response->errorString().isEmpty()) << "nothing to log";
    // Cancelled without an error and without a picture: the factory is null.
    std::unique_ptr<QQuickTextureFactory> none(response->textureFactory());
    EXPECT_FALSE(none);

    // Ending the stalled processes lets the pool go on to the queue.
    for (const pid_t pid : stalled)
        ::kill(pid, SIGKILL);
    for (auto& future : done)
        ASSERT_EQ(future.wait_for(60s), std::future_status::ready);
    QTest::qWait(100);
    EXPECT_EQ(finished.size(), 1) << "finished once, also when cancelled";
    ASSERT_EQ(order.size(), 8);
    // The four oldest can only start once one of the newest four is done.
    EXPECT_TRUE(pdfs.mid(4).contains(order.first())) << order.first().toStdString();
    for (const QString& pdf : pdfs)
        EXPECT_TRUE(QFileInfo::exists(entryOf(pdf)));
    EXPECT_FALSE(QFileInfo::exists(entryOf(dropped))) << "never made";
}

TEST_F(Thumbnails, AnImageThatGoesAwayBeforeItsTurnIsNeverMade)
{
    // Qt Quick images over the provider, as tiles use it: while every worker is held, two tiles
    // ask for PDFs and one of them leaves the screen.
    for (int i = 0; i < Platform::DecoderPool::thumbnailWorkers; ++i)
        ThumbnailService::shared().load(home.write(QStringLiteral("Documents/stall-the-decoder %1.pdf").arg(i), "x"),
                                        [](const QImage&) {});
    QList<pid_t> stalled;
    for (int wait = 0; wait < 600 && stalled.size() < Platform::DecoderPool::thumbnailWorkers; ++wait) {
        std::this_thread::sleep_for(50ms);
        stalled = Testing::ourDecoders();
    }
    ASSERT_EQ(stalled.size(), Platform::DecoderPool::thumbnailWorkers);

    QQmlEngine engine;
    // The engine takes ownership of the provider and deletes it.
    engine.addImageProvider(QLatin1String(ThumbnailProvider::providerId), new ThumbnailProvider);
    QQmlComponent component(&engine);
    // With cache off, the image does not take its picture from Qt Quick's own pixmap cache, so
    // every source reaches the provider.
    component.setData("import QtQuick\nImage { asynchronous: true; cache: false }", QUrl());
    const QString kept = home.path("Documents/on screen.pdf");
    const QString left = home.path("Documents/scrolled past.pdf");
    writePdf(kept, Qt::white);
    writePdf(left, Qt::white);
    std::unique_ptr<QObject> keptTile(component.create());
    std::unique_ptr<QObject> leftTile(component.create());
    ASSERT_TRUE(keptTile && leftTile) << component.errorString().toStdString();
    keptTile->setProperty("source", ThumbnailProvider::source(QUrl::fromLocalFile(kept)));
    leftTile->setProperty("source", ThumbnailProvider::source(QUrl::fromLocalFile(left)));
    // Runs the event loop so that both requests reach the queue while the workers are still held.
    QTest::qWait(300);
    // Destroying the image has to cancel its request. The wait after it gives the cancellation
    // time to pass through before any worker is free.
    leftTile.reset();
    QTest::qWait(300);

    for (const pid_t pid : stalled)
        ::kill(pid, SIGKILL);
    constexpr int imageReady = 1; // Image.Ready
    QTRY_COMPARE_WITH_TIMEOUT(keptTile->property("status").toInt(), imageReady, 60000);
    // The image reports the size of the picture it received, and an upright A5 page is 480 pixels
    // high.
    EXPECT_EQ(keptTile->property("sourceSize").toSize().height(), 480);
    // Had the other request still been queued, this leaves time for its entry to appear on the
    // disk.
    QTest::qWait(500);
    EXPECT_TRUE(QFileInfo::exists(entryOf(kept)));
    EXPECT_FALSE(QFileInfo::exists(entryOf(left))) << "its request left the queue with its tile";
}

// Quitting never waits for pictures in the making: the pool's threads may still be taking and
// giving back workers while the process runs its exit handlers.
TEST_F(Thumbnails, PicturesStillBeingMadeWhenTheProcessExitsEndItWithoutAFault)
{
    QImage photo(64, 48, QImage::Format_RGB32);
    photo.fill(Qt::darkCyan);
    const QString picture = home.path("Documents/small.png");
    ASSERT_TRUE(photo.save(picture, "PNG"));
    const QString pdf = home.path("Documents/page.pdf"); // its picture is also written to the cache
    writePdf(pdf, Qt::white);
    const QString notMedia = home.write("Documents/notes.txt", "no playing time in here");
    using Job = Platform::DecoderPool::Job;
    // A picture decoded without the cache, a page that also writes an entry, and a file with no
    // play time, so that the exit meets different stages of the work, a failing one included.
    const std::vector<std::pair<Job, QString>> jobs = {
        {Job::thumbnail, picture}, {Job::thumbnail, pdf}, {Job::duration, notMedia}};
    Platform::DecoderPool::shared().stopIdleThumbnailWorkers(); // the child starts its own
    // The fast style forks without starting the program again, so the child finds this test's home
    // and files as they are here.
    GTEST_FLAG_SET(death_test_style, "fast");
    // The statement runs in the child. std::exit() runs the destructors of static objects while
    // the detached threads go on; a crash there ends the child by a signal, which does not count
    // as an exit with code 0.
    EXPECT_EXIT(
        {
            for (int i = 0; i < 2 * Platform::DecoderPool::thumbnailWorkers; ++i) {
                // Twice as many threads as workers, so some are waiting for a worker while others
                // use one. Each copies its job, and jobs are dealt out in turn: threads 0, 3 and 6
                // make the small picture.
                std::thread([job = jobs[i % jobs.size()]] {
                    for (;;)
                        Platform::DecoderPool::shared().perform(job.first, job.second);
                }).detach();
            }
            std::this_thread::sleep_for(300ms);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
