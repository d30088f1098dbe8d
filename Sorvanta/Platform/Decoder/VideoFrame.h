#pragma once

#include "Sorvanta/Core/Models.h"

#include <QImage>

namespace Sorvanta::Decoder {

// The picture of the media file behind `fd`, whose extension says it is of `kind`, scaled so that
// its longer side is at most `longestSide` pixels: for a video a frame a tenth of the way in (the
// first frame of a short clip), turned as its display matrix says; for audio its cover picture.
// A null image for any other kind, or when the file holds no such picture that the kind's
// decoders can read.
QImage mediaPicture(int fd, Shelves::MediaKind kind, int longestSide);

} // namespace Sorvanta::Decoder
