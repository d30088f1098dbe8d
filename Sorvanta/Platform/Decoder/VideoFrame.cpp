#include "Sorvanta/Platform/Decoder/VideoFrame.h"

#include "Sorvanta/Platform/Decoder/MediaProbe.h"
#include "Sorvanta/Platform/Decoder/Sandbox.h"

#include <QFile>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <memory>

namespace Sorvanta::Decoder {

namespace {

// Enough to reach a picture in any sane file; a file that needs more is broken.
constexpr int mostPackets = 4000;

struct InputCloser {
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
struct CodecFreer {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct FrameFreer {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketFreer {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};

QImage converted(const AVFrame* frame, int longestSide)
{
    if (frame->width <= 0 || frame->height <= 0)
        return {};
    QSize size(frame->width, frame->height);
    if (std::max(size.width(), size.height()) > longestSide)
        size = size.scaled(longestSide, longestSide, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull())
        return {};
    // Little-endian BGRA is the byte order of QImage's 32-bit formats.
    SwsContext* scaler = sws_getContext(frame->width, frame->height, AVPixelFormat(frame->format), image.width(),
                                        image.height(), AV_PIX_FMT_BGRA, SWS_AREA, nullptr, nullptr, nullptr);
    if (!scaler)
        return {};
    uint8_t* planes[1] = {image.bits()};
    const int strides[1] = {int(image.bytesPerLine())};
    const int rows = sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, planes, strides);
    sws_freeContext(scaler);
    return rows > 0 ? image : QImage();
}

} // namespace

QImage videoFrame(int fd, int longestSide)
{
    av_log_set_level(AV_LOG_QUIET);
    const QByteArray path = QFile::encodeName(descriptorPath(fd));
    AVFormatContext* rawInput = nullptr;
    if (avformat_open_input(&rawInput, path.constData(), nullptr, nullptr) != 0)
        return {};
    const std::unique_ptr<AVFormatContext, InputCloser> input(rawInput);
    if (findStreamInfoWithinBudget(input.get()) < 0)
        return {};
    const AVCodec* codec = nullptr;
    const int streamIndex = av_find_best_stream(input.get(), AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (streamIndex < 0 || !codec)
        return {};
    const AVStream* stream = input->streams[streamIndex];
    // A still picture inside an audio file is cover art, not a video.
    if (stream->disposition & AV_DISPOSITION_ATTACHED_PIC)
        return {};
    const std::unique_ptr<AVCodecContext, CodecFreer> decoder(avcodec_alloc_context3(codec));
    if (!decoder || avcodec_parameters_to_context(decoder.get(), stream->codecpar) < 0)
        return {};
    decoder->thread_count = 1;
    // Frames (and cover pictures) beyond the pixel budget are refused before they are allocated.
    decoder->max_pixels = pixelBudget / 4;
    if (avcodec_open2(decoder.get(), codec, nullptr) < 0)
        return {};
    if (input->duration > 0)
        av_seek_frame(input.get(), -1, input->duration / 10, AVSEEK_FLAG_BACKWARD);

    const std::unique_ptr<AVPacket, PacketFreer> packet(av_packet_alloc());
    const std::unique_ptr<AVFrame, FrameFreer> frame(av_frame_alloc());
    if (!packet || !frame)
        return {};
    bool draining = false;
    for (int read = 0; read < mostPackets; ++read) {
        if (!draining) {
            const int got = av_read_frame(input.get(), packet.get());
            if (got < 0) {
                draining = true;
                avcodec_send_packet(decoder.get(), nullptr);
            } else {
                const bool ours = packet->stream_index == streamIndex;
                if (ours)
                    avcodec_send_packet(decoder.get(), packet.get());
                av_packet_unref(packet.get());
                if (!ours)
                    continue;
            }
        }
        const int received = avcodec_receive_frame(decoder.get(), frame.get());
        if (received == 0)
            return converted(frame.get(), longestSide);
        if (received == AVERROR_EOF || (draining && received != AVERROR(EAGAIN)))
            break;
    }
    return {};
}

} // namespace Sorvanta::Decoder
