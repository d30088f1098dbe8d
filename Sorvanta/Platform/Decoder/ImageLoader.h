#pragma once

#include <QImage>

namespace Sorvanta::Decoder {

// The first image of the file behind `fd`, turned upright by its orientation tag and shrunk so
// that its longer side is at most `longestSide` pixels (never enlarged). HEIC/HEIF through
// libheif, everything else through Qt's image readers. A null image when it cannot be read.
QImage loadDownscaled(int fd, int longestSide);

} // namespace Sorvanta::Decoder
