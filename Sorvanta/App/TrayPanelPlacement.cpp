#include "Sorvanta/App/TrayPanelPlacement.h"

#include <algorithm>

namespace Sorvanta::App {

QPoint trayPanelPosition(const QRect& anchor, const QRect& screen, const QRect& available, const QSize& panel)
{
    const bool anchorAtTop = anchor.center().y() < screen.center().y();
    const int y = anchorAtTop ? anchor.bottom() + 1 : anchor.top() - panel.height();
    // Clamped left and top last, so that a panel larger than the area shows its top-left part.
    const int x = std::max(available.left(), std::min(anchor.left(), available.right() + 1 - panel.width()));
    return {x, std::max(available.top(), std::min(y, available.bottom() + 1 - panel.height()))};
}

} // namespace Sorvanta::App
