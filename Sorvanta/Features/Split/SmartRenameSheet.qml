import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Sorvanta.Design
import Sorvanta.Features.Split

// The smart rename sheet as the frame presents it: a modal popup over the window, built afresh
// for each offered list. It signals `closed()` however it ends.
Item {
    id: sheet

    signal closed()
    property Item view: null

    Popup {
        id: popup
        parent: T.Overlay.overlay
        anchors.centerIn: parent
        modal: true
        padding: 0
        // Escape goes through the view's own shortcut.
        closePolicy: Popup.NoAutoClose
        Component.onCompleted: open()
        onClosed: sheet.closed()
        contentItem: SmartRenameView {
            Component.onCompleted: sheet.view = this
            onClosed: popup.close()
        }
        background: Rectangle { radius: 14; color: SV.card }
    }
}
