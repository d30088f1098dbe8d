import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Qt5Compat.GraphicalEffects
import Sorvanta.Design
import Sorvanta.Features.Screenshots

// One screenshot: its picture in a white border, its name, and the first line of its text in
// quotes. A double click opens it; the tooltip holds its whole text.
Item {
    id: tile

    required property ScreenshotsViewModel viewModel
    required property var shot

    implicitHeight: column.implicitHeight
    Accessible.role: Accessible.ListItem
    Accessible.name: shot.name + ", " + shot.caption

    MouseArea {
        id: area
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        hoverEnabled: true
        onDoubleClicked: mouse => { if (mouse.button === Qt.LeftButton) FileActions.open(tile.shot.url) }
        onClicked: mouse => { if (mouse.button === Qt.RightButton) menu.popup() }
    }
    HoverToolTip {
        shown: area.containsMouse
        text: tile.shot.tooltip
        delay: 800
    }

    ColumnLayout {
        id: column
        width: parent.width
        spacing: 0

        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: 100
            Rectangle {
                id: shadowShape
                anchors.fill: parent
                radius: 12
                visible: false
            }
            DropShadow {
                anchors.fill: parent
                source: shadowShape
                transparentBorder: true
                verticalOffset: 6
                radius: 8
                samples: 17
                color: Qt.rgba(SV.shadow.r, SV.shadow.g, SV.shadow.b, SV.shadow.a * 0.22)
            }
            Thumbnail {
                anchors.fill: parent
                url: tile.shot.url
                cornerRadius: 12
            }
            Rectangle {
                anchors.fill: parent
                radius: 12
                color: "transparent"
                border.color: "white"
                border.width: 3
            }
        }
        Label {
            objectName: "shotName"
            Layout.fillWidth: true
            topPadding: 6
            text: tile.shot.name
            textFormat: Text.PlainText
            elide: Text.ElideMiddle
            maximumLineCount: 1
            font: Typography.rounded(12, Font.Bold)
            color: SV.ink
        }
        Label {
            objectName: "shotCaption"
            Layout.fillWidth: true
            text: tile.shot.caption
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font: Typography.rounded(11.5)
            color: SV.sub
        }
    }

    Menu {
        id: menu
        objectName: "shotMenu"
        MenuItem {
            text: qsTr("Open")
            onTriggered: FileActions.open(tile.shot.url)
        }
        MenuItem {
            text: qsTr("Show in Folder")
            onTriggered: FileActions.reveal(tile.shot.url)
        }
        MenuItem {
            text: qsTr("Copy text")
            enabled: tile.shot.hasText
            onTriggered: tile.viewModel.copyText(tile.shot.url)
        }
        MenuItem {
            objectName: "renameByText"
            text: qsTr("Rename by text inside…")
            enabled: tile.shot.hasText
            onTriggered: tile.viewModel.renameOne(tile.shot.url)
        }
    }
}
