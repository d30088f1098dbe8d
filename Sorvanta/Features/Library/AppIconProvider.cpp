/*
 * Decodes the entry path from the image id, looks up that entry's icon name and renders the icon
 * to an image.
 */
#include "Sorvanta/Features/Library/AppIconProvider.h"

#include "Sorvanta/Platform/DesktopApps.h"

#include <QFileInfo>
#include <QIcon>
#include <QUrl>

namespace Sorvanta::Library {

AppIconProvider::AppIconProvider()
    : QQuickImageProvider(QQmlImageProviderBase::Image, QQmlImageProviderBase::ForceAsynchronousImageLoading)
{
}

QImage AppIconProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize)
{
    const QString entry = QUrl::fromPercentEncoding(id.toUtf8());
    const QString name = Platform::DesktopApps::iconName(entry);
    QIcon icon;
    // An absolute name is an icon file and is loaded directly; any other non-empty name is looked
    // up in the theme.
    if (QFileInfo(name).isAbsolute())
        icon = QIcon(name);
    else if (!name.isEmpty())
        icon = QIcon::fromTheme(name);
    const QSize wanted = requestedSize.isValid() ? requestedSize : QSize(72, 72);
    QImage image = icon.isNull() ? QImage() : icon.pixmap(wanted).toImage();
    // A null image reports an empty size.
    if (size)
        *size = image.size();
    return image;
}

} // namespace Sorvanta::Library
