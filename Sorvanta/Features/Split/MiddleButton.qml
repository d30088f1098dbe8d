import QtQuick
import QtQuick.Controls.Basic as C
import Sorvanta.Design

// One of the mover's middle buttons: a symbol on a rounded tile, with its caption under it
// when it has one.
C.AbstractButton {
    id: button

    property string symbol
    property string label
    property bool accent: false
    property string help

    implicitWidth: 64
    implicitHeight: column.implicitHeight
    hoverEnabled: true
    Accessible.role: Accessible.Button
    Accessible.name: label !== "" ? label : help
    Accessible.description: help

    PlainToolTip {
        visible: button.hovered && button.help !== ""
        text: button.help
        delay: 500
    }

    contentItem: Column {
        id: column
        spacing: 4
        opacity: button.enabled ? 1 : 0.4

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 44
            height: 44
            radius: 14
            color: button.accent ? SV.accent : SV.soft

            SymbolIcon {
                anchors.centerIn: parent
                name: button.symbol
                size: 16
                color: button.accent ? SV.card : SV.ink
            }
        }

        C.Label {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: button.label !== ""
            text: button.label
            textFormat: Text.PlainText
            font: Typography.rounded(11, Font.Bold)
            color: SV.sub
            Accessible.ignored: true
        }
    }

    background: null
}
