#pragma once

#include "Sorvanta/Core/Models.h"

#include <chrono>
#include <optional>

namespace Sorvanta::Decoder {

// How long the audio or video file behind `fd` plays (its extension says it is of `kind`), in
// seconds, as its container says (found by probing the streams where the header is silent);
// nothing for any other kind, a file that is no media of its kind, or one whose duration is
// unknown. A probe still running after `patience` is broken off.
std::optional<double> mediaDuration(int fd, Shelves::MediaKind kind, std::chrono::milliseconds patience);

} // namespace Sorvanta::Decoder
