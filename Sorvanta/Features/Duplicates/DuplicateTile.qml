import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Sorvanta.Design
import Sorvanta.Features.Duplicates

// The card of one group: the kept copy large on the left, up to two other copies on the right,
// where each copy lies, and the button that trashes this group's extra copies.
Rectangle {
    id: tile

    required property DuplicatesViewModel viewModel
    required property int index
    required property string groupId
    required property string name
    required property int fileCount
    required property string freesText
    required property string keptFolder
    required property string trashFolders
    required property int otherCount
    required property var kept
    required property var others

    objectName: "duplicateTile_" + index
    implicitHeight: column.implicitHeight + 28
    radius: 22
    color: SV.soft
    Accessible.role: Accessible.Grouping
    Accessible.name: titleLabel.text

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 14
        spacing: 10

        RowLayout {
            Layout.fillWidth: true
            Label {
                id: titleLabel
                objectName: "tileTitle"
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignBaseline
                text: tile.viewModel.cardTitle(tile.name, tile.fileCount)
                textFormat: Text.PlainText
                elide: Text.ElideMiddle
                maximumLineCount: 1
                font: Typography.rounded(14.5, Font.Bold)
                color: SV.ink
            }
            Label {
                Layout.alignment: Qt.AlignBaseline
                text: tile.viewModel.freesLabel(tile.freesText)
                font: Typography.rounded(12.5, Font.Bold)
                color: SV.green
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.preferredHeight: 150
            spacing: 10
            DuplicateCopy {
                objectName: "keptCopy"
                Layout.fillWidth: true
                Layout.preferredWidth: 10000
                Layout.fillHeight: true
                viewModel: tile.viewModel
                groupId: tile.groupId
                file: tile.kept
                keep: true
            }
            ColumnLayout {
                Layout.preferredWidth: 130
                Layout.minimumWidth: 130
                Layout.maximumWidth: 130
                Layout.fillHeight: true
                spacing: 10
                Repeater {
                    model: tile.others.slice(0, 2)
                    delegate: DuplicateCopy {
                        required property var modelData
                        required property int index
                        objectName: "otherCopy_" + index
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        viewModel: tile.viewModel
                        groupId: tile.groupId
                        file: modelData
                        keep: false
                    }
                }
                // A single other copy takes the upper half only.
                Item {
                    visible: tile.others.length === 1
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                }
            }
        }

        Label {
            objectName: "foldersLine"
            Layout.fillWidth: true
            text: tile.viewModel.foldersLine(tile.keptFolder, tile.trashFolders)
            textFormat: Text.PlainText
            elide: Text.ElideMiddle
            maximumLineCount: 1
            font: Typography.rounded(12)
            color: SV.sub
        }

        RowLayout {
            Layout.fillWidth: true
            Item { Layout.fillWidth: true }
            PillButton {
                objectName: "trashGroupButton"
                kind: "card"
                pillHeight: 30
                text: tile.viewModel.trashGroupLabel(tile.otherCount)
                onClicked: tile.viewModel.trashGroup(tile.groupId)
            }
        }
    }
}
