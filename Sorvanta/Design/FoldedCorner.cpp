/*
 * Paints the glyph's page as one filled path; the setters store a value, signal the change and
 * schedule a repaint.
 */
#include "Sorvanta/Design/FoldedCorner.h"

#include "Sorvanta/Design/FileGlyph.h"

#include <QPainter>

namespace Sorvanta {

FoldedCorner::FoldedCorner(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void FoldedCorner::setColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    emit colorChanged();
    update();
}

void FoldedCorner::setRadius(qreal radius)
{
    // The comparison is relative, so a change from or to 0 always counts.
    if (qFuzzyCompare(radius, m_radius))
        return;
    m_radius = radius;
    emit radiusChanged();
    update();
}

void FoldedCorner::paint(QPainter* painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    // Without this the painter's default pen would stroke the edge.
    painter->setPen(Qt::NoPen);
    painter->setBrush(m_color);
    painter->drawPath(FoldedCornerShape::page(QRectF(0, 0, width(), height()), m_radius));
}

} // namespace Sorvanta
