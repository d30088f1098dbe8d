#include "Sorvanta/Platform/Decoder/Thumbnailer.h"

#include "Sorvanta/Core/FileUrl.h"
#include "Sorvanta/Core/Models.h"
#include "Sorvanta/Platform/Decoder/FreedesktopThumbnails.h"
#include "Sorvanta/Platform/Decoder/ImageLoader.h"
#include "Sorvanta/Platform/Decoder/PdfPage.h"
#include "Sorvanta/Platform/Decoder/VideoFrame.h"
#include "Sorvanta/Platform/DecoderProtocol.h"

#include <sys/stat.h>
#include <unistd.h>

namespace Sorvanta::Decoder {

namespace Protocol = Sorvanta::Platform::DecoderProtocol;

namespace {

// A new picture is made only by the decoder of the file's kind, as its extension names it: a
// stranger's file reaches no PDF parser, demuxer or codec that its name does not ask for, and a
// file of any other kind gets none.
QImage madeHere(int fd, const QString& extension)
{
    switch (Shelves::mediaKind(extension)) {
    case Shelves::MediaKind::pdf: return pdfFirstPage(fd, FreedesktopThumbnails::side);
    case Shelves::MediaKind::video:
    case Shelves::MediaKind::audio: return mediaPicture(fd, extension, FreedesktopThumbnails::side);
    case Shelves::MediaKind::none: break;
    }
    return {};
}

QImage shrunk(const QImage& image)
{
    // Smaller pictures pass through as they are; nothing is enlarged.
    if (image.isNull() || std::max(image.width(), image.height()) <= thumbnailSide)
        return image;
    return image.scaled(thumbnailSide, thumbnailSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace

Thumbnail thumbnail(int fd, const QString& path)
{
    // Images first, from the full picture, so a stale embedded preview never shows.
    QImage image = loadDownscaled(fd, path, thumbnailSide);
    if (!image.isNull())
        return {image, {}};
    struct stat info;
    if (::fstat(fd, &info) != 0)
        return {};
    const FreedesktopThumbnails cache(path, qint64(info.st_mtim.tv_sec));
    image = cache.read();
    if (!image.isNull())
        return {shrunk(image), {}};
    image = madeHere(fd, FileUrl::fromPath(path).lowerExtension());
    if (image.isNull())
        return {};
    return {shrunk(image), cache.entryFile(image)};
}

QByteArray pixelsMessage(const Thumbnail& thumbnail)
{
    if (thumbnail.picture.isNull())
        return {};
    const QImage image = thumbnail.picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int rowBytes = image.width() * 4;
    QByteArray message;
    message.reserve(8 + qsizetype(rowBytes) * image.height());
    Protocol::appendUint32(&message, std::uint32_t(image.width()));
    Protocol::appendUint32(&message, std::uint32_t(image.height()));
    for (int y = 0; y < image.height(); ++y)
        message.append(reinterpret_cast<const char*>(image.constScanLine(y)), rowBytes);
    return message + thumbnail.cacheEntry;
}

} // namespace Sorvanta::Decoder
