#pragma once

#include <QObject>
#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

namespace Sorvanta {

// The measures of a file glyph of a given width; every one is a fraction of the width.
class FileIconLayout {
    Q_GADGET
    QML_VALUE_TYPE(fileIconLayout)
    Q_PROPERTY(qreal width MEMBER width CONSTANT)
    Q_PROPERTY(qreal height MEMBER height CONSTANT)
    Q_PROPERTY(qreal cornerRadius MEMBER cornerRadius CONSTANT)
    Q_PROPERTY(qreal badgeFontSize MEMBER badgeFontSize CONSTANT)
    Q_PROPERTY(qreal badgeLeading MEMBER badgeLeading CONSTANT)
    Q_PROPERTY(qreal badgeBottom MEMBER badgeBottom CONSTANT)

public:
    qreal width = 0;
    qreal height = 0;        // 1.2 × width
    qreal cornerRadius = 0;  // of the page's clip, 0.23 × width
    qreal badgeFontSize = 0; // 0.25 × width, never below 6
    qreal badgeLeading = 0;  // the badge's inset from the left, 0.11 × width
    qreal badgeBottom = 0;   // and from the bottom, 0.08 × width

    static FileIconLayout forWidth(qreal width);
};

// The page outline of a file glyph: a rectangle whose top-right corner is cut by one diagonal.
namespace FoldedCornerShape {

// The outline in `rect`: its top-left corner, 0.66 of the width along the top, down the right
// edge to 0.26 of the height, the bottom-right and bottom-left corners.
QPolygonF outline(const QRectF& rect);
// The outline clipped to a rounded rectangle of `radius`, as the glyph fills it.
QPainterPath page(const QRectF& rect, qreal radius);

} // namespace FoldedCornerShape

// The glyph a thumbnail shows while it has no picture: as wide as 0.3 × the thumbnail's width,
// at most 40.
qreal thumbnailPlaceholderWidth(qreal thumbnailWidth);

} // namespace Sorvanta
