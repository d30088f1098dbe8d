import QtQuick
import QtQuick.Templates as T
import Qt5Compat.GraphicalEffects
import Sorvanta.Design

// The dark capsule at the bottom of the main window that shows the store's toast, with undo and
// reveal buttons when the toast is linked to an activity entry. The frame shows it while
// `AppStore.toast` is set; `maximumWidth` caps it so that a long message wraps.
Item {
    id: toastView

    property real maximumWidth: 640
    readonly property alias viewModel: vm

    ToastModel {
        id: vm
        store: AppStore
    }

    visible: vm.shown
    implicitWidth: row.implicitWidth + 18 + 8
    implicitHeight: row.implicitHeight + 16
    width: implicitWidth
    height: implicitHeight

    Rectangle {
        id: shape
        anchors.fill: parent
        radius: height / 2
        visible: false
    }
    DropShadow {
        anchors.fill: parent
        source: shape
        transparentBorder: true
        color: Qt.rgba(0, 0, 0, 0.35)
        radius: 18
        samples: 37
        verticalOffset: 12
    }
    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: SV.srgb(28, 28, 30)
    }

    Row {
        id: row
        x: 18
        y: 8
        spacing: 12

        SymbolIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: "checkmark"
            size: 13
            color: SV.srgb(61, 210, 122)
        }
        T.Label {
            id: message
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, Math.max(80, toastView.maximumWidth - 18 - 8 - 12 * 4 - 13
                                                    - (undo.visible ? undo.width + reveal.width : 0) - 26))
            text: vm.message
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Typography.rounded(14)
            color: "white"
        }
        PillButton {
            id: undo
            anchors.verticalCenter: parent.verticalCenter
            visible: vm.hasEntry
            kind: "accent"
            pillHeight: 34
            text: vm.undoText
            onClicked: vm.undo()
        }
        PillButton {
            id: reveal
            anchors.verticalCenter: parent.verticalCenter
            visible: vm.hasEntry
            kind: "soft"
            pillHeight: 34
            text: vm.revealText
            onClicked: vm.reveal()
        }
        T.Button {
            id: close
            anchors.verticalCenter: parent.verticalCenter
            width: 26
            height: 26
            padding: 0
            focusPolicy: Qt.TabFocus
            Accessible.name: vm.closeName
            contentItem: SymbolIcon {
                name: "xmark"
                size: 11
                color: Qt.rgba(1, 1, 1, 0.6)
            }
            background: Item {}
            onClicked: vm.close()
        }
    }
}
