import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Sorvanta.Design
import Sorvanta.Features.Sweep

// Right after trashing emptied the selected pile: how much came back, and the next pile worth
// a look with a button into it.
Panel {
    id: panel

    required property SweepViewModel viewModel

    padding: 16
    Accessible.role: Accessible.Grouping
    Accessible.name: viewModel.clearedTitle

    // Fills the card, so that the card's own size never waits on where the column lands.
    Item {
        anchors.fill: parent

        ColumnLayout {
            anchors.centerIn: parent
            width: parent.width
            spacing: 6

            Rectangle {
                Layout.alignment: Qt.AlignHCenter
                implicitWidth: 56
                implicitHeight: 56
                radius: 28
                color: SV.greenSoft

                SymbolIcon {
                    anchors.centerIn: parent
                    name: "checkmark"
                    size: 24
                    color: SV.green
                }
            }

            Label {
                objectName: "clearedTitle"
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 8
                text: panel.viewModel.clearedTitle
                font: Typography.rounded(22, Font.ExtraBold)
                color: SV.ink
            }

            Row {
                Layout.alignment: Qt.AlignHCenter
                Accessible.role: Accessible.StaticText
                Accessible.name: panel.viewModel.clearedBytesText + panel.viewModel.clearedMessageTail

                Text {
                    objectName: "clearedBytes"
                    text: panel.viewModel.clearedBytesText
                    textFormat: Text.PlainText
                    font: Typography.rounded(14, Font.Bold)
                    color: SV.green
                }
                Text {
                    objectName: "clearedMessage"
                    text: panel.viewModel.clearedMessageTail
                    textFormat: Text.PlainText
                    font: Typography.rounded(14)
                    color: SV.sub
                }
            }

            PillButton {
                objectName: "reviewNext"
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 12
                visible: panel.viewModel.hasNextPile
                kind: "soft"
                pillHeight: 34
                text: panel.viewModel.reviewLabel
                onClicked: panel.viewModel.reviewNext()
            }
        }
    }
}
