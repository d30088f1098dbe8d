import QtQuick
import QtQuick.Controls
import Sorvanta.Design
import Sorvanta.App

// The two sheets the store opens by setting a field: the trash confirmation and smart rename.
Item {
    id: sheets

    // The smart-rename sheet's QML file. The sheet signals `closed()` however it is dismissed.
    property string renameSheet: "qrc:/Sorvanta/Features/Split/SmartRenameSheet.qml"

    // The request the confirmation is for, by id: another id builds a fresh sheet (box unticked).
    readonly property string pendingId: AppStore.pendingTrash ? AppStore.pendingTrash.id : ""
    // Follows `pendingId` a moment later, so that "Move to Trash", which clears the request inside
    // its own click, has returned before its sheet is destroyed.
    property string shownId: ""
    // The confirmation on screen, if any.
    property Item trashView: null
    onPendingIdChanged: Qt.callLater(() => { shownId = pendingId })
    Component.onCompleted: shownId = pendingId

    Repeater {
        model: sheets.shownId !== "" ? [sheets.shownId] : []
        delegate: Item {
            required property string modelData
            Popup {
                id: trashSheet
                parent: Overlay.overlay
                anchors.centerIn: parent
                modal: true
                padding: 0
                // The sheet takes the keyboard while it is open, so that its own keys answer:
                // Return confirms, Escape cancels. The popup closes only by those, or by its
                // buttons, which call the store themselves.
                focus: true
                closePolicy: Popup.NoAutoClose
                Component.onCompleted: open()
                // Any other dismissal drops the request; nothing else runs.
                onClosed: if (AppStore.pendingTrash && AppStore.pendingTrash.id === modelData) AppStore.cancelTrash()
                contentItem: ConfirmTrashView {
                    Component.onCompleted: sheets.trashView = this
                    Component.onDestruction: if (sheets.trashView === this) sheets.trashView = null
                }
                background: Rectangle { radius: 14; color: SV.card }
            }
        }
    }

    Loader {
        id: renameLoader
        objectName: "renameLoader"
        active: sheets.renameSheet !== "" && AppStore.renameFiles !== null && AppStore.renameFiles !== undefined
        anchors.fill: parent
        source: active ? sheets.renameSheet : ""
        onLoaded: {
            if (item.hasOwnProperty("files"))
                item.files = AppStore.renameFiles
        }
        Connections {
            target: renameLoader.item
            ignoreUnknownSignals: true
            function onClosed() {
                if (AppStore.renameFiles !== null)
                    Qt.callLater(() => { if (AppStore.renameFiles !== null) AppStore.renameFiles = null })
            }
        }
    }
}
