#pragma once

#include <QColor>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace Sorvanta {

// Where FrostedFolder's fanned cards go: the first three colours of its list, each in the place
// and at the tilt of its position (first, second, third); further colours are not drawn.
class FrostedFolderLayout : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    struct Card {
        QColor color;
        qreal x, y, rotation; // offset from the illustration's top-left; degrees, clockwise
    };

    using QObject::QObject;

    static QList<Card> cardsFor(const QList<QColor>& colors);
    // The same for QML: a list of {color, x, y, rotation} maps.
    Q_INVOKABLE static QVariantList cards(const QVariantList& colors);
    // A colour of the illustration as drawn: unchanged, or with its saturation taken to 0 (its
    // luminance as grey, opacity kept) when the illustration is dimmed. Each fill goes through
    // this instead of a desaturating effect, which not every renderer draws.
    Q_INVOKABLE static QColor tone(const QColor& color, bool dimmed);
};

} // namespace Sorvanta
