#pragma once

#include "Sorvanta/Core/Models.h"

#include <QByteArray>
#include <QImage>
#include <QString>

namespace Sorvanta::Decoder {

// The longer side of every picture handed to the app.
constexpr int thumbnailSide = 480;

// The thumbnail of the file behind `fd` (opened from `path`), at most 480 pixels on its longer
// side: the file's own picture when it is an image, else the freedesktop thumbnail cache's
// picture while it is valid, else one made here by the decoder of the file's `kind` (a PDF's
// first page, a video's frame, a song's cover) and written back to that cache. A null image when
// none can be made.
QImage thumbnail(int fd, const QString& path, Shelves::MediaKind kind);

// The thumbnail answer of the protocol: empty for a null image.
QByteArray pixelsMessage(const QImage& image);

} // namespace Sorvanta::Decoder
