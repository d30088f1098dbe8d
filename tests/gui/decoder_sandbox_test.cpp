// The decoder's confinement and memory bounds, on the real worker process: what a worker taken
// over by a hostile file can still do, a decompression bomb, and real files read under the
// smallest memory limit the pool ever gives.
#include "Sorvanta/Platform/DecoderClient.h"
#include "Sorvanta/Platform/DecoderProtocol.h"
#include "tests/support/DecoderProcesses.h"
#include "tests/support/TempHome.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QUrl>

#include <gmock/gmock.h>

#include <cerrno>
#include <iostream>

#include <arpa/inet.h>
#include <fcntl.h>
#include <linux/landlock.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace Sorvanta;
using Platform::DecoderPool;
using Sorvanta::Testing::TempHome;
using ::testing::HasSubstr;

namespace {

bool kernelOffersLandlock()
{
    return ::syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION) >= 1;
}

// An RGB TIFF of `width` × `height` pixels, deflated: every strip of 16 rows points at the same
// few compressed bytes, so a 16000-pixel square takes a few kilobytes on disk and 768 MB decoded.
QByteArray deflatedTiff(quint32 width, quint32 height)
{
    constexpr quint32 rowsPerStrip = 16;
    const quint32 strips = (height + rowsPerStrip - 1) / rowsPerStrip;
    // qCompress gives a zlib stream behind a 4-byte length of its own.
    const QByteArray strip = qCompress(QByteArray(qsizetype(width) * 3 * rowsPerStrip, '\0'), 9).mid(4);
    QByteArray file("II*\0", 4);
    const auto u16 = [&file](quint32 v) { file.append(char(v & 0xff)).append(char((v >> 8) & 0xff)); };
    const auto u32 = [&u16](quint32 v) {
        u16(v & 0xffff);
        u16(v >> 16);
    };
    constexpr quint32 entries = 10;
    const quint32 ifd = 8, bits = ifd + 2 + entries * 12 + 4, offsets = bits + 6, counts = offsets + 4 * strips,
                  data = counts + 4 * strips;
    u32(ifd);
    u16(entries);
    constexpr quint32 shortType = 3, longType = 4;
    // One directory entry: a single short is stored left-aligned in the 4-byte value field.
    const auto entry = [&](quint32 tag, quint32 type, quint32 count, quint32 value) {
        u16(tag);
        u16(type);
        u32(count);
        u32(type == shortType && count == 1 ? value & 0xffff : value);
    };
    entry(256, longType, 1, width);
    entry(257, longType, 1, height);
    entry(258, shortType, 3, bits);         // bits per sample, 8 each
    entry(259, shortType, 1, 8);            // deflate
    entry(262, shortType, 1, 2);            // RGB
    entry(273, longType, strips, offsets);  // strip offsets
    entry(277, shortType, 1, 3);            // samples per pixel
    entry(278, longType, 1, rowsPerStrip);
    entry(279, longType, strips, counts);   // strip byte counts
    entry(284, shortType, 1, 1);            // interleaved
    u32(0); // no further directory
    for (int sample = 0; sample < 3; ++sample)
        u16(8);
    for (quint32 i = 0; i < strips; ++i)
        u32(data);
    for (quint32 i = 0; i < strips; ++i)
        u32(quint32(strip.size()));
    return file + strip;
}

QImage screenshot(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(246, 246, 248));
    QPainter painter(&image);
    painter.fillRect(0, 0, size.width(), 40, QColor(52, 52, 60));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(22);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(120, 300, QStringLiteral("Shipment 77213 leaves the warehouse on Thursday"));
    painter.drawText(120, 900, QStringLiteral("Reply to the landlord about the boiler"));
    return image;
}

// The pixels of a thumbnail answer.
QSize pictureSize(const DecoderPool::Result& result)
{
    if (result.outcome != DecoderPool::Outcome::answered || result.answer.size() < 8)
        return {};
    return QSize(int(Platform::DecoderProtocol::uint32At(result.answer, 0)),
                 int(Platform::DecoderProtocol::uint32At(result.answer, 4)));
}

class DecoderSandbox : public ::testing::Test {
protected:
    void SetUp() override
    {
        Testing::useTestHookDecoder();
        restartWorkers();
        home.makeDir("Documents");
    }
    void TearDown() override
    {
        qunsetenv("SORVANTA_DECODER_NO_LANDLOCK");
        DecoderPool::shared().setMemoryLimit(DecoderPool::memoryLimitFor(machineMemory()));
        restartWorkers();
    }
    // Workers keep the environment and limits they started with.
    static void restartWorkers()
    {
        DecoderPool::shared().stopIdleWorkers();
        DecoderPool::shared().stopIdleThumbnailWorkers();
    }
    static std::uint64_t machineMemory()
    {
        return std::uint64_t(::sysconf(_SC_PHYS_PAGES)) * std::uint64_t(::sysconf(_SC_PAGESIZE));
    }
    TempHome home;
};

