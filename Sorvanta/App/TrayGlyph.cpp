/*
 * Chooses inks by contrast and paints the symbol with them. A caller samples the panel with
 * panelColour, passes the result to inksFor, and gives those inks to draw; an empty sample leads
 * to the outlined form.
 */
#include "Sorvanta/App/TrayGlyph.h"

#include "Sorvanta/App/ShellColors.h"
#include "Sorvanta/Design/Typography.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Sorvanta::App::TrayGlyph {

namespace {

const QColor lightInk(242, 242, 247);

// Converts one sRGB channel from 0–255 to linear light from 0 to 1.
double channel(double value)
{
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& c)
{
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

} // namespace

double contrastRatio(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    // Larger over smaller makes the argument order irrelevant: white and black give 1.05 / 0.05 =
    // 21, equal colours 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Inks inksFor(const std::optional<QColor>& panel)
{
    const QColor& dark = ShellColors::ink;
    if (!panel)
        return {dark, lightInk};
    // A tie goes to the dark ink. On white it reaches about 17 against 1.1 for the light one.
    return {contrastRatio(dark, *panel) >= contrastRatio(lightInk, *panel) ? dark : lightInk, std::nullopt};
}

std::optional<QColor> panelColour(const QImage& iconPlace)
{
    const QImage image = iconPlace.convertToFormat(QImage::Format_RGB32);
    const int w = image.width();
    const int h = image.height();
    if (w == 0 || h == 0)
        return std::nullopt;
    std::vector<QRgb> ring;
    for (int x = 0; x < w; ++x) {
        ring.push_back(image.pixel(x, 0));
        ring.push_back(image.pixel(x, h - 1));
    }
    // The first and last rows are already in, so the corners are not added twice: a 3 × 3 picture
    // gives 6 + 2 = 8 pixels.
    for (int y = 1; y < h - 1; ++y) {
        ring.push_back(image.pixel(0, y));
        ring.push_back(image.pixel(w - 1, y));
    }
    const auto middle = ring.begin() + qsizetype(ring.size() / 2);
    // Only the middle element needs its sorted place. The result is a colour really present in the
    // ring, and a few stray pixels do not shift it as an average would.
    std::nth_element(ring.begin(), middle, ring.end(),
                     [](QRgb a, QRgb b) { return luminance(QColor(a)) < luminance(QColor(b)); });
    return QColor(*middle);
}

QImage draw(const QString& glyph, int size, const Inks& inks)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Two pixels smaller when outlined, leaving room for the stroke: at size 24 the font is 22 and
    // the pen 2 wide.
    const QFont font = Typography::symbol(inks.outline ? size - 2 : size);
    if (inks.outline) {
        // The outline as a stroked path around the glyph, under it.
        QPainterPath path;
        const QFontMetricsF metrics(font);
        const QRectF bounds = metrics.boundingRect(glyph);
        path.addText(QPointF((size - bounds.width()) / 2 - bounds.left(), (size - bounds.height()) / 2 - bounds.top()),
                     font, glyph);
        p.setPen(QPen(*inks.outline, std::max(1.5, size / 12.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(inks.fill);
        p.drawPath(path);
        // The stroke straddles the glyph's edge and covers part of its inside; filling again
        // without a pen restores the full shape.
        p.setPen(Qt::NoPen);
        p.drawPath(path);
    } else {
        p.setFont(font);
        p.setPen(inks.fill);
        p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, glyph);
    }
    p.end();
    return image;
}

} // namespace Sorvanta::App::TrayGlyph
