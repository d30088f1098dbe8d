/*
 * Draws the tray icon, fills its context menu from the shell's menu-bar model and turns clicks
 * into requests on the shell's commands. The model's change signal redraws icon and tooltip, a
 * reset of the pile list rebuilds the menu, and the setting or a timer rechecks visibility. The
 * constructor connects these handlers and then runs each once, so the icon starts out filled in.
 */
#include "Sorvanta/App/TrayIcon.h"

#include "Sorvanta/App/Shell.h"
#include "Sorvanta/App/ShellColors.h"
#include "Sorvanta/Design/Symbols.h"
#include "Sorvanta/Design/Typography.h"

#include <QCursor>
#include <QMenu>
#include <QPainter>
#include <QSystemTrayIcon>
#include <QTimer>

namespace Sorvanta::App {

namespace {

// The drive symbol the panel names (with its badge when space is low), drawn from the symbol
// font in ink, at the sizes trays ask for.
QIcon driveIcon(const QString& symbol)
{
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setFont(Typography::symbol(size));
        p.setPen(ShellColors::ink);
        p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, Symbols::glyph(symbol));
        // Painting ends before the pixmap is handed to the icon: a pixmap must not be copied while
        // a painter is active on it.
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

TrayIcon::TrayIcon(Shell& shell, QObject* parent)
    : QObject(parent), m_shell(shell), m_menu(std::make_unique<QMenu>()), m_icon(new QSystemTrayIcon(this))
{
    // The tray icon does not take ownership of its context menu; m_menu does.
    m_icon->setContextMenu(m_menu.get());
    connect(m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason != QSystemTrayIcon::Trigger && reason != QSystemTrayIcon::DoubleClick)
            return;
        const QRect geometry = m_icon->geometry();
        // An icon at (100, 0) measuring 24 by 24 gives (100, 23), since QRect's bottom is its last
        // row of pixels.
        const QPoint at = geometry.isValid() ? geometry.bottomLeft() : QCursor::pos();
        emit m_shell.commands.panelRequested(at.x(), at.y());
    });
    connect(&shell.menuBar, &MenuBarModel::changed, this, &TrayIcon::refresh);
    connect(shell.menuBar.topPiles(), &QAbstractItemModel::modelReset, this, &TrayIcon::rebuildMenu);
    connect(&shell.settings, &AppSettings::showInMenuBarChanged, this, &TrayIcon::updateVisibility);
    refresh();
    rebuildMenu();
    updateVisibility();
    // A tray host may start after the app (a panel restarting): look again now and then.
    auto* retry = new QTimer(this);
    retry->setInterval(5000);
    connect(retry, &QTimer::timeout, this, &TrayIcon::updateVisibility);
    retry->start();
}

// Defined here, where QMenu is complete, because the header only forward-declares it and
// unique_ptr needs the full type to delete it.
TrayIcon::~TrayIcon() = default;

void TrayIcon::refresh()
{
    m_icon->setIcon(driveIcon(m_shell.menuBar.driveSymbol()));
    m_icon->setToolTip(m_shell.menuBar.labelText());
}

void TrayIcon::rebuildMenu()
{
    m_menu->clear();
    ShellCommands* commands = &m_shell.commands;
    MenuBarModel* menuBar = &m_shell.menuBar;
    m_menu->addAction(QStringLiteral("Open Sorvanta"), commands, &ShellCommands::requestMainWindow);
    const TopPileListModel* piles = menuBar->topPiles();
    if (piles->rowCount() > 0) {
        m_menu->addSeparator();
        for (int row = 0; row < piles->rowCount(); ++row) {
            const QModelIndex index = piles->index(row);
            const QString title = index.data(TopPileListModel::TitleRole).toString() + QStringLiteral("  ")
                + index.data(TopPileListModel::SizeRole).toString();
            // The action keeps a row number, not the pile itself, so it holds only until the list
            // is reset; the modelReset connection then rebuilds the menu with the new rows.
            m_menu->addAction(title, menuBar, [menuBar, row] { menuBar->openPile(row); });
        }
    }
    m_menu->addAction(QStringLiteral("Review in Sweep"), menuBar, &MenuBarModel::reviewInSweep);
    m_menu->addSeparator();
    m_menu->addAction(QStringLiteral("Scan again"), menuBar, &MenuBarModel::scanAgain);
    m_menu->addAction(QStringLiteral("Settings…"), commands, &ShellCommands::requestSettings);
    m_menu->addAction(QStringLiteral("Quit Sorvanta"), commands, &ShellCommands::quit);
}

void TrayIcon::updateVisibility()
{
    const bool available = QSystemTrayIcon::isSystemTrayAvailable();
    const bool shown = available && m_shell.settings.showInMenuBar();
    m_icon->setVisible(shown);
    // Both values are reported because a hidden icon has two causes: a running host with the
    // setting off gives (true, false), no host gives (false, false).
    m_shell.commands.setTrayState(available, shown);
}

} // namespace Sorvanta::App
