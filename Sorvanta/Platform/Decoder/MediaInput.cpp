#include "Sorvanta/Platform/Decoder/MediaInput.h"

#include "Sorvanta/Platform/Decoder/MediaProbe.h"

#include "Sorvanta/Platform/Decoder/Sandbox.h"

#include <QFile>
#include <QHash>

extern "C" {
#include <libavutil/mem.h>
}

namespace Sorvanta::Decoder {

namespace {

// The one demuxer each clip and song extension names, by any of its names ("mov" stands for
// "mov,mp4,m4a,3gp,3g2,mj2", "matroska" for "matroska,webm"). FFmpeg's probe still compares the
// first bytes with every container's signature, but only this one may then read the file: a clip
// named .mp3 or a song named .flac that is a WAV is refused before any demuxer parses it. (The
// demuxer is not forced instead: forced, the MP3 and AAC demuxers take any bytes for sound.)
const char* containerOf(const QString& lowerExtension)
{
    static const QHash<QString, const char*> containers{
        {"mov", "mov"},       {"mp4", "mov"}, {"m4v", "mov"}, {"m4a", "mov"},   {"mkv", "matroska"},
        {"webm", "matroska"}, {"avi", "avi"}, {"mp3", "mp3"}, {"wav", "wav"},   {"aif", "aiff"},
        {"aiff", "aiff"},     {"ogg", "ogg"}, {"aac", "aac"}, {"flac", "flac"},
    };
    return containers.value(lowerExtension, nullptr);
}

// The sound of clips and songs alike: probing a clip's streams opens its audio decoder too.
constexpr char soundCodecs[] =
    "aac,aac_fixed,mp3float,mp3,mp2float,mp2,ac3,ac3_fixed,eac3,opus,libopus,vorbis,libvorbis,flac,alac,"
    "pcm_s16le,pcm_s16be,pcm_s24le,pcm_s24be,pcm_s32le,pcm_s32be,pcm_f32le,pcm_f32be,pcm_u8,pcm_alaw,pcm_mulaw";
constexpr char pictureCodecs[] =
    "h264,hevc,mpeg4,msmpeg4,msmpeg4v2,mpeg1video,mpeg2video,mjpeg,prores,vp8,libvpx,vp9,libvpx-vp9,av1,libdav1d,"
    "libaom-av1";
constexpr char coverCodecs[] = "mjpeg,png";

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

MediaInput openMedia(int fd, const QString& lowerExtension, const AVIOInterruptCB* interrupt)
{
    const char* container = containerOf(lowerExtension);
    const Shelves::MediaKind kind = Shelves::mediaKind(lowerExtension);
    if (!container || (kind != Shelves::MediaKind::video && kind != Shelves::MediaKind::audio))
        return nullptr;
    av_log_set_level(AV_LOG_QUIET);
    AVFormatContext* raw = avformat_alloc_context();
    if (!raw)
        return nullptr;
    // The context frees these lists with itself.
    raw->format_whitelist = av_strdup(container);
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
    if (findStreamInfoWithinBudget(input.get()) < 0)
        return nullptr;
    return input;
}

} // namespace Sorvanta::Decoder
