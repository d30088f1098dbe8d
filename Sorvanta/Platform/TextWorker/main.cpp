// sorvanta-text-worker: reads the text of one file per request, for the app's text index. It runs
// apart from the app so that a file that crashes a decoder, or makes one loop, costs only this
// process (the app kills it and starts another). The channel to the app arrives as standard input.
#include "Sorvanta/Platform/TextWorker/ImageLoader.h"
#include "Sorvanta/Platform/TextWorker/PdfText.h"
#include "Sorvanta/Platform/TextWorker/Recogniser.h"
#include "Sorvanta/Platform/TextWorker/Sandbox.h"
#include "Sorvanta/Platform/TextWorkerProtocol.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QVariant>

#include <poppler/qt6/poppler-qt6.h>

#include <cstdlib>

#include <fcntl.h>
#include <unistd.h>

namespace Protocol = Sorvanta::Platform::TextWorkerProtocol;
using namespace Sorvanta::TextWorker;

namespace {

constexpr int accurateSide = 2400;
constexpr int fastSide = 1400;

#ifdef SORVANTA_TEXT_WORKER_TEST_HOOKS
// Only in the build the tests use: files named so stand in for a file that breaks a decoder.
void actOutTestFile(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    if (name.contains(QLatin1String("crash-the-text-worker")))
        std::abort();
    if (name.contains(QLatin1String("hang-the-text-worker")))
        for (;;)
            ::pause();
}
#endif

QString textOf(char job, const QString& path, Recogniser& recogniser)
{
#ifdef SORVANTA_TEXT_WORKER_TEST_HOOKS
    actOutTestFile(path);
#endif
    const int fd = openRegularFile(path);
    if (fd < 0)
        return {};
    QString text;
    if (job == Protocol::pdfJob) {
        text = pdfText(fd);
    } else if (job == Protocol::accurateJob || job == Protocol::fastJob) {
        const bool accurate = job == Protocol::accurateJob;
        const QImage image = loadDownscaled(fd, accurate ? accurateSide : fastSide);
        text = recogniser.recognise(image, accurate);
    }
    ::close(fd);
    return text;
}

void ignorePopplerMessage(const QString&, const QVariant&) {}

} // namespace

int main(int argc, char** argv)
{
    enterSandbox();
    const int channel = ::fcntl(0, F_DUPFD_CLOEXEC, 3);
    if (channel < 0)
        return 1;
    const int nothing = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    if (nothing >= 0)
        ::dup2(nothing, 0);

    QCoreApplication app(argc, argv);
    Poppler::setDebugErrorFunction(ignorePopplerMessage, QVariant());
    Recogniser recogniser;
    for (;;) {
        QByteArray request;
        if (!Protocol::receiveMessage(channel, &request))
            return 0;
        QString text;
        armSelfDestruct();
        if (!request.isEmpty())
            text = textOf(request.at(0), QFile::decodeName(request.mid(1)), recogniser);
        disarmSelfDestruct();
        if (!Protocol::sendMessage(channel, text.toUtf8()))
            return 0;
    }
}
