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

// The folder `name` inside the open folder `parent`, opened, when it is a real folder (not a
// link to one) of the user's own; -1 otherwise. Closes `parent`.
int openOwnFolder(int parent, const char* name)
{
    if (parent < 0)
        return -1;
    const int fd = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    ::close(parent);
    struct stat info;
    if (fd >= 0 && (::fstat(fd, &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The cache's folder of x-large entries, opened. The cache home may be a link (people move it to
// another disk), but the thumbnails folder and the size folder must be the user's own real
// folders: through a link or a folder of someone else's, entries would be read from a place
// another chose. -1 when they are not, or are missing.
int openEntryFolder()
{
    const int cache = ::open(QFile::encodeName(cacheHome()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return openOwnFolder(openOwnFolder(cache, "thumbnails"), "x-large");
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
    : m_uri(uriOf(path)), m_name(entryNameFor(path)), m_mtime(mtime)
{
}

QByteArray FreedesktopThumbnails::entryNameFor(const QString& path)
{
    return QCryptographicHash::hash(uriOf(path), QCryptographicHash::Md5).toHex() + ".png";
}

QByteArray FreedesktopThumbnails::uriOf(const QString& path)
{
    return QUrl::fromLocalFile(path).toEncoded();
}

QString FreedesktopThumbnails::entryPathFor(const QString& path)
{
    return thumbnailFolder() + QStringLiteral("/x-large/") + QString::fromLatin1(entryNameFor(path));
}

int FreedesktopThumbnails::openEntry() const
{
    const int folder = openEntryFolder();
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
