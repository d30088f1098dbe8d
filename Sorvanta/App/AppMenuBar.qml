import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Sorvanta.Design
import Sorvanta.App

// The menu commands at the top of the main window. Their shortcuts work wherever the focus is in
// the window, also while the menus are closed.
MenuBar {
    id: bar

    signal aboutRequested()

    // What the Edit commands act on: the item that had the focus before a menu opened. An open
    // menu, and the bar while it is used, hold the focus themselves, so the window's focus at the
    // moment a command fires would be the menu's; a closing menu leaves it on the window's root.
    // Those are passed over.
    property Item focusItem: null
    readonly property Item windowFocus: Window.window ? Window.window.activeFocusItem : null
    onWindowFocusChanged: if (!bar.passedOver(windowFocus)) focusItem = windowFocus

    function passedOver(item) {
        if (item === null || item.parent === null)
            return true
        for (; item !== null; item = item.parent) {
            if (item === bar || item === T.Overlay.overlay)
                return true
        }
        return false
    }
    // A menu that closes gives the focus back to where it was, unless a command moved it.
    function menuClosed() {
        if (focusItem !== null && passedOver(windowFocus))
            focusItem.forceActiveFocus()
    }

    Menu {
        onClosed: bar.menuClosed()
        title: "Sorvanta"
        Action { text: "About Sorvanta"; onTriggered: bar.aboutRequested() }
        Action {
            text: "Check for Updates…"
            enabled: Updater.hasController
            onTriggered: Updater.checkForUpdates()
        }
        MenuSeparator {}
        Action { text: "Settings…"; shortcut: "Ctrl+,"; onTriggered: Commands.requestSettings() }
        MenuSeparator {}
        Action { text: "Quit Sorvanta"; shortcut: StandardKey.Quit; onTriggered: Commands.quit() }
    }
    Menu {
        onClosed: bar.menuClosed()
        title: "Edit"
        Action { text: "Undo"; shortcut: "Ctrl+Z"; onTriggered: Commands.undo(bar.focusItem) }
        Action { text: "Redo"; shortcut: "Ctrl+Shift+Z"; onTriggered: Commands.redo(bar.focusItem) }
    }
    Menu {
        onClosed: bar.menuClosed()
        title: "View"
        Action { text: "Home"; shortcut: "Ctrl+1"; onTriggered: Commands.show("home") }
        Action { text: "Ask"; shortcut: "Ctrl+F"; onTriggered: Commands.show("search") }
        Action { text: "Recent"; shortcut: "Ctrl+2"; onTriggered: Commands.show("recent") }
        Action { text: "Split View"; shortcut: "Ctrl+\\"; onTriggered: Commands.show("split") }
    }
    Menu {
        onClosed: bar.menuClosed()
        title: "Clean Up"
        Action { text: "Sweep"; shortcut: "Ctrl+3"; onTriggered: Commands.show("sweep") }
        Action { text: "Duplicates"; shortcut: "Ctrl+4"; onTriggered: Commands.show("duplicates") }
        Action { text: "Activity"; shortcut: "Ctrl+5"; onTriggered: Commands.show("activity") }
        MenuSeparator {}
        Action { text: "Scan Again"; shortcut: "Ctrl+R"; onTriggered: Commands.scanAgain() }
    }
}
