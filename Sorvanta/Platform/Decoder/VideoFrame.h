#pragma once

#include <QImage>
#include <QString>

namespace Sorvanta::Decoder {

// The picture of the media file behind `fd`, whose lower-cased extension is `lowerExtension`,
// scaled so that its longer side is at most `longestSide` pixels: for a clip a frame a tenth of
// the way in (the first frame of a short clip), turned as its display matrix says; for a song its
// cover picture. A null image for any other extension, or when the file is not the container its
// extension names or holds no such picture that the decoders of its kind can read.
QImage mediaPicture(int fd, const QString& lowerExtension, int longestSide);

} // namespace Sorvanta::Decoder
