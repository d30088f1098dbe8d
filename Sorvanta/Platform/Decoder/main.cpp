// sorvanta-decoder: reads the text of one file per request, for the app's text index, or makes
// its thumbnail, or how long a clip plays. It runs apart from the app so that a file that crashes a decoder, or makes one
// loop, costs only this process (the app kills it and starts another). The channel to the app
// arrives as standard input; `--utility` makes it a thumbnail worker, a little ahead of the
// background work in the processor's and the disk's queues.
#include "Sorvanta/Core/FileUrl.h"
#include "Sorvanta/Core/Models.h"
#include "Sorvanta/Platform/Decoder/ImageLoader.h"
#include "Sorvanta/Platform/Decoder/MediaDuration.h"
#include "Sorvanta/Platform/Decoder/PdfText.h"
#include "Sorvanta/Platform/Decoder/Recogniser.h"
#include "Sorvanta/Platform/Decoder/Sandbox.h"
#include "Sorvanta/Platform/Decoder/Thumbnailer.h"
#include "Sorvanta/Platform/DecoderProtocol.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QVariant>

#include <poppler/qt6/poppler-qt6.h>

#include <cstdlib>

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

namespace Protocol = Sorvanta::Platform::DecoderProtocol;
using namespace Sorvanta::Decoder;

namespace {

constexpr int accurateSide = 2400;
constexpr int fastSide = 1400;

#ifdef SORVANTA_DECODER_TEST_HOOKS
// Only in the build the tests use: files named so stand in for a file that breaks a decoder.
void actOutTestFile(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    if (name.contains(QLatin1String("crash-the-decoder")))
        std::abort();
    if (name.contains(QLatin1String("hang-the-decoder"))) // a decoder caught in a loop
        for (volatile unsigned spin = 0;;)
            spin = spin + 1;
    if (name.contains(QLatin1String("stall-the-decoder"))) // a read that never returns
        for (;;)
            ::pause();
}
#endif

// What the file's name says it holds, by the library's own table of extensions.
Sorvanta::Shelves::MediaKind kindOf(const QString& path)
{
    return Sorvanta::Shelves::mediaKind(Sorvanta::FileUrl::fromPath(path).lowerExtension());
}

// The answer to one request, as the protocol describes it.
QByteArray answerTo(char job, const QString& path, std::uint32_t cpuSeconds, Recogniser& recogniser)
{
#ifdef SORVANTA_DECODER_TEST_HOOKS
    actOutTestFile(path);
#endif
    const int fd = openRegularFile(path);
    if (fd < 0)
        return {};
    QByteArray answer;
    if (job == Protocol::pdfJob) {
        answer = pdfText(fd).toUtf8();
    } else if (job == Protocol::accurateJob || job == Protocol::fastJob) {
        const bool accurate = job == Protocol::accurateJob;
        const QImage image = loadDownscaled(fd, accurate ? accurateSide : fastSide);
        if (const std::optional<QString> text = recogniser.recognise(image, accurate))
            answer = text->toUtf8();
        else
            answer = Protocol::unavailableMark + recogniser.whyUnavailable().toUtf8();
    } else if (job == Protocol::thumbnailJob) {
        answer = pixelsMessage(thumbnail(fd, path, kindOf(path)));
    } else if (job == Protocol::durationJob) {
        // A probe that waits on a slow disk uses no CPU time: the wall clock ends it too.
        if (const auto seconds = mediaDuration(fd, kindOf(path), std::chrono::seconds(cpuSeconds)))
            Protocol::appendDouble(&answer, *seconds);
    }
    ::close(fd);
    return answer;
}

void ignorePopplerMessage(const QString&, const QVariant&) {}

} // namespace

int main(int argc, char** argv)
{
    const bool utility = argc > 1 && qstrcmp(argv[1], "--utility") == 0;
    enterSandbox(utility ? Priority::utility : Priority::background);
    const int channel = ::fcntl(0, F_DUPFD_CLOEXEC, 3);
    if (channel < 0)
        return 1;
    const int nothing = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    if (nothing >= 0)
        ::dup2(nothing, 0);

    // Every picture needs buffers of the same few sizes: keep them in the heap for the next file
    // instead of mapping and zeroing fresh pages for each one.
    ::mallopt(M_MMAP_THRESHOLD, 64 * 1024 * 1024);
    ::mallopt(M_TRIM_THRESHOLD, 128 * 1024 * 1024);
    QCoreApplication app(argc, argv);
    Poppler::setDebugErrorFunction(ignorePopplerMessage, QVariant());
    Recogniser recogniser;
    if (!Protocol::sendMessage(channel, Protocol::ready))
        return 0;
    for (;;) {
        QByteArray request;
        if (!Protocol::receiveMessage(channel, &request))
            return 0;
        QByteArray answer;
        if (request.size() > Protocol::requestHeader) {
            limitCpuTime(Protocol::uint32At(request, 1));
            armSelfDestruct(Protocol::uint32At(request, 5));
            answer = answerTo(request.at(0), QFile::decodeName(request.mid(Protocol::requestHeader)),
                              Protocol::uint32At(request, 1), recogniser);
            disarmSelfDestruct();
        }
        if (!Protocol::sendMessage(channel, answer))
            return 0;
    }
}
