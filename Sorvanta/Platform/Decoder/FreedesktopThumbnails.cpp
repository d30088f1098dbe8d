#include "Sorvanta/Platform/Decoder/FreedesktopThumbnails.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QUrl>

#include <cerrno>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Sorvanta::Decoder {

namespace {

constexpr qint64 largestEntry = 16 * 1024 * 1024; // a 512-pixel PNG is far smaller

QString cacheHome()
{
    const QByteArray configured = qgetenv("XDG_CACHE_HOME");
    if (!configured.isEmpty() && configured.startsWith('/'))
        return QFile::decodeName(configured);
    return QDir::homePath() + QStringLiteral("/.cache");
}

QString thumbnailFolder()
{
    return cacheHome() + QStringLiteral("/thumbnails");
}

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
    : m_uri(uriOf(path)), m_entry(entryPathFor(path)), m_mtime(mtime)
{
}

QByteArray FreedesktopThumbnails::uriOf(const QString& path)
{
    return QUrl::fromLocalFile(path).toEncoded();
}

QString FreedesktopThumbnails::entryPathFor(const QString& path)
{
    const QByteArray digest = QCryptographicHash::hash(uriOf(path), QCryptographicHash::Md5).toHex();
    return thumbnailFolder() + QStringLiteral("/x-large/") + QString::fromLatin1(digest) + QStringLiteral(".png");
}

QImage FreedesktopThumbnails::read() const
{
    QFile file(m_entry);
    if (!file.open(QIODevice::ReadOnly) || file.size() > largestEntry)
        return {};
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
