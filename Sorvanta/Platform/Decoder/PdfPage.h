#pragma once

#include <QImage>

namespace Sorvanta::Decoder {

// The first page of the PDF behind `fd`, rendered on white so that its longer side is
// `longestSide` pixels. A null image when the file is no PDF, is locked or has no page.
QImage pdfFirstPage(int fd, int longestSide);

} // namespace Sorvanta::Decoder
