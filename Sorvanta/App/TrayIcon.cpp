#include "Sorvanta/App/TrayIcon.h"

#include "Sorvanta/App/Shell.h"
#include "Sorvanta/App/TrayGlyph.h"
#include "Sorvanta/Design/Symbols.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QPixmap>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTimer>

namespace Sorvanta::App {

namespace {

// The drive symbol the panel names (with its badge when space is low), drawn from the symbol
// font for the panel, at the sizes trays ask for.
QIcon driveIcon(const QString& symbol, const TrayGlyph::Inks& inks)
{
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64})
        icon.addPixmap(QPixmap::fromImage(TrayGlyph::draw(Symbols::glyph(symbol), size, inks)));
    return icon;
}

// The panel's colour behind the icon, where the desktop tells the icon's place and lets the
// screen be read (an X11 tray); nothing elsewhere.
std::optional<QColor> panelBehind(const QSystemTrayIcon& icon)
{
    const QRect place = icon.geometry();
    QScreen* screen = place.isValid() ? QGuiApplication::screenAt(place.center()) : nullptr;
    if (!screen)
        return std::nullopt;
    const QPoint at = place.topLeft() - screen->geometry().topLeft();
    return TrayGlyph::panelColour(screen->grabWindow(0, at.x(), at.y(), place.width(), place.height()).toImage());
}

} // namespace

TrayIcon::TrayIcon(Shell& shell, QObject* parent)
    : QObject(parent), m_shell(shell), m_menu(std::make_unique<QMenu>()), m_icon(new QSystemTrayIcon(this))
{
    m_icon->setContextMenu(m_menu.get());
    connect(m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason != QSystemTrayIcon::Trigger && reason != QSystemTrayIcon::DoubleClick)
            return;
        const QRect geometry = m_icon->geometry();
        emit m_shell.commands.panelRequested(geometry.isValid() ? geometry : QRect(QCursor::pos(), QSize(1, 1)));
    });
    connect(&shell.menuBar, &MenuBarModel::changed, this, &TrayIcon::refresh);
    connect(shell.menuBar.topPiles(), &QAbstractItemModel::modelReset, this, &TrayIcon::rebuildMenu);
    connect(&shell.settings, &AppSettings::showInMenuBarChanged, this, &TrayIcon::updateVisibility);
    refresh();
    rebuildMenu();
    updateVisibility();
    // A tray host may start after the app (a panel restarting), and a panel may change colour
    // (another theme, or a new host): look again now and then.
    auto* retry = new QTimer(this);
    retry->setInterval(5000);
    connect(retry, &QTimer::timeout, this, [this] {
        updateVisibility();
        refreshGlyph();
    });
    retry->start();
}

// Defined here, where QMenu is complete, because the header only forward-declares it and
// unique_ptr needs the full type to delete it.
TrayIcon::~TrayIcon() = default;

void TrayIcon::refresh()
{
    m_symbol.clear();
    refreshGlyph();
    m_icon->setToolTip(m_shell.menuBar.labelText());
}

void TrayIcon::refreshGlyph()
{
    const QString symbol = m_shell.menuBar.driveSymbol();
    const TrayGlyph::Inks inks = TrayGlyph::inksFor(m_icon->isVisible() ? panelBehind(*m_icon) : std::nullopt);
    if (symbol == m_symbol && inks == m_inks)
        return;
    m_symbol = symbol;
    m_inks = inks;
    m_icon->setIcon(driveIcon(symbol, inks));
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
