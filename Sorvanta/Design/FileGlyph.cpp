/*
 * Works out the measures and outlines of a file glyph from a size alone, keeping no state. The
 * page path cuts the folded outline with a rounded rectangle over the same rect.
 */
#include "Sorvanta/Design/FileGlyph.h"

#include <algorithm>

namespace Sorvanta {

FileIconLayout FileIconLayout::forWidth(qreal width)
{
    FileIconLayout layout;
    layout.width = width;
    layout.height = 1.2 * width;
    layout.cornerRadius = 0.23 * width;
    // The floor takes over below a width of 24: at 20 the fraction gives 5, so 6 is used.
    layout.badgeFontSize = std::max(0.25 * width, 6.0);
    layout.badgeLeading = 0.11 * width;
    layout.badgeBottom = 0.08 * width;
    return layout;
}

namespace FoldedCornerShape {

QPolygonF outline(const QRectF& rect)
{
    const qreal w = rect.width(), h = rect.height();
    return QPolygonF({rect.topLeft(), QPointF(rect.left() + 0.66 * w, rect.top()),
                      QPointF(rect.right(), rect.top() + 0.26 * h), rect.bottomRight(), rect.bottomLeft(),
                      rect.topLeft()});
}

QPainterPath page(const QRectF& rect, qreal radius)
{
    QPainterPath shape;
    shape.setFillRule(Qt::WindingFill);
    shape.addPolygon(outline(rect));
    QPainterPath clip;
    clip.addRoundedRect(rect, radius, radius);
    // At a radius of 0.23 of the width, the diagonal cuts deeper than the rounding, so the
    // top-right corner stays straight.
    return shape.intersected(clip);
}

} // namespace FoldedCornerShape

qreal thumbnailPlaceholderWidth(qreal thumbnailWidth)
{
    // A width of 100 gives 30; 200 would give 60 and is held at 40.
    return std::min(0.3 * thumbnailWidth, 40.0);
}

} // namespace Sorvanta
