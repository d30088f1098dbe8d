import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Sorvanta.Design
import Sorvanta.Features.Sweep

// One pile of the chip row: its folder illustration, title and size (a grey bar while a scan
// runs, "All clear" once it found nothing). The whole rectangle is the button; the selected
// pile differs only by its fill.
AbstractButton {
    id: chip

    required property string pile
    required property string title
    required property string badge
    required property color badgeColor
    required property var cards
    required property bool selected
    required property bool dimmed
    required property bool placeholder
    required property bool allClear
    required property string valueText

    objectName: "pileChip_" + pile
    padding: 0
    topPadding: 10
    bottomPadding: 10
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: placeholder ? title : title + ", " + valueText

    background: Rectangle {
        radius: 20
        color: chip.selected ? SV.accentSoft : "transparent"
    }

    contentItem: ColumnLayout {
        spacing: 0

        FrostedFolder {
            Layout.alignment: Qt.AlignHCenter
            cards: chip.cards
            badge: chip.badge
            badgeColor: chip.badgeColor
            dimmed: chip.dimmed
            back: SV.fback
            front: SV.srgb(255, 255, 255, 0.45)
        }

        Label {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 8
            text: chip.title
            font: Typography.rounded(14, Font.Bold)
            color: SV.ink
        }

        Item {
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredHeight: 18
            implicitWidth: Math.max(value.implicitWidth, bar.width)

            Rectangle {
                id: bar
                objectName: "valuePlaceholder"
                anchors.centerIn: parent
                visible: chip.placeholder
                width: 56
                height: 14
                radius: 7
                color: SV.soft
            }

            Label {
                id: value
                objectName: "valueText"
                anchors.centerIn: parent
                visible: !chip.placeholder
                text: chip.valueText
                font: Typography.rounded(14, Font.ExtraBold)
                color: chip.allClear ? SV.sub : SV.green
            }
        }
    }
}
