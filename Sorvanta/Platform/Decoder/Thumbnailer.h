#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace Sorvanta::Decoder {

// The longer side of every picture handed to the app.
constexpr int thumbnailSide = 480;

struct Thumbnail {
    QImage picture;        // null when none can be made
    QByteArray cacheEntry; // the freedesktop cache entry the app stores, for a picture made here
};

// The thumbnail of the file behind `fd` (opened from `path`), at most 480 pixels on its longer
// side: the file's own picture when its name says it is an image, else the freedesktop thumbnail
// cache's picture while it is valid, else one made here by the decoder of the kind its extension
// names (a PDF's first page, a video's frame, a song's cover), with the cache entry that the app
// writes back to that cache.
Thumbnail thumbnail(int fd, const QString& path);

// The thumbnail answer of the protocol: empty for a null picture.
QByteArray pixelsMessage(const Thumbnail& thumbnail);

} // namespace Sorvanta::Decoder
