#pragma once

#include <QChar>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace Sorvanta {

// The one table from the system symbol names that the layouts use to glyphs of the bundled
// Material icon font. A name that is not in the table draws nothing and is reported, so that a
// missing entry shows up in the tests instead of as a blank square.
class Symbols : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QStringList names READ names CONSTANT)

public:
    using QObject::QObject;

    // Every name of the table, sorted.
    static QStringList names();
    // The glyph of a name; none for a name that is not in the table.
    static std::optional<QChar> lookup(const QString& name);
    // The glyph as text for QML; an empty text, and a warning, for an unknown name.
    Q_INVOKABLE static QString glyph(const QString& name);
    Q_INVOKABLE static bool has(const QString& name) { return lookup(name).has_value(); }
};

} // namespace Sorvanta
