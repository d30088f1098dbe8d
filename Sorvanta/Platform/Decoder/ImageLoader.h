#pragma once

#include <QImage>
#include <QString>

namespace Sorvanta::Decoder {

// The first image of the file behind `fd` (opened from `path`), turned upright by its orientation
// tag and shrunk so that its longer side is at most `longestSide` pixels (never enlarged). The
// reader is the one the file's extension names, never one chosen from the content: HEIC, HEIF and
// AVIF through libheif, the library's other pictures through Qt's reader of that one format. A
// null image for any other name, and when the content is not what the name says.
QImage loadDownscaled(int fd, const QString& path, int longestSide);

} // namespace Sorvanta::Decoder
