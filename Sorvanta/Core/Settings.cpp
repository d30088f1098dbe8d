/*
 * Keeps one yes/no choice per source in the user's native settings, under keys that share one
 * prefix, so the reset can find them by that prefix alone. Each call opens its own QSettings, and
 * both writers sync before they return.
 */
#include "Sorvanta/Core/Settings.h"

#include <QSettings>

#include <memory>

namespace Sorvanta::Settings {

namespace {

const QString skipPrefix = QStringLiteral("skipConfirm.");

std::unique_ptr<QSettings> userSettings()
{
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       QStringLiteral("Sorvanta"), QStringLiteral("Sorvanta"));
}

} // namespace

QString skipConfirmKey(const QString& source)
{
    QString escaped = source;
    // The percent sign has to go first: replaced last, it would turn the "%2F" of an escaped slash
    // into "%252F". Thus "a/b%" becomes "a%2Fb%25".
    escaped.replace(QLatin1Char('%'), QLatin1String("%25"));
    escaped.replace(QLatin1Char('/'), QLatin1String("%2F"));
    escaped.replace(QLatin1Char('\\'), QLatin1String("%5C"));
    return skipPrefix + escaped;
}

bool skipsConfirmation(const QString& source)
{
    return userSettings()->value(skipConfirmKey(source), false).toBool();
}

void setSkipsConfirmation(const QString& source)
{
    const auto settings = userSettings();
    settings->setValue(skipConfirmKey(source), true);
    settings->sync();
}

void resetSkipConfirmations()
{
    const auto settings = userSettings();
    // Every key the file holds, those written inside a group too.
    for (const QString& key : settings->allKeys())
        if (key.startsWith(skipPrefix))
            settings->remove(key);
    settings->sync();
}

} // namespace Sorvanta::Settings
