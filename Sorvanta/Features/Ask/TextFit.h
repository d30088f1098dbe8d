#pragma once

#include <QFont>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace Sorvanta {

// Fitting a text into a few wrapped lines by cutting out its middle, so that both its start and
// its end (a file name's extension) stay visible; Qt's own eliding cuts the middle only on one line.
class TextFit : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // `text` when it wraps into at most `lines` lines of `width` in `font`; otherwise the longest
    // start and end of it, joined by "…", that do. Breaks fall between words where a line has a
    // space, else anywhere.
    Q_INVOKABLE static QString middle(const QString& text, const QFont& font, qreal width, int lines);
};

} // namespace Sorvanta
