#include "Sorvanta/Platform/Decoder/MediaDuration.h"

#include "Sorvanta/Platform/Decoder/MediaInput.h"

namespace Sorvanta::Decoder {

namespace {

using Clock = std::chrono::steady_clock;

// libavformat asks this between reads; a non-zero answer ends the open or the probe.
int pastDeadline(void* opaque)
{
    return Clock::now() > *static_cast<const Clock::time_point*>(opaque) ? 1 : 0;
}

} // namespace

std::optional<double> mediaDuration(int fd, const QString& lowerExtension, std::chrono::milliseconds patience)
{
    Clock::time_point deadline = Clock::now() + patience;
    const AVIOInterruptCB interrupt{&pastDeadline, &deadline};
    const MediaInput input = openMedia(fd, lowerExtension, &interrupt);
    if (!input)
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
