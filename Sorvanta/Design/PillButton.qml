import QtQuick
import QtQuick.Templates as T
import Sorvanta.Design

// The capsule button: `kind` is one of PillButtonStyle.kinds, `pillHeight` the caller's height.
// The label's width plus 15 on each side makes the width; the whole capsule takes the clicks.
// `symbol` optionally puts a system symbol before the text.
T.Button {
    id: pill

    required property string kind
    required property real pillHeight
    property string symbol

    implicitHeight: pillHeight
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    leftPadding: PillButtonStyle.horizontalPadding
    rightPadding: PillButtonStyle.horizontalPadding
    topPadding: 0
    bottomPadding: 0
    opacity: PillButtonStyle.opacity(down, enabled)
    font: Typography.rounded(PillButtonStyle.fontSize, Font.Bold)
    focusPolicy: Qt.TabFocus
    Accessible.name: text

    // Centred in the capsule, also when a caller stretches the pill wider than its label.
    contentItem: Item {
        implicitWidth: content.implicitWidth
        implicitHeight: content.implicitHeight

        Row {
            id: content
            anchors.centerIn: parent
            spacing: 6
            SymbolIcon {
                visible: pill.symbol !== ""
                anchors.verticalCenter: parent.verticalCenter
                name: pill.symbol
                size: PillButtonStyle.fontSize
                color: label.color
            }
            Text {
                id: label
                anchors.verticalCenter: parent.verticalCenter
                text: pill.text
                font: pill.font
                color: PillButtonStyle.labelColor(pill.kind)
                textFormat: Text.PlainText
                elide: Text.ElideRight
            }
        }
    }

    background: Rectangle {
        implicitHeight: pill.pillHeight
        radius: height / 2
        color: PillButtonStyle.fill(pill.kind)
        border.width: pill.visualFocus ? 2 : 0
        border.color: SV.accent
    }
}
