#pragma once

#include <QFont>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace Sorvanta {

// The fonts of every text. The layouts name the system font at a size and weight, in its rounded
// or its default design; here both designs are Inter, bundled with the app, and the choice of a
// family per design is made in this one place. Sizes are logical pixels, as the layouts give
// them, whatever the screen's DPI. "Digits of fixed width" use a copy of Inter baked at build
// time whose digits are its tabular figures (Qt 6.4 cannot switch font features on).
class Typography : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString defaultFamily READ defaultFamily CONSTANT)
    Q_PROPERTY(QString roundedFamily READ roundedFamily CONSTANT)
    Q_PROPERTY(QString tabularFamily READ tabularFamily CONSTANT)
    Q_PROPERTY(QString symbolFamily READ symbolFamily CONSTANT)

public:
    explicit Typography(QObject* parent = nullptr);

    static QString defaultFamily();
    static QString roundedFamily();
    static QString tabularFamily();
    static QString symbolFamily();

    // The default design at `size` logical pixels and a QFont weight (QML: Font.Bold and so on).
    Q_INVOKABLE static QFont font(qreal size, int weight = QFont::Normal);
    // The rounded design, the look of most screen texts.
    Q_INVOKABLE static QFont rounded(qreal size, int weight = QFont::Normal);
    // Digits of fixed width, in the rounded design unless `rounded` is false.
    Q_INVOKABLE static QFont tabular(qreal size, int weight = QFont::Normal, bool rounded = true);
    // The icon font that SymbolIcon draws with.
    Q_INVOKABLE static QFont symbol(qreal size);

    // Loads the bundled fonts once and makes the default design the application's font. Safe to
    // call again; needs a QGuiApplication. False when a bundled font could not be loaded.
    static bool install();

private:
    static QFont make(const QString& family, qreal size, int weight);
};

} // namespace Sorvanta
