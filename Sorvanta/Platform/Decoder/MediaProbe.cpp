/*
 * Probes an opened container's streams, passing a quarter of the pixel budget to their decoders as
 * max_pixels.
 */
#include "Sorvanta/Platform/Decoder/MediaProbe.h"

#include "Sorvanta/Platform/Decoder/Sandbox.h"

extern "C" {
#include <libavutil/dict.h>
}

#include <vector>

namespace Sorvanta::Decoder {

int findStreamInfoWithinBudget(AVFormatContext* input)
{
    std::vector<AVDictionary*> options(input->nb_streams, nullptr);
    for (AVDictionary*& streamOptions : options)
        av_dict_set_int(&streamOptions, "max_pixels", pixelBudget / 4, 0);
    const int result = avformat_find_stream_info(input, options.empty() ? nullptr : options.data());
    // The probe leaves the options no decoder took in these dictionaries, so they are freed
    // whatever it returned.
    for (AVDictionary*& streamOptions : options)
        av_dict_free(&streamOptions);
    return result;
}

} // namespace Sorvanta::Decoder
