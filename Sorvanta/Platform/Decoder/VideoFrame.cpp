#include "Sorvanta/Platform/Decoder/VideoFrame.h"

#include "Sorvanta/Platform/Decoder/MediaInput.h"
#include "Sorvanta/Platform/Decoder/Sandbox.h"

#include <QTransform>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/display.h>
#include <libavutil/imgutils.h>
#include <libavutil/mem.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <memory>

namespace Sorvanta::Decoder {

namespace {

// Enough to reach a picture in any sane file; a file that needs more is broken.
constexpr int mostPackets = 4000;

struct CodecFreer {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct FrameFreer {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketFreer {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
using Decoder = std::unique_ptr<AVCodecContext, CodecFreer>;
using Frame = std::unique_ptr<AVFrame, FrameFreer>;

QImage converted(const AVFrame* frame, int longestSide)
{
    if (frame->width <= 0 || frame->height <= 0)
        return {};
    QSize size(frame->width, frame->height);
    // With a limit of 512, 1920 by 1080 becomes 512 by 288. A strip of 4000 by 2 would round to a
    // height of 0, so each side is held to at least 1.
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

// A decoder for the stream, when the kind allows its codec.
Decoder decoderFor(const AVStream* stream, Shelves::MediaKind kind)
{
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec)
        return nullptr;
    Decoder decoder(avcodec_alloc_context3(codec));
    if (!decoder || avcodec_parameters_to_context(decoder.get(), stream->codecpar) < 0)
        return nullptr;
    decoder->codec_whitelist = av_strdup(codecsOf(kind)); // freed with the context
    decoder->thread_count = 1;
    // Frames (and cover pictures) beyond the pixel budget are refused before they are allocated.
    decoder->max_pixels = pixelBudget / 4;
    if (!decoder->codec_whitelist || avcodec_open2(decoder.get(), codec, nullptr) < 0)
        return nullptr;
    return decoder;
}

// How far clockwise the picture must turn to stand as it is meant to be seen, in quarter turns
// (phones record on their side and say so in the stream's display matrix).
int clockwiseQuarterTurns(const AVStream* stream)
{
    const uint8_t* matrix = av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, nullptr);
    if (!matrix)
        return 0;
    // The matrix turns the picture counter-clockwise by this angle.
    const double counterClockwise = av_display_rotation_get(reinterpret_cast<const int32_t*>(matrix));
    if (!std::isfinite(counterClockwise))
        return 0;
    return ((-int(std::lround(counterClockwise / 90.0))) % 4 + 4) % 4;
}

QImage turned(const QImage& image, int quarterTurns)
{
    if (image.isNull() || quarterTurns == 0)
        return image;
    return image.transformed(QTransform().rotate(90.0 * quarterTurns));
}

// The first frame the decoder gives from the stream's packets, reading at most mostPackets.
Frame firstFrame(AVFormatContext* input, int streamIndex, AVCodecContext* decoder)
{
    const std::unique_ptr<AVPacket, PacketFreer> packet(av_packet_alloc());
    Frame frame(av_frame_alloc());
    if (!packet || !frame)
        return nullptr;
    bool draining = false;
    for (int read = 0; read < mostPackets; ++read) {
        if (!draining) {
            const int got = av_read_frame(input, packet.get());
            if (got < 0) {
                draining = true;
                avcodec_send_packet(decoder, nullptr);
            } else {
                const bool ours = packet->stream_index == streamIndex;
                if (ours)
                    avcodec_send_packet(decoder, packet.get());
                av_packet_unref(packet.get());
                if (!ours)
                    continue;
            }
        }
        const int received = avcodec_receive_frame(decoder, frame.get());
        if (received == 0)
            return frame;
        if (received == AVERROR_EOF || (draining && received != AVERROR(EAGAIN)))
            break;
    }
    return nullptr;
}

QImage videoFrame(AVFormatContext* input, int longestSide)
{
    const int streamIndex = av_find_best_stream(input, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (streamIndex < 0)
        return {};
    const AVStream* stream = input->streams[streamIndex];
    // A still picture inside a clip is its cover, not the clip.
    if (stream->disposition & AV_DISPOSITION_ATTACHED_PIC)
        return {};
    const Decoder decoder = decoderFor(stream, Shelves::MediaKind::video);
    if (!decoder)
        return {};
    if (input->duration > 0)
        av_seek_frame(input, -1, input->duration / 10, AVSEEK_FLAG_BACKWARD);
    const Frame frame = firstFrame(input, streamIndex, decoder.get());
    return frame ? turned(converted(frame.get(), longestSide), clockwiseQuarterTurns(stream)) : QImage();
}

// An audio file's cover: the picture its tags attach, which the demuxer hands over whole as one
// packet of a stream of its own.
QImage coverPicture(AVFormatContext* input, int longestSide)
{
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        const AVStream* stream = input->streams[i];
        if (!(stream->disposition & AV_DISPOSITION_ATTACHED_PIC) || stream->attached_pic.size <= 0)
            continue;
        const Decoder decoder = decoderFor(stream, Shelves::MediaKind::audio);
        const Frame frame(av_frame_alloc());
        if (!decoder || !frame || avcodec_send_packet(decoder.get(), &stream->attached_pic) < 0)
            continue;
        avcodec_send_packet(decoder.get(), nullptr);
        if (avcodec_receive_frame(decoder.get(), frame.get()) == 0)
            if (QImage picture = converted(frame.get(), longestSide); !picture.isNull())
                return picture;
    }
    return {};
}

} // namespace

QImage mediaPicture(int fd, const QString& lowerExtension, int longestSide)
{
    const MediaInput input = openMedia(fd, lowerExtension);
    if (!input)
        return {};
    if (Shelves::mediaKind(lowerExtension) == Shelves::MediaKind::video)
        return videoFrame(input.get(), longestSide);
    return coverPicture(input.get(), longestSide);
}

} // namespace Sorvanta::Decoder
