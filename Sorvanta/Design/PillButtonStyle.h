#pragma once

#include <QColor>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <optional>

namespace Sorvanta {

// The one button look: a filled capsule with a bold rounded label, in six colour kinds, at the
// height each caller gives. PillButton draws it; the rules (colours by kind, the opacity of a
// pressed or disabled pill, the label's padding) are here. Kinds are named by their case names.
class PillButtonStyle : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QStringList kinds READ kinds CONSTANT)
    Q_PROPERTY(qreal horizontalPadding READ horizontalPadding CONSTANT)
    Q_PROPERTY(qreal fontSize READ fontSize CONSTANT)

public:
    enum class Kind { soft, card, dark, accent, danger, green };

    using QObject::QObject;

    static const std::array<Kind, 6>& allKinds();
    static QString name(Kind kind);
    static std::optional<Kind> kindNamed(const QString& name);
    static QColor fill(Kind kind);
    static QColor labelColor(Kind kind);

    static QStringList kinds();
    static qreal horizontalPadding() { return 15; }
    static qreal fontSize() { return 13.5; }

    // By kind name; an unknown name draws as `soft`, with a warning.
    Q_INVOKABLE static QColor fill(const QString& kind);
    Q_INVOKABLE static QColor labelColor(const QString& kind);
    // The whole pill's opacity: 0.75 while pressed, times 0.4 when disabled (a disabled pill is
    // never pressed).
    Q_INVOKABLE static qreal opacity(bool pressed, bool enabled);
};

} // namespace Sorvanta
