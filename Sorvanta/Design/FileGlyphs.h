#pragma once

#include "Sorvanta/Design/FileGlyph.h"
#include "Sorvanta/Design/FileKind.h"

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace Sorvanta {

// What FileIcon and Thumbnail ask of C++: the kind of an extension, the measures of a glyph,
// the placeholder's width and the image source of a file's thumbnail.
class FileGlyphs : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE static Sorvanta::FileKind kind(const QString& ext) { return FileKind::of(ext); }
    Q_INVOKABLE static Sorvanta::FileIconLayout iconLayout(qreal width) { return FileIconLayout::forWidth(width); }
    Q_INVOKABLE static qreal placeholderWidth(qreal thumbnailWidth) { return thumbnailPlaceholderWidth(thumbnailWidth); }
    // The extension of a file URL's name, without the dot ("" for none).
    Q_INVOKABLE static QString extensionOf(const QUrl& file);
    // The image source that shows the file's thumbnail; empty for anything but a local file.
    Q_INVOKABLE static QUrl thumbnailSource(const QUrl& file);
};

} // namespace Sorvanta
