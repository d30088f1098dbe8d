#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace Sorvanta {
class AppStore;
}

namespace Sorvanta::App {

class AppSettings;

// What the menu commands, the main window's start and the end of onboarding do, and the
// requests the windows answer (show the main window, the settings window, the tray panel).
class ShellCommands : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool trayShown READ trayShown NOTIFY trayShownChanged)
    Q_PROPERTY(bool trayAvailable READ trayAvailable NOTIFY trayShownChanged)

public:
    ShellCommands(AppStore& store, AppSettings& settings, QObject* parent = nullptr);

    // Navigation commands: sets the store's section to the case of that name ("home", "search",
    // "recent", "split", "sweep", "duplicates", "activity"; also "screenshots" and "apps").
    Q_INVOKABLE void show(const QString& caseName);
    // Starts a scan that is not quiet, superseding a running one.
    Q_INVOKABLE void scanAgain();
    // A text input with the focus undoes its own typing; otherwise the newest logged operation
    // is undone. Redo only ever reaches the text input.
    Q_INVOKABLE void undo(QObject* focusItem);
    Q_INVOKABLE void redo(QObject* focusItem);
    static bool isTextInput(const QObject* item);

    // The main window frame's start: the first scan, when nothing has scanned yet.
    Q_INVOKABLE void startupTask();
    // "Continue": the scan starts before the flag that removes the onboarding screen is written,
    // and that write waits for the click's handler to return, so the frame that replaces the
    // screen finds the store scanning and no handler runs on a destroyed item.
    Q_INVOKABLE void finishOnboarding();

    // Closing the main window keeps the app running while the tray icon can bring it back.
    Q_INVOKABLE void mainWindowClosed();
    Q_INVOKABLE void quit();

    // A shortcut written portably ("Ctrl+,") in the platform's own key text.
    Q_INVOKABLE static QString keyText(const QString& portable);

    Q_INVOKABLE void requestMainWindow() { emit mainWindowRequested(); }
    Q_INVOKABLE void requestSettings() { emit settingsRequested(); }

    // The tray panel's top-left corner for its anchor (see trayPanelPosition), on the anchor's
    // screen.
    Q_INVOKABLE static QPoint trayPanelPosition(const QRect& anchor, const QSize& panel);

    bool trayShown() const { return m_trayShown; }
    bool trayAvailable() const { return m_trayAvailable; }
    void setTrayState(bool available, bool shown);

signals:
    void mainWindowRequested();
    void settingsRequested();
    // The tray icon was activated; the panel opens by the anchor: the icon's place on the
    // desktop, or the pointer's as a 1 × 1 rectangle.
    void panelRequested(const QRect& anchor);
    void trayShownChanged();

private:
    AppStore& m_store;
    AppSettings& m_settings;
    bool m_trayShown = false;
    bool m_trayAvailable = false;
};

} // namespace Sorvanta::App
