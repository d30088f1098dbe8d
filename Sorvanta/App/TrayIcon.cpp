#include "Sorvanta/App/TrayIcon.h"

#include "Sorvanta/App/Shell.h"
#include "Sorvanta/App/ShellColors.h"

#include <QCursor>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QSystemTrayIcon>
#include <QTimer>

namespace Sorvanta::App {

namespace {

// A drive: a rounded slab with a light, in ink; low space adds a filled body and an orange badge.
QIcon driveIcon(bool low)
{
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal s = size / 24.0;
        const QRectF body(2 * s, 7 * s, 20 * s, 10 * s);
        QPen pen(ShellColors::ink, 1.6 * s);
        p.setPen(pen);
        p.setBrush(low ? QBrush(ShellColors::ink) : QBrush(Qt::white));
        p.drawRoundedRect(body, 2.5 * s, 2.5 * s);
        p.setPen(Qt::NoPen);
        p.setBrush(low ? QBrush(Qt::white) : QBrush(ShellColors::ink));
        p.drawEllipse(QPointF(17.5 * s, 12 * s), 1.3 * s, 1.3 * s);
        if (low) {
            p.setBrush(ShellColors::warningOrange);
            p.drawEllipse(QRectF(13 * s, 0, 11 * s, 11 * s));
            p.setBrush(Qt::white);
            p.drawRect(QRectF(17.8 * s, 2 * s, 1.4 * s, 4.6 * s));
            p.drawRect(QRectF(17.8 * s, 7.6 * s, 1.4 * s, 1.4 * s));
        }
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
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

TrayIcon::~TrayIcon() = default;

void TrayIcon::refresh()
{
    const bool low = m_shell.menuBar.lowSpace();
    m_icon->setIcon(driveIcon(low));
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
    m_shell.commands.setTrayState(available, shown);
}

} // namespace Sorvanta::App
