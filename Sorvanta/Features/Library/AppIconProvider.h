#pragma once

#include <QQuickImageProvider>

namespace Sorvanta::Library {

// "image://appicon/<percent-encoded entry path>": the desktop entry's icon from the icon theme
// (or its icon file), at the size asked for; no image when the entry names none the theme has,
// so the tile shows its generic glyph. Loaded off the GUI thread.
class AppIconProvider : public QQuickImageProvider {
public:
    static constexpr const char* id = "appicon";

    AppIconProvider();
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;
};

} // namespace Sorvanta::Library
