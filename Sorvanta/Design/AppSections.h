#pragma once

#include "Sorvanta/Core/AppSection.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace Sorvanta {

// Makes AppSection values in QML, where a section is named by its case:
//   AppStore.section = AppSections.make("sweep")
//   AppStore.section = AppSections.forShelf("pictures")
//   AppStore.section = AppSections.forFolder("Desktop")
// and `AppStore.section.kind`, `.shelf` and `.folder` read one back.
class AppSections : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The section of a case without payload; a shelf section takes "pictures" and a folder
    // section an empty name. An unknown case name gives `home`, with a warning.
    Q_INVOKABLE static Sorvanta::AppSection make(const QString& caseName);
    // The shelf section by the shelf's raw value; `home`, with a warning, for an unknown shelf.
    Q_INVOKABLE static Sorvanta::AppSection forShelf(const QString& rawShelfKind);
    Q_INVOKABLE static Sorvanta::AppSection forFolder(const QString& name);
    // True when both name the same page with the same payload.
    Q_INVOKABLE static bool same(const Sorvanta::AppSection& a, const Sorvanta::AppSection& b) { return a == b; }
};

} // namespace Sorvanta
