#pragma once

#include <QImage>
#include <QQuickImageProvider>
#include <QSize>
#include <QString>

namespace Sorvanta::Library {

// "image://appicon/<percent-encoded entry path>": the desktop entry's icon from the icon theme
// (or its icon file), at the size asked for; no image when the entry names none the theme has,
// so the tile shows its generic glyph. Loaded off the GUI thread, so it draws into a QImage
// only: no pixmap and no QIcon, which belong to the GUI thread.
class AppIconProvider : public QQuickImageProvider {
public:
    static constexpr const char* id = "appicon";

    // Made on the GUI thread, where the icon theme's name is read.
    AppIconProvider();
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

    // The picture in the icon file, fitted into `size`: a regular file only (a pipe or a device
    // in its place is refused without waiting), read by the reader its extension names, PNG, XPM
    // or SVG (one that draws nothing from other files). A null image otherwise, also when the
    // content is not what the name says.
    static QImage readIconFile(const QString& path, QSize size);

private:
    QString m_theme;
};

} // namespace Sorvanta::Library
