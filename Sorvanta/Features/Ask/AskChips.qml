import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Sorvanta.Design
import Sorvanta.Features.Ask

// One coloured chip per filter the question was understood to hold, each with a remove button
// that cuts the filter's words out of the question, then a note with the remaining words.
Row {
    id: row

    required property AskViewModel viewModel

    spacing: 8

    Repeater {
        model: row.viewModel.chips

        Rectangle {
            id: chip

            required property var modelData
            required property int index

            objectName: "chip" + index
            height: 32
            width: chipRow.implicitWidth + 12 + 6
            radius: 10
            color: modelData.color
            Accessible.role: Accessible.StaticText
            Accessible.name: modelData.title + " " + modelData.label

            RowLayout {
                id: chipRow
                anchors.left: parent.left
                anchors.leftMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6

                Label {
                    text: chip.modelData.title
                    textFormat: Text.PlainText
                    font: Typography.rounded(12.5, Font.DemiBold)
                    color: "white"
                    opacity: 0.85
                }
                Label {
                    text: chip.modelData.label
                    textFormat: Text.PlainText
                    font: Typography.rounded(13, Font.Bold)
                    color: "white"
                }
                AbstractButton {
                    id: removeButton
                    objectName: "removeChip" + chip.index
                    implicitWidth: 20
                    implicitHeight: 20
                    focusPolicy: Qt.NoFocus
                    onClicked: row.viewModel.removeChip(chip.index)
                    Accessible.role: Accessible.Button
                    Accessible.name: chip.modelData.tooltip
                    PlainToolTip {
                        visible: removeButton.hovered
                        text: chip.modelData.tooltip
                    }
                    contentItem: SymbolIcon {
                        name: "xmark"
                        size: 9
                        color: "white"
                    }
                    background: Rectangle {
                        radius: width / 2
                        color: Qt.rgba(1, 1, 1, 0.25)
                    }
                }
            }
        }
    }

    Label {
        height: 32
        visible: text.length > 0
        verticalAlignment: Text.AlignVCenter
        text: row.viewModel.wordsNote
        textFormat: Text.PlainText
        font: Typography.rounded(13)
        color: SV.sub
    }
}
