import QtQuick
import QtQuick.Window
import Sorvanta.Design
import Sorvanta.App

// The tray panel as a small frameless window near the tray icon; it closes when it loses focus.
Window {
    id: window

    title: "Sorvanta panel"
    flags: Qt.Tool | Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint
    width: 300
    height: panel.implicitHeight
    color: SV.window

    // Places the window's corner by the point (the icon, else the pointer), inside the screen.
    function openAt(x, y) {
        const area = Qt.application.screens.length > 0 ? Qt.application.screens[0] : null
        const right = area ? area.virtualX + area.width : x + width
        const bottom = area ? area.virtualY + area.height : y + height
        window.x = Math.max(0, Math.min(x, right - width))
        window.y = y + height > bottom ? Math.max(0, y - height) : y
        show()
        raise()
        requestActivate()
    }

    onActiveChanged: if (!active && visible) close()

    MenuBarPanel {
        id: panel
        anchors.fill: parent
        onDone: window.close()
    }
}
