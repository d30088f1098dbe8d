#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace Sorvanta {

// The fixed colour palette every window shares, reachable from QML as the singleton `SV` and from
// C++ view models through the static functions. Colours that belong to one kind of thing (piles,
// shelves, file kinds) live with that thing, not here.
class SV : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QColor window READ window CONSTANT)
    Q_PROPERTY(QColor ink READ ink CONSTANT)
    Q_PROPERTY(QColor sub READ sub CONSTANT)
    Q_PROPERTY(QColor card READ card CONSTANT)
    Q_PROPERTY(QColor soft READ soft CONSTANT)
    Q_PROPERTY(QColor side READ side CONSTANT)
    Q_PROPERTY(QColor sel READ sel CONSTANT)
    Q_PROPERTY(QColor line READ line CONSTANT)
    Q_PROPERTY(QColor fback READ fback CONSTANT)
    Q_PROPERTY(QColor accent READ accent CONSTANT)
    Q_PROPERTY(QColor accentSoft READ accentSoft CONSTANT)
    Q_PROPERTY(QColor rowSel READ rowSel CONSTANT)
    Q_PROPERTY(QColor green READ green CONSTANT)
    Q_PROPERTY(QColor greenButton READ greenButton CONSTANT)
    Q_PROPERTY(QColor greenSoft READ greenSoft CONSTANT)
    Q_PROPERTY(QColor red READ red CONSTANT)
    Q_PROPERTY(QColor shadow READ shadow CONSTANT)

public:
    using QObject::QObject;

    static QColor window() { return rgb(251, 251, 252); }
    static QColor ink() { return rgb(28, 28, 30); }
    static QColor sub() { return rgb(110, 110, 115); }
    static QColor card() { return QColor(Qt::white); }
    static QColor soft() { return rgb(242, 242, 244); }
    static QColor side() { return rgb(242, 242, 244); }
    static QColor sel() { return rgb(227, 227, 232); }
    static QColor line() { return rgb(232, 232, 236); }
    static QColor fback() { return rgb(230, 231, 235); }
    static QColor accent() { return rgb(47, 107, 255); }
    static QColor accentSoft() { return rgb(238, 243, 255); }
    static QColor rowSel() { return rgb(242, 246, 255); }
    static QColor green() { return rgb(31, 138, 76); }
    static QColor greenButton() { return rgb(31, 157, 85); }
    static QColor greenSoft() { return rgb(234, 247, 239); }
    static QColor red() { return rgb(255, 59, 48); }
    static QColor shadow() { return rgb(30, 50, 80, 0.4); }

    // An sRGB colour from 0–255 components, as the layouts give them.
    static QColor rgb(int red, int green, int blue, double opacity = 1.0)
    {
        QColor color(red, green, blue);
        color.setAlphaF(float(opacity));
        return color;
    }
    // The same for QML, where a layout names a colour that is not in the palette.
    Q_INVOKABLE QColor srgb(int red, int green, int blue, double opacity = 1.0) const
    {
        return rgb(red, green, blue, opacity);
    }
};

} // namespace Sorvanta
