import QtQuick
import QtQuick.Controls.Basic as C
import QtQuick.Layouts
import Sorvanta.Design
import Sorvanta.Features.Split as Split

// One entry of a pane: its symbol or file glyph, its name shortened in the middle, and its size.
// Clicks and keys select through the pane; a drag carries the row's files as file URLs, so
// any program that takes files takes them.
Item {
    id: row

    required property Split.PaneViewModel viewModel
    required property int index
    required property url url
    required property string name
    required property string ext
    required property bool isFolder
    required property string sizeText
    required property bool selected

    signal pressedRow()

    objectName: "paneRow_" + index
    height: 30
    Accessible.role: Accessible.ListItem
    Accessible.name: name
    Accessible.description: sizeText
    Accessible.selectable: true
    Accessible.selected: selected

    Rectangle {
        anchors.fill: parent
        radius: 6
        color: row.selected ? SV.srgb(47, 107, 255, 0.16) : "transparent"
    }

    MouseArea {
        id: area
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onPressed: row.pressedRow()
        onClicked: mouse => {
            if (mouse.button === Qt.RightButton)
                menu.popup()
            else
                row.viewModel.pane.clickRow(row.index, mouse.modifiers)
        }
        onDoubleClicked: mouse => {
            if (mouse.button === Qt.LeftButton)
                row.viewModel.openRow(row.index)
        }
    }

    DragHandler {
        id: dragHandler
        target: null
        acceptedButtons: Qt.LeftButton
        onActiveChanged: {
            if (active) {
                row.Drag.mimeData = { "text/uri-list": row.viewModel.uriList(row.index) }
                row.Drag.active = true
            } else {
                row.Drag.active = false
            }
        }
    }

    Drag.dragType: Drag.Automatic
    Drag.supportedActions: Qt.CopyAction | Qt.MoveAction
    Drag.proposedAction: Qt.MoveAction

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        spacing: 10

        Item {
            Layout.preferredWidth: 26
            Layout.preferredHeight: 30

            SymbolIcon {
                anchors.centerIn: parent
                visible: row.isFolder
                name: "folder.fill"
                size: 20
                color: SV.srgb(111, 160, 255)
            }

            FileIcon {
                anchors.centerIn: parent
                visible: !row.isFolder
                ext: row.ext
                width: 24
            }
        }

        C.Label {
            objectName: "rowName"
            Layout.fillWidth: true
            text: row.name
            textFormat: Text.PlainText
            elide: Text.ElideMiddle
            maximumLineCount: 1
            font: Typography.rounded(13.5, Font.Medium)
            color: SV.ink
            Accessible.ignored: true
        }

        C.Label {
            text: row.sizeText
            textFormat: Text.PlainText
            font: Typography.tabular(12.5)
            color: SV.sub
            Accessible.ignored: true
        }
    }

    C.Menu {
        id: menu

        C.MenuItem {
            text: qsTr("Open")
            onTriggered: FileActions.open(row.url)
        }
        C.MenuItem {
            text: qsTr("Show in Folder")
            onTriggered: FileActions.reveal(row.url)
        }
        C.MenuSeparator {}
        PlainMenuItem {
            text: row.viewModel.moveToLabel
            onTriggered: row.viewModel.moveTo(row.index)
        }
        PlainMenuItem {
            text: row.viewModel.copyToLabel
            onTriggered: row.viewModel.copyTo(row.index)
        }
    }
}
