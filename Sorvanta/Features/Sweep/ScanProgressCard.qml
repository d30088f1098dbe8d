import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Sorvanta.Design
import Sorvanta.Features.Sweep

// What the running scan reports: its step and files seen, the percentage and a bar. Not a
// Panel: no shadow, no border.
Rectangle {
    id: card

    required property SweepViewModel viewModel

    implicitHeight: column.implicitHeight + 2 * 14
    radius: 20
    color: SV.accentSoft
    Accessible.role: Accessible.Grouping
    Accessible.name: qsTr("Scan progress")

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        anchors.topMargin: 14
        anchors.bottomMargin: 14
        spacing: 8

        RowLayout {
            Layout.fillWidth: true

            Label {
                objectName: "progressLine"
                Layout.fillWidth: true
                text: card.viewModel.progressLine
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: Typography.rounded(14, Font.Bold)
                color: SV.ink
            }

            Label {
                objectName: "progressPercent"
                text: card.viewModel.percentText
                font: Typography.tabular(14, Font.Bold)
                color: SV.ink
            }
        }

        ProgressBar {
            id: bar
            objectName: "progressBar"
            Layout.fillWidth: true
            from: 0
            to: 1
            value: card.viewModel.progressFraction
            Accessible.name: card.viewModel.percentText

            background: Rectangle {
                implicitHeight: 6
                radius: 3
                color: SV.srgb(47, 107, 255, 0.15)
            }
            contentItem: Item {
                implicitHeight: 6
                Rectangle {
                    width: bar.visualPosition * parent.width
                    height: parent.height
                    radius: 3
                    color: SV.accent
                }
            }
        }

        Label {
            text: qsTr("Nothing is moved until you review it.")
            font: Typography.rounded(12.5)
            color: SV.sub
        }
    }
}
