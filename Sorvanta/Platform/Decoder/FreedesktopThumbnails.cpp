#include "Sorvanta/Platform/Decoder/FreedesktopThumbnails.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QRandomGenerator>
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

// Makes the folder and any missing parents, each new one private to the owner.
bool makePrivateFolders(const QString& folder)
{
    const QByteArray path = QFile::encodeName(folder);
    struct stat info;
    if (::stat(path.constData(), &info) == 0)
        return S_ISDIR(info.st_mode);
    const qsizetype slash = folder.lastIndexOf(QLatin1Char('/'));
    if (slash > 0 && !makePrivateFolders(folder.left(slash)))
        return false;
    return ::mkdir(path.constData(), 0700) == 0 || errno == EEXIST;
}

// The folder `name` inside the open folder `parent`, opened, when it is a real folder (not a
// link to one) of the user's own; with `create`, made private to the owner when missing. -1
// otherwise. Closes `parent`.
int openOwnFolder(int parent, const char* name, bool create)
{
    if (parent < 0)
        return -1;
    constexpr int flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::openat(parent, name, flags);
    if (fd < 0 && errno == ENOENT && create && (::mkdirat(parent, name, 0700) == 0 || errno == EEXIST))
        fd = ::openat(parent, name, flags);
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
// folders: through a link or a folder of someone else's, entries would land in, or be read from,
// a place another chose. -1 when they are not, or (without `create`) are missing.
int openEntryFolder(bool create)
{
    const QString home = cacheHome();
    if (create && !makePrivateFolders(home))
        return -1;
    const int cache = ::open(QFile::encodeName(home).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return openOwnFolder(openOwnFolder(cache, "thumbnails", create), "x-large", create);
}

// A new file of a name of its own in the open folder, readable by the owner only; -1 when none
// could be made. Its name is left in `name`.
int createTemporary(int folder, QByteArray* name)
{
    for (int attempt = 0; attempt < 16; ++attempt) {
        *name = ".sorvanta-" + QByteArray::number(QRandomGenerator::system()->generate64(), 36);
        const int fd = ::openat(folder, name->constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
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
        if (n <= 0)
            return false;
        written += n;
    }
    return true;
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
    const int folder = openEntryFolder(false);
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

bool FreedesktopThumbnails::write(const QImage& picture) const
{
    // Pictures of the cache's own files would only breed more of them.
    if (m_uri.startsWith(uriOf(thumbnailFolder()) + '/'))
        return false;
    QImage image = std::max(picture.width(), picture.height()) > side
        ? picture.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation)
        : picture;
    image.setText(QStringLiteral("Thumb::URI"), QString::fromUtf8(m_uri));
    image.setText(QStringLiteral("Thumb::MTime"), QString::number(m_mtime));
    image.setText(QStringLiteral("Software"), QStringLiteral("Sorvanta"));
    const QByteArray png = encodedPng(image);
    if (png.isEmpty())
        return false;
    const int folder = openEntryFolder(true);
    if (folder < 0)
        return false;
    QByteArray temporary;
    const int fd = createTemporary(folder, &temporary);
    bool stored = false;
    if (fd >= 0) {
        const bool written = writeAll(fd, png) && ::fchmod(fd, 0600) == 0;
        const bool closed = ::close(fd) == 0;
        stored = written && closed && ::renameat(folder, temporary.constData(), folder, m_name.constData()) == 0;
        if (!stored)
            ::unlinkat(folder, temporary.constData(), 0);
    }
    ::close(folder);
    return stored;
}

} // namespace Sorvanta::Decoder
