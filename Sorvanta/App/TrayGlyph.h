#pragma once

#include <QColor>
#include <QImage>
#include <QString>

#include <optional>

// The tray icon's glyph, drawn for the panel it sits on. A panel draws its own items' text in its
// own colours, but a tray icon is a picture: drawn in one fixed colour it vanishes on a panel of
// that colour. So the glyph takes whichever of a dark and a light ink stands out more from the
// panel behind it; where the panel cannot be seen (a host that draws the icon itself), it gets an
// outline of the other ink and reads on light and dark panels alike.
namespace Sorvanta::App::TrayGlyph {

struct Inks {
    QColor fill;
    std::optional<QColor> outline;
    bool operator==(const Inks&) const = default;
};

// WCAG contrast ratio of two opaque colours, 1 to 21.
double contrastRatio(const QColor& a, const QColor& b);

// The inks for a panel of the given colour, or for an unknown panel.
Inks inksFor(const std::optional<QColor>& panel);

// The panel's colour from a picture of the icon's place on screen (the icon included): the median
// by lightness of the picture's outermost ring of pixels, which the glyph leaves free. Nothing for
// an empty picture.
std::optional<QColor> panelColour(const QImage& iconPlace);

// The glyph (a character of the symbol font) at size × size pixels.
QImage draw(const QString& glyph, int size, const Inks& inks);

} // namespace Sorvanta::App::TrayGlyph
