#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QJSEngine;
class QQmlEngine;

namespace Sorvanta {

// The update-check wrapper. This build declares no update feed (the system's package manager
// updates the app), so there is never a controller and the update command stays disabled; the
// version text is the project version and build number that CMake sets.
class Updater : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // Always null here; screens disable "Check for Updates…" while it is.
    Q_PROPERTY(QObject* controller READ controller CONSTANT)
    Q_PROPERTY(bool hasController READ hasController CONSTANT)
    Q_PROPERTY(QString versionText READ versionText CONSTANT)

public:
    // The one instance, made on first use.
    static Updater& shared();
    static Updater* create(QQmlEngine*, QJSEngine*);

    QObject* controller() const { return nullptr; }
    bool hasController() const { return controller() != nullptr; }
    // "0.1.0 (1)": the short version, a space and the build number in parentheses.
    static QString versionText();
    // The same from the two values, "?" for one that is absent.
    static QString versionText(const std::optional<QString>& shortVersion, const std::optional<QString>& build);

    // The user-initiated check; without a controller it does nothing.
    Q_INVOKABLE void checkForUpdates();

private:
    Updater() = default;
};

} // namespace Sorvanta
