#pragma once

#include <QImage>

namespace Sorvanta::Decoder {

// A frame of the video behind `fd`, a tenth of the way in (the first frame of a short clip),
// scaled so that its longer side is at most `longestSide` pixels. A null image when the file
// holds no video stream that FFmpeg can decode.
QImage videoFrame(int fd, int longestSide);

} // namespace Sorvanta::Decoder
