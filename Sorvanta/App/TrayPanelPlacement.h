#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace Sorvanta::App {

// Where the tray panel opens: on the screen of its anchor (the tray icon, or the pointer where the
// desktop does not tell the icon's place), below an anchor in the screen's upper half and above one
// in its lower half so that it never covers the icon, its left edge at the anchor's, and wholly
// inside the screen's available area (what panels and docks leave free). Returns the panel's
// top-left corner in desktop pixels.
QPoint trayPanelPosition(const QRect& anchor, const QRect& screen, const QRect& available, const QSize& panel);

} // namespace Sorvanta::App
