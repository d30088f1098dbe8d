#include "Sorvanta/Platform/Decoder/MediaDuration.h"

#include "Sorvanta/Platform/Decoder/MediaProbe.h"
#include "Sorvanta/Platform/Decoder/Sandbox.h"

#include <QFile>

extern "C" {
#include <libavformat/avformat.h>
}

#include <memory>

namespace Sorvanta::Decoder {

namespace {

using Clock = std::chrono::steady_clock;

struct InputCloser {
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};

// libavformat asks this between reads; a non-zero answer ends the open or the probe.
int pastDeadline(void* opaque)
{
    return Clock::now() > *static_cast<const Clock::time_point*>(opaque) ? 1 : 0;
}

} // namespace

std::optional<double> mediaDuration(int fd, std::chrono::milliseconds patience)
{
    av_log_set_level(AV_LOG_QUIET);
    const QByteArray path = QFile::encodeName(descriptorPath(fd));
    Clock::time_point deadline = Clock::now() + patience;
    AVFormatContext* rawInput = avformat_alloc_context();
    if (!rawInput)
        return std::nullopt;
    rawInput->interrupt_callback = AVIOInterruptCB{&pastDeadline, &deadline};
    // On failure the context is freed by the call.
    if (avformat_open_input(&rawInput, path.constData(), nullptr, nullptr) != 0)
        return std::nullopt;
    const std::unique_ptr<AVFormatContext, InputCloser> input(rawInput);
    if (findStreamInfoWithinBudget(input.get()) < 0)
        return std::nullopt;
    if (input->duration == AV_NOPTS_VALUE || input->duration < 0)
        return std::nullopt;
    // A file with no audio or video stream (a picture, a text) has no playing time.
    bool playable = false;
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        const AVStream* stream = input->streams[i];
        const AVMediaType type = stream->codecpar->codec_type;
        if (type == AVMEDIA_TYPE_AUDIO || (type == AVMEDIA_TYPE_VIDEO && !(stream->disposition & AV_DISPOSITION_ATTACHED_PIC)))
            playable = true;
    }
    if (!playable)
        return std::nullopt;
    return double(input->duration) / AV_TIME_BASE;
}

} // namespace Sorvanta::Decoder
