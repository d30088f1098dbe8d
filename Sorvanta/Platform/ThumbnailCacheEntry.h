#pragma once

#include <QByteArray>
#include <QString>

namespace Sorvanta::Platform {

// Stores `png` (a picture the decoder made, carrying its keys) as the x-large entry of the file
// at `path` in the freedesktop thumbnail cache ($XDG_CACHE_HOME/thumbnails/x-large/<MD5 of the
// file's URI>.png). The decoder may write no file, so the app writes the entries: to a temporary
// name beside the entry, renamed over it, readable by the owner only. Every other program of the
// desktop reads them, so only an entry of the form the decoder writes whose Thumb::URI and
// Thumb::MTime are those of the regular file at `path` as it is now is stored (ThumbnailPng.h);
// anything else a worker hands back is dropped. `thumbnails/` and
// `x-large/` are made private to the owner when missing and must be real folders of the owner's
// own (the cache folder itself may be a link). Pictures of the cache's own files are not stored:
// they would only breed more of them. False when nothing was stored.
bool storeThumbnailCacheEntry(const QString& path, const QByteArray& png);

} // namespace Sorvanta::Platform
