#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace Sorvanta {

// What a file's glyph shows for its extension: the badge text and the page colour. One table
// gives both for every extension the glyphs know; any other extension gets grey and its first
// three characters.
class FileKind {
    Q_GADGET
    QML_VALUE_TYPE(fileKind)
    Q_PROPERTY(QString label MEMBER label CONSTANT)
    Q_PROPERTY(QColor color MEMBER color CONSTANT)

public:
    QString label;
    QColor color; // sRGB, opaque

    // The kind of an extension given without its dot, in any letter case.
    static FileKind of(const QString& ext);

    bool operator==(const FileKind&) const = default;
};

} // namespace Sorvanta
