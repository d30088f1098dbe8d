#include "Sorvanta/Design/Updater.h"

#include <QJSEngine>

namespace Sorvanta {

Updater& Updater::shared()
{
    static Updater* instance = new Updater; // lives as long as the process; QML never owns it
    return *instance;
}

Updater* Updater::create(QQmlEngine*, QJSEngine*)
{
    Updater* updater = &shared();
    QJSEngine::setObjectOwnership(updater, QJSEngine::CppOwnership);
    return updater;
}

QString Updater::versionText()
{
#if defined(SORVANTA_VERSION) && defined(SORVANTA_BUILD_NUMBER)
    return versionText(QStringLiteral(SORVANTA_VERSION), QStringLiteral(SORVANTA_BUILD_NUMBER));
#else
    return versionText(std::nullopt, std::nullopt);
#endif
}

QString Updater::versionText(const std::optional<QString>& shortVersion, const std::optional<QString>& build)
{
    return QStringLiteral("%1 (%2)").arg(shortVersion.value_or(QStringLiteral("?")), build.value_or(QStringLiteral("?")));
}

void Updater::checkForUpdates()
{
    // No build declares an update feed, so there is no controller to ask.
}

} // namespace Sorvanta
