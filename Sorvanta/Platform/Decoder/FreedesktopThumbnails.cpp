#include "Sorvanta/Platform/Decoder/FreedesktopThumbnails.h"

#include "Sorvanta/Platform/RegularFile.h"
#include "Sorvanta/Platform/ThumbnailCacheFolder.h"
#include "Sorvanta/Platform/ThumbnailPng.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>

#include <unistd.h>

namespace Sorvanta::Decoder {

namespace {

constexpr qint64 largestEntry = 16 * 1024 * 1024; // a 512-pixel PNG is far smaller

QByteArray encodedPng(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    // zlib's fastest level: a tenth of the default's time for a file a little larger.
    writer.setQuality(80);
    return writer.write(image) ? bytes : QByteArray();
}

} // namespace

FreedesktopThumbnails::FreedesktopThumbnails(const QString& path, qint64 mtime)
    : m_uri(Platform::ThumbnailCacheFolder::uriOf(path)), m_name(Platform::ThumbnailCacheFolder::entryNameFor(path)),
      m_mtime(mtime)
{
}

int FreedesktopThumbnails::openEntry() const
{
    const int folder = Platform::ThumbnailCacheFolder::openLargeEntries(false);
    if (folder < 0)
        return -1;
    // Not through a link, and never waiting on a pipe or a device that stands in the entry's place.
    const int fd = Platform::openOwnRegularFile(folder, m_name, largestEntry);
    ::close(folder);
    return fd;
}

QImage FreedesktopThumbnails::read() const
{
    const int fd = openEntry();
    QFile file;
    if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        if (fd >= 0)
            ::close(fd);
        return {};
    }
    QImageReader reader(&file, "png");
    reader.setAutoDetectImageFormat(false);
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > 4 * side || size.height() > 4 * side)
        return {};
    // The reader's own text lookup splits keys at their first colon, so the keys are taken from
    // the decoded image.
    const QImage image = reader.read();
    if (image.text(QStringLiteral("Thumb::URI")).toUtf8() != m_uri
        || image.text(QStringLiteral("Thumb::MTime")) != QString::number(m_mtime))
        return {};
    return image;
}

QByteArray FreedesktopThumbnails::entryFile(const QImage& picture) const
{
    const QImage scaled = std::max(picture.width(), picture.height()) > side
        ? picture.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation)
        : picture;
    // The one form the app stores: 8-bit RGB or RGBA, the bare pixels (no text, no colour
    // profile), then the keys as plain text (Qt's writer compresses a long URI, which the app
    // would have to inflate to check).
    const QImage pixels =
        scaled.convertToFormat(scaled.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    const QImage bare =
        QImage(pixels.constBits(), pixels.width(), pixels.height(), pixels.bytesPerLine(), pixels.format()).copy();
    return Platform::ThumbnailPng::withTextChunks(
        encodedPng(bare),
        {{"Thumb::URI", m_uri}, {"Thumb::MTime", QByteArray::number(m_mtime)}, {"Software", "Sorvanta"}});
}

} // namespace Sorvanta::Decoder
