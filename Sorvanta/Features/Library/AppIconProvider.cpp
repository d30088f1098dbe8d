#include "Sorvanta/Features/Library/AppIconProvider.h"

#include "Sorvanta/Platform/DesktopApps.h"
#include "Sorvanta/Platform/IconTheme.h"
#include "Sorvanta/Platform/RegularFile.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QImageReader>
#include <QUrl>
#include <QXmlStreamReader>

#include <unistd.h>

namespace Sorvanta::Library {

namespace {

constexpr qint64 largestIconFile = 8 * 1024 * 1024;

// The reader each icon file's extension names: the formats icon themes and desktop entries hold.
// Whatever the content looks like, no other reader is asked (this runs in the app itself).
QByteArray iconFormatOf(const QString& path)
{
    const QString extension = QFileInfo(path).suffix().toLower();
    for (const char* format : {"png", "svg", "xpm"})
        if (extension == QLatin1String(format))
            return format;
    return {};
}

// Whether the SVG draws only from itself. The SVG reader loads the file an <image> names as it
// draws, and would wait on a pipe named there; embedded (data:) pictures are fine.
bool selfContainedSvg(const QByteArray& svg)
{
    QXmlStreamReader xml(svg);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        for (const QXmlStreamAttribute& attribute : xml.attributes()) {
            if (attribute.name() != QLatin1String("href"))
                continue;
            const QStringView target = attribute.value().trimmed();
            if (!target.startsWith(QLatin1Char('#')) && !target.startsWith(QLatin1String("data:"), Qt::CaseInsensitive))
                return false;
        }
    }
    return !xml.hasError();
}

} // namespace

AppIconProvider::AppIconProvider()
    : QQuickImageProvider(QQmlImageProviderBase::Image, QQmlImageProviderBase::ForceAsynchronousImageLoading),
      m_theme(QIcon::themeName())
{
}

QImage AppIconProvider::readIconFile(const QString& path, QSize size)
{
    const QByteArray format = iconFormatOf(path);
    if (format.isEmpty())
        return {};
    const int fd = Platform::openRegularFileToRead(path);
    if (fd < 0)
        return {};
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return {};
    }
    if (file.size() > largestIconFile)
        return {};
    QByteArray bytes = file.readAll();
    const bool svg = format == "svg";
    if (svg && !selfContainedSvg(bytes))
        return {};
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setDecideFormatFromContent(false);
    reader.setAutoDetectImageFormat(false);
    if (svg)
        reader.setScaledSize(reader.size().scaled(size, Qt::KeepAspectRatio));
    const QImage image = reader.read();
    if (image.isNull() || image.size() == size || svg)
        return image;
    return image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QImage AppIconProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize)
{
    const QString entry = QUrl::fromPercentEncoding(id.toUtf8());
    const QString name = Platform::DesktopApps::iconName(entry);
    const QSize wanted = requestedSize.isValid() ? requestedSize : QSize(72, 72);
    const QString file = QFileInfo(name).isAbsolute()
        ? name
        : Platform::IconTheme::iconFile(name, std::max(wanted.width(), wanted.height()), m_theme);
    const QImage image = file.isEmpty() ? QImage() : readIconFile(file, wanted);
    if (size)
        *size = image.size();
    return image;
}

} // namespace Sorvanta::Library
