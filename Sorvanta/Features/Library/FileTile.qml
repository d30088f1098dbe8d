import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Qt5Compat.GraphicalEffects
import Sorvanta.Design

// A file as a card of a library grid: its thumbnail in a white border, its name shortened in
// the middle, and its date and size. A double click opens the file; the context menu holds the
// file actions; the tooltip is the file's short path. With `video` the play time sits on the
// thumbnail.
Item {
    id: tile

    required property url url
    required property string name
    required property string shortPath
    required property string dateText
    required property string sizeText
    property bool video: false

    implicitHeight: column.implicitHeight
    Accessible.role: Accessible.ListItem
    Accessible.name: name + ", " + dateText + ", " + sizeText

    ColumnLayout {
        id: column
        width: tile.width
        spacing: 0

        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: 118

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
                horizontalOffset: 0
                verticalOffset: 6
                radius: 8
                samples: 17
                color: Qt.rgba(SV.shadow.r, SV.shadow.g, SV.shadow.b, SV.shadow.a * 0.25)
            }
            Thumbnail {
                anchors.fill: parent
                url: tile.url
                cornerRadius: 12
            }
            Rectangle {
                anchors.fill: parent
                radius: 12
                color: "transparent"
                border.color: "white"
                border.width: 3
            }
            VideoDuration {
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.rightMargin: 8
                anchors.bottomMargin: 8
                active: tile.video
                url: tile.url
            }
        }

        Label {
            objectName: "tileName"
            Layout.fillWidth: true
            Layout.topMargin: 7
            text: tile.name
            textFormat: Text.PlainText
            elide: Text.ElideMiddle
            maximumLineCount: 1
            font: Typography.rounded(12.5, Font.Bold)
            color: SV.ink
            Accessible.ignored: true
        }
        Label {
            objectName: "tileFacts"
            Layout.fillWidth: true
            text: tile.dateText + " · " + tile.sizeText
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font: Typography.rounded(11.5)
            color: SV.sub
            Accessible.ignored: true
        }
    }

    MouseArea {
        id: area
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        hoverEnabled: true
        onDoubleClicked: mouse => {
            if (mouse.button === Qt.LeftButton)
                FileActions.open(tile.url)
        }
        onClicked: mouse => {
            if (mouse.button === Qt.RightButton)
                menu.popup()
        }
    }

    ToolTip.visible: area.containsMouse
    ToolTip.text: shortPath
    ToolTip.delay: 800

    FileContextMenu {
        id: menu
        url: tile.url
    }
}
