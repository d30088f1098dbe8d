#pragma once

#include "Sorvanta/App/TrayGlyph.h"

#include <QObject>
#include <QString>

#include <memory>

class QMenu;
class QSystemTrayIcon;

namespace Sorvanta::App {

struct Shell;

// The tray icon standing in for the menu-bar item: the drive symbol (with a badge when space is
// low) and the free space as its tooltip. Activating it asks for the panel near the icon, or near
// the pointer when the desktop gives no position; its context menu offers the panel's actions
// for desktops that only open menus. Shown while the setting is on and a tray host runs.
class TrayIcon : public QObject {
    Q_OBJECT
public:
    explicit TrayIcon(Shell& shell, QObject* parent = nullptr);
    ~TrayIcon() override;

private:
    void refresh();
    void refreshGlyph();
    void rebuildMenu();
    void updateVisibility();

    Shell& m_shell;
    std::unique_ptr<QMenu> m_menu;
    QSystemTrayIcon* m_icon;
    // What the icon shows now, so that it is drawn again only when either changes.
    QString m_symbol;
    TrayGlyph::Inks m_inks;
};

} // namespace Sorvanta::App
