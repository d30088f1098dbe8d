import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Sorvanta.Design
import Sorvanta.App

// The disk card at the foot of the sidebar.
Rectangle {
    id: card

    radius: 14
    color: SV.card
    implicitHeight: column.implicitHeight + 24

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 12
        spacing: 2

        RowLayout {
            Layout.fillWidth: true
            Label {
                text: "Computer"
                font: Typography.rounded(12)
                color: SV.sub
            }
            Item { Layout.fillWidth: true }
            Label {
                text: Disk.totalText
                font: Typography.rounded(12)
                color: SV.sub
            }
        }
        Label {
            text: Disk.freeText
            font: Typography.rounded(15, Font.ExtraBold)
            color: SV.ink
        }
        Item {
            Layout.fillWidth: true
            Layout.topMargin: 6
            implicitHeight: 6
            Rectangle {
                anchors.fill: parent
                radius: height / 2
                color: SV.line
            }
            Rectangle {
                objectName: "diskBar"
                height: parent.height
                width: parent.width * Disk.usedFraction
                radius: height / 2
                color: Disk.barColor
            }
        }
    }
}
