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

    // Opens by the anchor (the icon, else the pointer), on its screen, clear of the icon.
    function openBy(anchor) {
        const at = Commands.trayPanelPosition(anchor, Qt.size(width, height))
        window.x = at.x
        window.y = at.y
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
