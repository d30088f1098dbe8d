#pragma once

extern "C" {
#include <libavformat/avformat.h>
}

namespace Sorvanta::Decoder {

// avformat_find_stream_info, with the decoders it opens to learn the streams held to the pixel
// budget (Sandbox.h): probing decodes a first picture, which a file may claim to be of any size.
int findStreamInfoWithinBudget(AVFormatContext* input);

} // namespace Sorvanta::Decoder
