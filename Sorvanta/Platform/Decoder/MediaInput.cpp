#include "Sorvanta/Platform/Decoder/MediaInput.h"

#include "Sorvanta/Platform/Decoder/Sandbox.h"

#include <QFile>

extern "C" {
#include <libavutil/mem.h>
}

namespace Sorvanta::Decoder {

namespace {

// A demuxer is named by any of its names ("mov" stands for "mov,mp4,m4a,3gp,3g2,mj2",
// "matroska" for "matroska,webm").
constexpr char videoFormats[] = "mov,matroska,avi";
constexpr char audioFormats[] = "mp3,wav,mov,aiff,flac,ogg,aac";

// The sound of clips and songs alike: probing a clip's streams opens its audio decoder too.
constexpr char soundCodecs[] =
    "aac,aac_fixed,mp3float,mp3,mp2float,mp2,ac3,ac3_fixed,eac3,opus,libopus,vorbis,libvorbis,flac,alac,"
    "pcm_s16le,pcm_s16be,pcm_s24le,pcm_s24be,pcm_s32le,pcm_s32be,pcm_f32le,pcm_f32be,pcm_u8,pcm_alaw,pcm_mulaw";
constexpr char pictureCodecs[] =
    "h264,hevc,mpeg4,msmpeg4,msmpeg4v2,mpeg1video,mpeg2video,mjpeg,prores,vp8,libvpx,vp9,libvpx-vp9,av1,libdav1d,"
    "libaom-av1";
constexpr char coverCodecs[] = "mjpeg,png";

const char* formatsOf(Shelves::MediaKind kind)
{
    switch (kind) {
    case Shelves::MediaKind::video: return videoFormats;
    case Shelves::MediaKind::audio: return audioFormats;
    default: return nullptr;
    }
}

} // namespace

const char* codecsOf(Shelves::MediaKind kind)
{
    static const QByteArray video = QByteArray(soundCodecs) + ',' + pictureCodecs;
    static const QByteArray audio = QByteArray(soundCodecs) + ',' + coverCodecs;
    switch (kind) {
    case Shelves::MediaKind::video: return video.constData();
    case Shelves::MediaKind::audio: return audio.constData();
    default: return "";
    }
}

MediaInput openMedia(int fd, Shelves::MediaKind kind, const AVIOInterruptCB* interrupt)
{
    const char* formats = formatsOf(kind);
    if (!formats)
        return nullptr;
    av_log_set_level(AV_LOG_QUIET);
    AVFormatContext* raw = avformat_alloc_context();
    if (!raw)
        return nullptr;
    // The context frees these lists with itself.
    raw->format_whitelist = av_strdup(formats);
    raw->codec_whitelist = av_strdup(codecsOf(kind));
    raw->protocol_whitelist = av_strdup("file");
    if (!raw->format_whitelist || !raw->codec_whitelist || !raw->protocol_whitelist) {
        avformat_free_context(raw);
        return nullptr;
    }
    if (interrupt)
        raw->interrupt_callback = *interrupt;
    const QByteArray path = QFile::encodeName(descriptorPath(fd));
    // On failure the context is freed by the call.
    if (avformat_open_input(&raw, path.constData(), nullptr, nullptr) != 0)
        return nullptr;
    MediaInput input(raw);
    if (avformat_find_stream_info(input.get(), nullptr) < 0)
        return nullptr;
    return input;
}

} // namespace Sorvanta::Decoder
