#pragma once

#include <QByteArray>
#include <QList>
#include <QtGlobal>

#include <utility>

// The form of the freedesktop thumbnail cache entries this app writes, shared by the decoder (which
// makes them) and the app (which stores only what has that form). An entry is read by every
// program on the desktop, outside any sandbox; what a worker hands back is therefore checked
// chunk by chunk, without decoding its pixels, before it is stored.
namespace Sorvanta::Platform::ThumbnailPng {

// The longest side of an x-large entry.
constexpr int largestSide = 512;
// Far above any entry of 512 × 512 pixels of four 8-bit channels, which takes a little over
// 1 MB even stored without compression.
constexpr qsizetype largestEntry = 2 * 1024 * 1024;

using TextChunk = std::pair<QByteArray, QByteArray>; // key, value (Latin-1, as tEXt holds them)

// `png` with a tEXt chunk for each of `texts` right after its header: plain text, so that the
// app reads the keys back without inflating anything. Empty when `png` does not start with a PNG
// header.
QByteArray withTextChunks(const QByteArray& png, const QList<TextChunk>& texts);

// Whether `bytes` is an entry of the file whose URI is `uri` and whose modification time is
// `mtime` (whole seconds), in the one form the decoder writes: a PNG of at most largestEntry
// bytes whose every chunk's checksum holds; its header an 8-bit RGB or RGBA picture, not
// interlaced, at most 512 pixels on each side; then only physical size, tEXt chunks (Thumb::URI
// and Thumb::MTime, each once and each the file's, and Software) and pixel data, and its end.
bool isEntryOf(const QByteArray& bytes, const QByteArray& uri, qint64 mtime);

} // namespace Sorvanta::Platform::ThumbnailPng