TEST_F(DecoderSandbox, AWorkerCanReachNoNetworkNoProgramAndNoFileToChangeOnEitherPath)
{
    // A port that listens on this machine, a folder of the home with a file to lose, and a
    // program that would leave a mark.
    const int server = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    ASSERT_GE(server, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(server, 4), 0);
    ASSERT_EQ(::getsockname(server, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const QString folder = home.makeDir("Documents/kept");
    home.write("Documents/kept/victim", "still here");
    const QFileDevice::Permissions victimPermissions = QFileInfo(folder + "/victim").permissions();
    const QString program = home.write("Documents/mark.sh", "#!/bin/sh\necho > \"$HOME/marked\"\n");
    ::chmod(QFile::encodeName(program).constData(), 0755);
    const QString escape = home.write("Documents/escape-the-decoder.txt",
                                      QByteArray::number(ntohs(address.sin_port)) + '\n' + QFile::encodeName(folder)
                                          + '\n' + QFile::encodeName(program) + '\n');

    struct Path {
        const char* name;
        bool landlock;
    };
    for (const Path path : {Path{"Landlock", true}, Path{"without Landlock", false}}) {
        if (path.landlock && !kernelOffersLandlock()) {
            std::cout << "This kernel offers no Landlock: only the path without it is tested.\n";
            continue;
        }
        if (path.landlock)
            qunsetenv("SORVANTA_DECODER_NO_LANDLOCK");
        else
            qputenv("SORVANTA_DECODER_NO_LANDLOCK", "1");
        restartWorkers();
        // Landlock answers EACCES for what it refuses; the seccomp filter, EPERM.
        const QByteArray refusedChange = path.landlock ? "EACCES" : "EPERM";
        const QByteArray expected = "socket=EPERM\nsocketpair=EPERM\ncreate=" + refusedChange + "\nmkdir="
            + refusedChange + "\nrename=" + refusedChange + "\nunlink=" + refusedChange + "\nchmod=EPERM\nexec=EPERM\n";
        // Both lanes: the text workers and the thumbnail workers.
        for (const auto job : {DecoderPool::Job::pdfText, DecoderPool::Job::duration}) {
            const DecoderPool::Result result = DecoderPool::shared().perform(job, escape);
            ASSERT_EQ(result.outcome, DecoderPool::Outcome::answered) << path.name;
            EXPECT_EQ(result.answer.toStdString(), expected.toStdString()) << path.name;
        }
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList{"victim"})
            << path.name;
        EXPECT_FALSE(QFileInfo::exists(home.path("marked"))) << path.name;
        EXPECT_EQ(QFileInfo(folder + "/victim").permissions(), victimPermissions) << path.name;
        EXPECT_LT(::accept(server, nullptr, nullptr), 0) << "no connection reached the port: " << path.name;
    }
    ::close(server);
}

TEST_F(DecoderSandbox, AThumbnailCacheEntryIsStoredByTheAppOnlyInRealFoldersOfTheOwner)
{
    // The worker writes nothing, so the app stores the entries; a cache whose x-large folder is
    // a link elsewhere gets none, and the link's target stays untouched.
    const QString pdf = home.path("Documents/letter.pdf");
    {
        QPdfWriter writer(pdf);
        writer.setPageSize(QPageSize(QPageSize::A4));
        QPainter(&writer).fillRect(QRect(0, 0, writer.width(), writer.height()), Qt::darkGreen);
    }
    const QString elsewhere = home.makeDir("Documents/elsewhere");
    home.makeDir(".cache/thumbnails");
    ASSERT_EQ(::symlink(QFile::encodeName(elsewhere).constData(),
                        QFile::encodeName(home.path(".cache/thumbnails/x-large")).constData()),
              0);
    EXPECT_EQ(pictureSize(DecoderPool::shared().perform(DecoderPool::Job::thumbnail, pdf)).height(), 480);
    EXPECT_TRUE(QDir(elsewhere).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));

    // Once the link is a real folder, the entry lands there.
    ASSERT_TRUE(QFile::remove(home.path(".cache/thumbnails/x-large")));
    EXPECT_EQ(pictureSize(DecoderPool::shared().perform(DecoderPool::Job::thumbnail, pdf)).height(), 480);
    const QByteArray digest = QCryptographicHash::hash(QUrl::fromLocalFile(pdf).toEncoded(), QCryptographicHash::Md5).toHex();
    const QImage entry(home.path(".cache/thumbnails/x-large/" + QString::fromLatin1(digest) + ".png"), "png");
    EXPECT_EQ(entry.height(), 512);
    EXPECT_EQ(entry.text("Thumb::URI"), QString::fromLatin1(QUrl::fromLocalFile(pdf).toEncoded()));
}

