/*
 * Reads and writes one file's thumbnail in the shared cache. The constructor fixes the URI, the
 * entry path derived from it and the modification time. write() stores the URI and time as PNG
 * texts, and read() accepts a picture only when both match again, so a changed file simply misses.
 * Every failure ends in a null image or false.
 */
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
    // A relative value is ignored, as the XDG base directory specification asks.
    if (!configured.isEmpty() && configured.startsWith('/'))
        return QFile::decodeName(configured);
    return QDir::homePath() + QStringLiteral("/.cache");
}

QString thumbnailFolder()
{
    return cacheHome() + QStringLiteral("/thumbnails");
}

// Makes the folder and any missing parents, each new one private to the owner.
bool makePrivateFolders(const QString& folder)
{
    const QByteArray path = QFile::encodeName(folder);
    struct stat info;
    if (::stat(path.constData(), &info) == 0)
        return S_ISDIR(info.st_mode);
    // Recurses up to the nearest existing ancestor, then creates downwards: with only /h/.cache
    // present, thumbnails is made before x-large. Folders that already exist keep their mode.
    const qsizetype slash = folder.lastIndexOf(QLatin1Char('/'));
    if (slash > 0 && !makePrivateFolders(folder.left(slash)))
        return false;
    // EEXIST counts as success because another process may create the folder between the stat and
    // this call.
    return ::mkdir(path.constData(), 0700) == 0 || errno == EEXIST;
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

bool writeAll(int fd, const QByteArray& bytes)
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        // A zero return counts as failure, otherwise the loop could spin without progress.
        if (n <= 0)
            return false;
        written += n;
    }
    return true;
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
    // The size is checked before decoding, so a picture over 2048 pixels on either side is turned
    // down without allocating its pixels.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > 4 * side || size.height() > 4 * side)
        return {};
    // The reader's own text lookup splits keys at their first colon, so the keys are taken from
    // the decoded image.
    const QImage image = reader.read();
    // A failed decode is caught here too: a null image has empty texts, and QString::number never
    // gives an empty string.
    if (image.text(QStringLiteral("Thumb::URI")).toUtf8() != m_uri
        || image.text(QStringLiteral("Thumb::MTime")) != QString::number(m_mtime))
        return {};
    return image;
}

bool FreedesktopThumbnails::write(const QImage& picture) const
{
    // Pictures of the cache's own files would only breed more of them.
    if (m_uri.startsWith(uriOf(thumbnailFolder()) + '/'))
        return false;
    // Only shrinks: 1024x768 becomes 512x384, while 300x200 is stored as it is.
    QImage image = std::max(picture.width(), picture.height()) > side
        ? picture.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation)
        : picture;
    image.setText(QStringLiteral("Thumb::URI"), QString::fromUtf8(m_uri));
    image.setText(QStringLiteral("Thumb::MTime"), QString::number(m_mtime));
    image.setText(QStringLiteral("Software"), QStringLiteral("Sorvanta"));
    const QByteArray png = encodedPng(image);
    const QString folder = QFileInfo(m_entry).path();
    if (png.isEmpty() || !makePrivateFolders(folder))
        return false;
    // The temporary lies in the entry's own folder because rename cannot cross filesystems.
    // mkostemp replaces the six X in this buffer, which then holds the real name for the rename or
    // unlink.
    QByteArray temporary = QFile::encodeName(folder + QStringLiteral("/.sorvanta-XXXXXX"));
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC); // mode 0600
    if (fd < 0)
        return false;
    const bool written = writeAll(fd, png) && ::fchmod(fd, 0600) == 0;
    // A statement of its own, so the descriptor is closed even after a failed write; an error
    // reported only at close also keeps the entry from being replaced.
    const bool closed = ::close(fd) == 0;
    if (written && closed && ::rename(temporary.constData(), QFile::encodeName(m_entry).constData()) == 0)
        return true;
    ::unlink(temporary.constData());
    return false;
}

} // namespace Sorvanta::Decoder
