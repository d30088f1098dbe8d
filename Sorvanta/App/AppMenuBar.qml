import QtQuick
import QtQuick.Controls.Basic
import Sorvanta.Design
import Sorvanta.App

// The menu commands at the top of the main window. Their shortcuts work wherever the focus is in
// the window, also while the menus are closed.
MenuBar {
    id: bar

    signal aboutRequested()

    readonly property Item focusItem: Window.window ? Window.window.activeFocusItem : null

    Menu {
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
        title: "Edit"
        Action { text: "Undo"; shortcut: "Ctrl+Z"; onTriggered: Commands.undo(bar.focusItem) }
        Action { text: "Redo"; shortcut: "Ctrl+Shift+Z"; onTriggered: Commands.redo(bar.focusItem) }
    }
    Menu {
        title: "View"
        Action { text: "Home"; shortcut: "Ctrl+1"; onTriggered: Commands.show("home") }
        Action { text: "Ask"; shortcut: "Ctrl+F"; onTriggered: Commands.show("search") }
        Action { text: "Recent"; shortcut: "Ctrl+2"; onTriggered: Commands.show("recent") }
        Action { text: "Split View"; shortcut: "Ctrl+\\"; onTriggered: Commands.show("split") }
    }
    Menu {
        title: "Clean Up"
        Action { text: "Sweep"; shortcut: "Ctrl+3"; onTriggered: Commands.show("sweep") }
        Action { text: "Duplicates"; shortcut: "Ctrl+4"; onTriggered: Commands.show("duplicates") }
        Action { text: "Activity"; shortcut: "Ctrl+5"; onTriggered: Commands.show("activity") }
        MenuSeparator {}
        Action { text: "Scan Again"; shortcut: "Ctrl+R"; onTriggered: Commands.scanAgain() }
    }
}
