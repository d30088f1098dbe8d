import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Sorvanta.Design
import Sorvanta.Features.Split

// One planned rename: tick, thumbnail, the current name, an arrow, the new name and its note.
Item {
    id: row

    required property SmartRenameViewModel viewModel
    required property int index
    required property url url
    required property string currentName
    required property string newName
    required property string note
    required property bool picked

    objectName: "renameRow_" + index
    implicitHeight: layout.implicitHeight + 10
    Accessible.role: Accessible.ListItem
    Accessible.name: currentName + " → " + newName + (note !== "" ? ", " + note : "")

    RowLayout {
        id: layout
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        anchors.topMargin: 5
        anchors.bottomMargin: 5
        spacing: 10

        RenameCheckBox {
            objectName: "pick"
            checkable: false
            checked: row.picked
            Accessible.name: row.currentName
            onClicked: row.viewModel.toggle(row.url)
        }

        Thumbnail {
            Layout.preferredWidth: 40
            Layout.preferredHeight: 28
            url: row.url
            cornerRadius: 6
        }

        Label {
            objectName: "currentName"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            text: row.currentName
            textFormat: Text.PlainText
            elide: Text.ElideMiddle
            maximumLineCount: 1
            font: Typography.rounded(13)
            color: SV.sub
        }

        SymbolIcon {
            name: "arrow.right"
            size: 11
            color: SV.sub
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            spacing: 1
            Label {
                objectName: "newName"
                Layout.fillWidth: true
                text: row.newName
                textFormat: Text.PlainText
                elide: Text.ElideMiddle
                maximumLineCount: 1
                font: Typography.rounded(13, Font.Bold)
                color: SV.ink
            }
            Label {
                objectName: "note"
                visible: row.note !== ""
                text: row.note
                textFormat: Text.PlainText
                font: Typography.rounded(11.5, Font.Bold)
                color: Qt.rgba(194 / 255, 65 / 255, 12 / 255, 1)
            }
        }
    }
}
