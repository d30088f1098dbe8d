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

            // The card's shadow, 6 down with an 8 blur, drawn by one shader over a rectangle:
            // a drop shadow of a hidden shape renders that shape offscreen for every tile a
            // scroll brings in, which cost the shelf most of its frame time.
            RectangularGlow {
                anchors.fill: parent
                anchors.topMargin: 6
                anchors.bottomMargin: -6
                glowRadius: 8
                spread: 0
                cornerRadius: 12 + glowRadius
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

    HoverToolTip {
        shown: area.containsMouse
        text: tile.shortPath
        delay: 800
    }

    FileContextMenu {
        id: menu
        url: tile.url
    }
}
