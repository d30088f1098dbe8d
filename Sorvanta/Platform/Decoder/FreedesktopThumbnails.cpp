#include "Sorvanta/Platform/Decoder/FreedesktopThumbnails.h"

#include "Sorvanta/Platform/ThumbnailCacheFolder.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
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
    const int fd = ::openat(folder, m_name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    ::close(folder);
    struct stat info;
    if (fd >= 0 && (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > largestEntry)) {
        ::close(fd);
        return -1;
    }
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
    QImage image = std::max(picture.width(), picture.height()) > side
        ? picture.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation)
        : picture;
    image.setText(QStringLiteral("Thumb::URI"), QString::fromUtf8(m_uri));
    image.setText(QStringLiteral("Thumb::MTime"), QString::number(m_mtime));
    image.setText(QStringLiteral("Software"), QStringLiteral("Sorvanta"));
    return encodedPng(image);
}

} // namespace Sorvanta::Decoder
