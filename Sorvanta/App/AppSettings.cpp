/*
 * Caches two Boolean flags over a QSettings file and signals when either changes. A setter goes
 * through write(), which stores and syncs the value, then updates the cached copy and emits. A
 * change on disk reaches reload() through the watcher, which compares the file with the cache.
 * Both paths call watch(), because the watch on the file can be lost.
 */
#include "Sorvanta/App/AppSettings.h"

#include "Sorvanta/Core/Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>

namespace Sorvanta::App {

namespace {
const QString onboardedKey = QStringLiteral("onboarded");
const QString showInMenuBarKey = QStringLiteral("showInMenuBar");
} // namespace

AppSettings::AppSettings(QObject* parent)
    : QObject(parent),
      m_settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Sorvanta"), QStringLiteral("Sorvanta")),
      m_watcher(new QFileSystemWatcher(this))
{
    m_onboarded = readBool(m_settings.value(onboardedKey), false);
    m_showInMenuBar = readBool(m_settings.value(showInMenuBarKey), true);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] { reload(); });
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, [this] { reload(); });
    watch();
}

AppSettings::~AppSettings() = default;

// Accepts a real bool or exactly "true" or "false". The match is case-sensitive, so "True", "1" or
// a missing key (an invalid QVariant) gives the fallback.
bool AppSettings::readBool(const QVariant& value, bool fallback)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    // The native format stores every value as text.
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString();
        if (text == QLatin1String("true"))
            return true;
        if (text == QLatin1String("false"))
            return false;
    }
    return fallback;
}

void AppSettings::setOnboarded(bool value)
{
    // Written even when the cached value is equal, so that an absent key is stored explicitly; the
    // comparison below only spares the signal.
    write(onboardedKey, value);
    if (m_onboarded == value)
        return;
    m_onboarded = value;
    emit onboardedChanged();
}

void AppSettings::setShowInMenuBar(bool value)
{
    write(showInMenuBarKey, value);
    if (m_showInMenuBar == value)
        return;
    m_showInMenuBar = value;
    emit showInMenuBarChanged();
}

void AppSettings::resetTrashConfirmations()
{
    Settings::resetSkipConfirmations();
    m_settings.sync();
}

void AppSettings::write(const QString& key, bool value)
{
    m_settings.setValue(key, value);
    m_settings.sync();
    watch();
}

void AppSettings::reload()
{
    m_settings.sync();
    const bool onboarded = readBool(m_settings.value(onboardedKey), false);
    const bool show = readBool(m_settings.value(showInMenuBarKey), true);
    if (onboarded != m_onboarded) {
        m_onboarded = onboarded;
        emit onboardedChanged();
    }
    if (show != m_showInMenuBar) {
        m_showInMenuBar = show;
        emit showInMenuBarChanged();
    }
    watch();
}

void AppSettings::watch()
{
    const QFileInfo file(m_settings.fileName());
    // The folder must exist, since addPath() fails on a missing path. Until the file exists, the
    // folder's watch reports its creation. QFileSystemWatcher drops a file that is removed or
    // replaced, so the file is added again when it is no longer listed.
    QDir().mkpath(file.absolutePath());
    if (!m_watcher->directories().contains(file.absolutePath()))
        m_watcher->addPath(file.absolutePath());
    if (file.exists() && !m_watcher->files().contains(file.absoluteFilePath()))
        m_watcher->addPath(file.absoluteFilePath());
}

} // namespace Sorvanta::App
