#include "Sorvanta/Core/Settings.h"

#include <QSettings>
#include <QStandardPaths>

#include <memory>

namespace Sorvanta::Settings {

namespace {

const QString skipPrefix = QStringLiteral("skipConfirm.");

// The file is named at each call: QSettings fixes its own user folder once per process, so a
// change of HOME or XDG_CONFIG_HOME after the first use would otherwise go unseen.
std::unique_ptr<QSettings> userSettings()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return std::make_unique<QSettings>(folder + QStringLiteral("/Sorvanta/Sorvanta.conf"), QSettings::IniFormat);
}

} // namespace

QString skipConfirmKey(const QString& source)
{
    QString escaped = source;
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
