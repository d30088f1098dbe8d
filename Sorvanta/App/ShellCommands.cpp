/*
 * Carries out menu, shortcut and window requests by calling the shared store and settings; the
 * only state kept here is the pair of tray flags. Scans, navigation and undo go straight to the
 * store, while finishing onboarding also queues a settings write. The tray flags arrive through
 * setTrayState and decide whether closing the main window ends the app.
 */
#include "Sorvanta/App/ShellCommands.h"

#include "Sorvanta/App/AppSettings.h"
#include "Sorvanta/App/TrayPanelPlacement.h"
#include "Sorvanta/Core/AppStore.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMetaObject>
#include <QPointer>
#include <QScreen>

namespace Sorvanta::App {

ShellCommands::ShellCommands(AppStore& store, AppSettings& settings, QObject* parent)
    : QObject(parent), m_store(store), m_settings(settings)
{
}

void ShellCommands::show(const QString& caseName)
{
    const auto kind = AppSection::caseNamed(caseName);
    if (!kind)
        return;
    switch (*kind) {
    case AppSection::home:
    case AppSection::search:
    case AppSection::recent:
    case AppSection::screenshots:
    case AppSection::apps:
    case AppSection::split:
    case AppSection::sweep:
    case AppSection::duplicates:
    case AppSection::activity:
        m_store.setSection(AppSection(*kind));
        break;
    default:
        break; // shelves and folders carry a payload and are reached through their rows
    }
}

QString ShellCommands::keyText(const QString& portable)
{
    return QKeySequence(portable, QKeySequence::PortableText).toString(QKeySequence::NativeText);
}

void ShellCommands::scanAgain()
{
    m_store.scan(false);
}

bool ShellCommands::isTextInput(const QObject* item)
{
    // Matched by class name up the inheritance chain, so types derived from these two count as
    // well; a null item is no text input.
    return item && (item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit"));
}

void ShellCommands::undo(QObject* focusItem)
{
    if (isTextInput(focusItem)) {
        QMetaObject::invokeMethod(focusItem, "undo");
        return;
    }
    m_store.undoLast();
}

void ShellCommands::redo(QObject* focusItem)
{
    if (isTextInput(focusItem))
        QMetaObject::invokeMethod(focusItem, "redo");
}

void ShellCommands::startupTask()
{
    // Only an idle store is scanned, so a scan already under way is not restarted.
    if (m_store.phase() == AppStore::idle)
        m_store.scan(false);
}

void ShellCommands::finishOnboarding()
{
    m_store.scan(false);
    // The queued call runs from a later event loop pass: it is dropped if this object is gone by
    // then, and the guarded pointer covers the settings object.
    QPointer<AppSettings> settings(&m_settings);
    QMetaObject::invokeMethod(
        this, [settings] {
            if (settings)
                settings->setOnboarded(true);
        },
        Qt::QueuedConnection);
}

void ShellCommands::mainWindowClosed()
{
    if (!m_trayShown)
        quit();
}

void ShellCommands::quit()
{
    QCoreApplication::quit();
}

void ShellCommands::setTrayState(bool available, bool shown)
{
    // The tray icon reports its state on a repeating timer, so unchanged flags must not signal.
    if (available == m_trayAvailable && shown == m_trayShown)
        return;
    m_trayAvailable = available;
    m_trayShown = shown;
    emit trayShownChanged();
}

QPoint ShellCommands::trayPanelPosition(const QRect& anchor, const QSize& panel)
{
    QScreen* screen = QGuiApplication::screenAt(anchor.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return anchor.topLeft();
    // The App qualifier picks the free function; the bare name would find this two-argument
    // member.
    return App::trayPanelPosition(anchor, screen->geometry(), screen->availableGeometry(), panel);
}

} // namespace Sorvanta::App
