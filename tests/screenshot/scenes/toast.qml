// The toast. Variants: "trash" (linked to a trash entry: Undo and Show in Trash), "move" (linked
// to a move: Show in Folder), "plain" (a put-back result: no buttons), "long" (a message that wraps).
import QtQuick
import Sorvanta.Design

Rectangle {
    id: scene
    property string variant: "trash"
    property bool ready: false

    width: 760
    height: 120
    color: SV.window

    ToastView {
        id: toast
        anchors.centerIn: parent
        maximumWidth: 720
    }

    Timer {
        id: poll
        interval: 20
        repeat: true
        onTriggered: if (!AppStore.transferring && AppStore.toast !== null && AppStore.toast.hasEntry === (scene.variant === "move")) { stop(); scene.ready = true }
    }

    Component.onCompleted: {
        testHome.write("Downloads/old-installer.dmg", 3000)
        testHome.write("Downloads/notes.txt", 2000)
        testHome.write("Documents/keep.txt", 10)
        testHome.scan()
        if (variant === "move") {
            AppStore.transfer([testHome.url("Downloads/notes.txt")], testHome.url("Documents"), false)
            poll.start()
            return
        }
        AppStore.requestTrash([testHome.url("Downloads/old-installer.dmg"), testHome.url("Downloads/notes.txt")],
                              "installers", "Old installers")
        AppStore.confirm(AppStore.pendingTrash, false)
        if (variant === "plain" || variant === "long")
            AppStore.undoLast()
        ready = true
    }
}
