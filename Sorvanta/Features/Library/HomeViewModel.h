#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace Sorvanta::Library {

// The home page's greeting by the clock's hour, read each time it is asked for.
class HomeViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString greeting READ greeting CONSTANT)

public:
    using QObject::QObject;

    QString greeting() const;
};

} // namespace Sorvanta::Library
