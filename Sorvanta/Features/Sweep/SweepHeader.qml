import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Sorvanta.Design
import Sorvanta.Features.Sweep

// "Sweep" with the total of all piles counting up, the line about the Trash, and "Scan again".
RowLayout {
    id: header

    required property SweepViewModel viewModel

    spacing: 14

    ColumnLayout {
        spacing: 2

        RowLayout {
            spacing: 8

            Label {
                text: qsTr("Sweep")
                font: Typography.rounded(28, Font.ExtraBold)
                color: SV.ink
            }

            Label {
                objectName: "sweepTotal"
                text: header.viewModel.totalText
                textFormat: Text.PlainText
                font: Typography.rounded(28, Font.ExtraBold)
                color: SV.green
            }
        }

        Label {
            objectName: "sweepSubtitle"
            text: qsTr("Everything goes to the Trash first.")
            font: Typography.rounded(13.5)
            color: SV.sub
        }
    }

    Item {
        Layout.fillWidth: true
    }

    PillButton {
        id: scanAgain
        objectName: "scanAgain"
        kind: "soft"
        pillHeight: 34
        text: qsTr("Scan again")
        symbol: "arrow.clockwise"
        enabled: !header.viewModel.scanning
        Accessible.description: scanTip.text
        PlainToolTip {
            id: scanTip
            visible: scanAgain.hovered
            text: qsTr("Ctrl+R")
            delay: 600
        }
        onClicked: header.viewModel.rescan()
    }
}
