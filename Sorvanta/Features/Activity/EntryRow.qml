import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Sorvanta.Design
import Sorvanta.Features.Activity

// One logged operation: its kind's tile, what it was and where from, the bytes it moved, and
// its undo button (or "Undone" once put back).
Rectangle {
    id: row

    required property ActivityViewModel viewModel
    required property int index
    required property string entryId
    required property string title
    required property string source
    required property string kind
    required property bool restored
    required property bool newest
    required property string namesText
    required property int moveCount
    required property string bytesText
    required property string timeText

    readonly property var style: viewModel.style(kind, moveCount)

    objectName: "entryRow_" + index
    implicitHeight: layout.implicitHeight + 16
    radius: 14
    color: newest ? SV.rowSel : "transparent"
    Accessible.role: Accessible.ListItem
    Accessible.name: titleLabel.text

    RowLayout {
        id: layout
        anchors.fill: parent
        anchors.margins: 8
        spacing: 12

        Rectangle {
            implicitWidth: 36
            implicitHeight: 36
            radius: 11
            color: row.restored ? Qt.rgba(142 / 255, 142 / 255, 147 / 255, 1) : row.style.color
            SymbolIcon {
                anchors.centerIn: parent
                name: row.restored ? "arrow.uturn.backward" : row.style.icon
                size: 15
                color: "white"
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 1
            Label {
                id: titleLabel
                objectName: "entryTitle"
                Layout.fillWidth: true
                text: row.viewModel.titleText(row.title, row.restored)
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: Typography.rounded(13.5, Font.Bold)
                color: SV.ink
            }
            Label {
                objectName: "entrySubtitle"
                Layout.fillWidth: true
                text: row.viewModel.subtitle(row.source, row.timeText, row.namesText)
                textFormat: Text.PlainText
                elide: Text.ElideMiddle
                maximumLineCount: 1
                font: Typography.rounded(12.5)
                color: SV.sub
            }
        }

        Label {
            objectName: "entrySize"
            text: row.bytesText
            textFormat: Text.PlainText
            font: Typography.tabular(13.5, Font.Bold)
            color: row.viewModel.sizeIsFreed(row.kind, row.restored) ? SV.green : SV.sub
        }

        Item {
            Layout.preferredWidth: 130
            implicitHeight: 30
            Label {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                visible: row.restored
                text: qsTr("Undone")
                font: Typography.rounded(12.5)
                color: SV.sub
            }
            PillButton {
                objectName: "putBackButton"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                visible: !row.restored
                kind: row.newest ? "accent" : "soft"
                pillHeight: 30
                text: row.style.buttonLabel
                onClicked: AppStore.putBack(row.entryId)
            }
        }
    }
}
