import QtQuick
import QtQuick.Templates as T
import Sorvanta.Design

// One naming chip: a bare button that flips its option; filled with its colour while on.
T.Button {
    id: chip

    required property color tint
    required property bool on

    implicitHeight: 32
    implicitWidth: label.implicitWidth + 24
    padding: 0
    focusPolicy: Qt.TabFocus
    checkable: false
    Accessible.role: Accessible.CheckBox
    Accessible.name: text
    Accessible.checkable: true
    Accessible.checked: on

    background: Rectangle {
        radius: 10
        color: chip.on ? chip.tint : SV.card
        border.width: chip.visualFocus ? 2 : 0
        border.color: SV.accent
    }

    contentItem: Item {
        Row {
            id: label
            anchors.centerIn: parent
            spacing: 6
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: chip.text
                textFormat: Text.PlainText
                font: Typography.rounded(13, Font.ExtraBold)
                color: chip.on ? "white" : SV.sub
            }
            SymbolIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: chip.on ? "checkmark" : "plus"
                size: 10
                color: chip.on ? "white" : SV.sub
            }
        }
    }
}
