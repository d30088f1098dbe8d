// sorvanta-decoder: reads the text of one file per request, for the app's text index, or makes
// its thumbnail, or how long a clip plays. It runs apart from the app so that a file that crashes a decoder, or makes one
// loop, costs only this process (the app kills it and starts another). The channel to the app
// arrives as standard input; `--utility` makes it a thumbnail worker, a little ahead of the
// background work in the processor's and the disk's queues; `--memory-limit=BYTES` is its
// address space. Before its first request it confines itself (Sandbox.h);
// SORVANTA_DECODER_LANDLOCK_ABI=N makes it do so as on a kernel whose newest Landlock version is N
// (0: a kernel without Landlock).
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

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#ifdef SORVANTA_DECODER_TEST_HOOKS
#include <poll.h>
#endif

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
            ::poll(nullptr, 0, -1);
}
#endif

// What the file's name says it holds, as the library's own table of extensions reads it.
QString extensionOf(const QString& path)
{
    return Sorvanta::FileUrl::fromPath(path).lowerExtension();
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
        if (Sorvanta::Shelves::mediaKind(extensionOf(path)) == Sorvanta::Shelves::MediaKind::pdf)
            answer = pdfText(fd).toUtf8();
    } else if (job == Protocol::accurateJob || job == Protocol::fastJob) {
        const bool accurate = job == Protocol::accurateJob;
        const QImage image = loadDownscaled(fd, path, accurate ? accurateSide : fastSide);
        if (const std::optional<QString> text = recogniser.recognise(image, accurate))
            answer = text->toUtf8();
        else
            answer = Protocol::unavailableMark + recogniser.whyUnavailable().toUtf8();
    } else if (job == Protocol::thumbnailJob) {
        answer = pixelsMessage(thumbnail(fd, path));
    } else if (job == Protocol::durationJob) {
        // A probe that waits on a slow disk uses no CPU time: the wall clock ends it too.
        if (const auto seconds = mediaDuration(fd, extensionOf(path), std::chrono::seconds(cpuSeconds)))
            Protocol::appendDouble(&answer, *seconds);
    }
    ::close(fd);
    return answer;
}

void ignorePopplerMessage(const QString&, const QVariant&) {}

// The newest Landlock version the worker may use: the kernel's, unless the environment caps it
// (the tests try every version up to the kernel's; 0 is none).
int largestLandlockAbi()
{
    bool set = false;
    const int cap = qEnvironmentVariableIntValue("SORVANTA_DECODER_LANDLOCK_ABI", &set);
    return set ? cap : std::numeric_limits<int>::max();
}

int refuseToWork(const char* why)
{
    std::fprintf(stderr, "sorvanta-decoder: %s; it reads no file.\n", why);
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    bool utility = false;
    std::uint64_t addressSpace = 0;
    for (int i = 1; i < argc; ++i) {
        constexpr char memoryLimit[] = "--memory-limit=";
        if (qstrcmp(argv[i], "--utility") == 0)
            utility = true;
        else if (std::strncmp(argv[i], memoryLimit, sizeof memoryLimit - 1) == 0)
            addressSpace = std::strtoull(argv[i] + sizeof memoryLimit - 1, nullptr, 10);
    }
    // Nothing the app was started with reaches the worker: not its terminal, not the descriptors
    // it inherited without close-on-exec.
    if (!leaveTerminalSession())
        return refuseToWork("cannot give up its controlling terminal");
    if (!closeInheritedDescriptors())
        return refuseToWork("cannot close the descriptors it inherited");
    enterSandbox(utility ? Priority::utility : Priority::background, addressSpace);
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
    // Everything that needed more than reading is done: from here on a hostile file that takes
    // over this process can reach no network, no program, no other process and no file to
    // change. A worker that cannot confine itself does not start.
    const Confinement confinement = confine(largestLandlockAbi());
    if (!confinement.held)
        return refuseToWork(("cannot confine itself: " + confinement.why).c_str());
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