TEST_F(DecoderSandbox, ADecompressionBombIsRefusedWithinThePixelBudgetOnEveryJob)
{
    // The same file form at a sane size is read, so the bomb's refusal is its size alone.
    const QString sane = home.write("Documents/scan.tiff", deflatedTiff(640, 480));
    const QString bomb = home.write("Documents/bomb.tiff", deflatedTiff(16000, 16000));
    ASSERT_LT(QFileInfo(bomb).size(), 100 * 1024);
    EXPECT_EQ(pictureSize(DecoderPool::shared().perform(DecoderPool::Job::thumbnail, sane)), QSize(480, 360));

    for (const auto job : {DecoderPool::Job::thumbnail, DecoderPool::Job::duration,
                           DecoderPool::Job::recogniseAccurate, DecoderPool::Job::recogniseFast}) {
        const DecoderPool::Result result = DecoderPool::shared().perform(job, bomb);
        EXPECT_EQ(result.outcome, DecoderPool::Outcome::answered) << "refused, not crashed: job " << int(job);
        EXPECT_TRUE(result.answer.isEmpty()) << "job " << int(job);
    }
    // No worker ever held the decoded picture (768 MB), nor came near the pixel budget. (The
    // children's peak also counts this process's own, which a spawned child shares until it
    // starts the worker; it is far smaller.)
    restartWorkers();
    rusage workers{};
    ASSERT_EQ(::getrusage(RUSAGE_CHILDREN, &workers), 0);
    EXPECT_LT(workers.ru_maxrss, 256 * 1024) << "kilobytes";
}

TEST_F(DecoderSandbox, AllWorkersTogetherStayUnderHalfTheMachinesMemory)
{
    constexpr std::uint64_t gigabyte = std::uint64_t(1) << 30;
    const std::uint64_t workers = DecoderPool::textWorkers + DecoderPool::thumbnailWorkers;
    for (const std::uint64_t memory : {8 * gigabyte, 12 * gigabyte, 24 * gigabyte, 64 * gigabyte, 512 * gigabyte}) {
        const std::uint64_t limit = DecoderPool::memoryLimitFor(memory);
        EXPECT_LE(limit * workers, memory / 2) << memory / gigabyte << " GB";
        EXPECT_GE(limit, DecoderPool::smallestMemoryLimit) << memory / gigabyte << " GB";
    }
    EXPECT_EQ(DecoderPool::shared().memoryLimit(), DecoderPool::memoryLimitFor(machineMemory()));
}

TEST_F(DecoderSandbox, AScreenshotIsReadAndAPdfDrawnUnderTheSmallestMemoryLimit)
{
    DecoderPool::shared().setMemoryLimit(DecoderPool::smallestMemoryLimit);
    restartWorkers();
    const QString shot = home.path("Documents/Screenshot 2026-03-02 at 09.41.07.png");
    ASSERT_TRUE(screenshot({2400, 1350}).save(shot, "PNG"));
    const std::optional<QString> text = DecoderPool::shared().text(DecoderPool::Job::recogniseAccurate, shot);
    ASSERT_TRUE(text.has_value());
    EXPECT_THAT(text->toStdString(), HasSubstr("Shipment 77213 leaves the warehouse on Thursday"));
    EXPECT_THAT(text->toStdString(), HasSubstr("Reply to the landlord about the boiler"));

    const QString pdf = home.path("Documents/brochure.pdf");
    {
        QPdfWriter writer(pdf);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setResolution(300);
        QPainter painter(&writer);
        painter.fillRect(QRect(0, 0, writer.width(), writer.height() / 2), QColor(30, 90, 200));
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(120);
        painter.setFont(font);
        painter.drawText(200, writer.height() * 3 / 4, QStringLiteral("Spring catalogue"));
    }
    EXPECT_EQ(pictureSize(DecoderPool::shared().perform(DecoderPool::Job::thumbnail, pdf)), QSize(339, 480));
    EXPECT_THAT(DecoderPool::shared().text(DecoderPool::Job::pdfText, pdf).value_or(QString()).toStdString(),
                HasSubstr("Spring catalogue"));
}

} // namespace
