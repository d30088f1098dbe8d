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

// The audio or video file behind `fd`, whose lower-cased extension is `lowerExtension`, opened
// with only the demuxer of the container that extension names and only the decoders of its kind,
// reading that one local file and nothing else, its streams found. `interrupt`, when given, can
// break off the open and the probe. Null for any other extension, or when the file is not that
// container.
MediaInput openMedia(int fd, const QString& lowerExtension, const AVIOInterruptCB* interrupt = nullptr);

} // namespace Sorvanta::Decoder
