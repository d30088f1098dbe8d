// Play times read by the decoder workers from real files of a temporary home: sound files this
// test writes sample by sample, a file that is no media, and a badge that goes away early.
#include "Sorvanta/Features/Library/PlayTime.h"
#include "Sorvanta/Platform/ThumbnailQueue.h"

#include "tests/support/TempHome.h"

#include <gmock/gmock.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QUrl>

#include <cstdint>
#include <future>

using namespace Sorvanta;
using namespace Sorvanta::Library;
using Sorvanta::Testing::TempHome;

namespace {

// A mono 16-bit PCM WAVE file of `seconds` of silence at 8 kHz.
QByteArray wave(double seconds)
{
    const std::uint32_t rate = 8000;
    const auto samples = std::uint32_t(seconds * rate);
    const std::uint32_t dataBytes = samples * 2;
    QByteArray out;
    const auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) out.append(char((v >> (8 * i)) & 0xff)); };
    const auto u16 = [&](std::uint16_t v) { out.append(char(v & 0xff)); out.append(char(v >> 8)); };
    out.append("RIFF");
    u32(36 + dataBytes);
    out.append("WAVEfmt ");
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.append("data");
    u32(dataBytes);
    out.append(QByteArray(qsizetype(dataBytes), '\0'));
    return out;
}

std::optional<double> duration(const QString& path)
{
    std::promise<std::optional<double>> answer;
    Platform::ThumbnailQueue::shared().requestDuration(path, [&](std::optional<double> s) { answer.set_value(s); });
    return answer.get_future().get();
}

QString badgeText(const QString& path)
{
    PlayTime badge;
    badge.setUrl(QUrl::fromLocalFile(path));
    badge.setActive(true);
    QElapsedTimer waited;
    waited.start();
    while (badge.text().isEmpty() && waited.elapsed() < 20'000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return badge.text();
}

TEST(PlayTimes, AreReadFromTheFileByTheDecoder)
{
    TempHome home;
    EXPECT_NEAR(duration(home.write("Music/short.wav", wave(2.25))).value_or(-1), 2.25, 0.01);
    EXPECT_EQ(badgeText(home.write("Music/almost a minute.wav", wave(59.5))), "1:00");
    EXPECT_EQ(badgeText(home.write("Music/a bit less.wav", wave(59.25))), "0:59");
}

TEST(PlayTimes, NoneForFilesThatAreNoMediaOrAreGone)
{
    TempHome home;
    EXPECT_FALSE(duration(home.write("Documents/notes.txt", "just some words\n")).has_value());
    EXPECT_FALSE(duration(home.write("Music/broken.wav", wave(3).left(30))).has_value());
    EXPECT_FALSE(duration(home.path("Music/gone.wav")).has_value());
}

TEST(PlayTimes, ABadgeThatGoesAwayOrIsNotActiveSetsNothing)
{
    TempHome home;
    const QString path = home.write("Music/song.wav", wave(5));
    {
        PlayTime inactive;
        inactive.setUrl(QUrl::fromLocalFile(path));
        for (int i = 0; i < 50; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        EXPECT_EQ(inactive.text(), "");
    }
    for (int i = 0; i < 20; ++i) {
        auto early = std::make_unique<PlayTime>();
        early->setUrl(QUrl::fromLocalFile(path));
        early->setActive(true);
    }
    // The answers of the badges gone arrive at nobody; a new badge still gets its own.
    EXPECT_EQ(badgeText(path), "0:05");
}

} // namespace
