import QtQuick
import QtQuick.Templates as T
import Sorvanta.Design

// The sheet's tick box: a rounded square, accent-filled with a check mark while ticked.
T.CheckBox {
    id: box

    spacing: 7
    padding: 0
    font: Typography.rounded(13)
    focusPolicy: Qt.TabFocus
    Accessible.name: text
    implicitWidth: indicator.width + (text !== "" ? spacing + content.implicitWidth : 0)
    implicitHeight: Math.max(indicator.height, content.implicitHeight)

    indicator: Rectangle {
        x: 0
        y: (box.height - height) / 2
        width: 16
        height: 16
        radius: 4
        color: box.checked ? SV.accent : SV.card
        border.width: box.checked ? 0 : 1
        border.color: box.visualFocus ? SV.accent : Qt.rgba(0, 0, 0, 0.25)
        SymbolIcon {
            anchors.centerIn: parent
            visible: box.checked
            name: "checkmark"
            size: 12
            color: "white"
        }
    }
    contentItem: Text {
        id: content
        visible: box.text !== ""
        leftPadding: box.indicator.width + box.spacing
        text: box.text
        textFormat: Text.PlainText
        font: box.font
        color: SV.ink
        verticalAlignment: Text.AlignVCenter
    }
}
