#pragma once

#include <QString>

#include <chrono>
#include <optional>

namespace Sorvanta::Decoder {

// How long the audio or video file behind `fd` plays (its lower-cased extension is
// `lowerExtension`), in seconds, as its container says (found by probing the streams where the
// header is silent); nothing for any other extension, a file that is not the container its
// extension names, or one whose duration is unknown. A probe still running after `patience` is
// broken off.
std::optional<double> mediaDuration(int fd, const QString& lowerExtension, std::chrono::milliseconds patience);

} // namespace Sorvanta::Decoder
