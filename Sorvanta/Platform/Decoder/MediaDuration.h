#pragma once

#include <chrono>
#include <optional>

namespace Sorvanta::Decoder {

// How long the media file behind `fd` plays, in seconds, as its container says (found by probing
// the streams where the header is silent); nothing for a file that is no media, or whose
// duration is unknown. A probe still running after `patience` is broken off.
std::optional<double> mediaDuration(int fd, std::chrono::milliseconds patience);

} // namespace Sorvanta::Decoder
