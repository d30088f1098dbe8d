import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Sorvanta.Design
import Sorvanta.Features.Ask

// One result: thumbnail, name, the matching text or the folder, and on the right the arrival
// date with the source and size. A click selects it, a double click opens the file, a
// secondary click offers the file menu.
Item {
    id: row

    required property int index
    required property url url
    required property string name
    required property string secondLine
    required property bool hasSnippet
    required property string arrivalText
    required property string detailText
    property bool on: false
    readonly property alias contextMenu: menu

    signal selected()

    implicitHeight: 58
    Accessible.role: Accessible.ListItem
    Accessible.name: name
    Accessible.description: secondLine
    Accessible.selected: on
    Accessible.selectable: true

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: row.on ? SV.rowSel : "transparent"
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        spacing: 12

        Thumbnail {
            Layout.preferredWidth: 44
            Layout.preferredHeight: 44
            url: row.url
            cornerRadius: 8
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label {
                Layout.fillWidth: true
                text: row.name
                textFormat: Text.PlainText
                elide: Text.ElideMiddle
                maximumLineCount: 1
                font: Typography.rounded(13.5, Font.Bold)
                color: SV.ink
            }
            Label {
                Layout.fillWidth: true
                text: row.secondLine
                textFormat: Text.PlainText
                elide: row.hasSnippet ? Text.ElideRight : Text.ElideMiddle
                maximumLineCount: 1
                font: Typography.rounded(12.5)
                color: SV.sub
            }
        }

        ColumnLayout {
            spacing: 2
            Label {
                Layout.alignment: Qt.AlignRight
                text: row.arrivalText
                font: Typography.rounded(12.5)
                color: SV.sub
            }
            Label {
                Layout.alignment: Qt.AlignRight
                text: row.detailText
                textFormat: Text.PlainText
                font: Typography.rounded(12)
                color: SV.sub
            }
        }
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onPressed: (mouse) => {
            if (mouse.button === Qt.LeftButton)
                row.selected()
        }
        onDoubleClicked: (mouse) => {
            if (mouse.button === Qt.LeftButton)
                FileActions.open(row.url)
        }
        onClicked: (mouse) => {
            if (mouse.button === Qt.RightButton)
                menu.popup()
        }
    }

    FileContextMenu {
        id: menu
        url: row.url
    }
}
