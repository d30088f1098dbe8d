#pragma once

#include "Sorvanta/Core/Models.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <memory>

namespace Sorvanta::Decoder {

struct InputCloser {
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
using MediaInput = std::unique_ptr<AVFormatContext, InputCloser>;

// The decoders (by FFmpeg's names) that a file of `kind` may reach: the common codecs of that
// kind's containers, and for audio the JPEG and PNG of a cover picture. Empty for other kinds.
const char* codecsOf(Shelves::MediaKind kind);

// The audio or video file behind `fd`, opened with only the demuxers of its kind's common
// containers and only that kind's decoders, reading that one local file and nothing else, its
// streams found. `interrupt`, when given, can break off the open and the probe. Null for any
// other kind, or when the file is none of those containers.
MediaInput openMedia(int fd, Shelves::MediaKind kind, const AVIOInterruptCB* interrupt = nullptr);

} // namespace Sorvanta::Decoder
