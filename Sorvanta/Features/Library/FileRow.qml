import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Sorvanta.Design

// A file as a 48-high line of a library list: glyph, name over folder, then (with
// `showDuration`) the play time, the date and the size. A double click opens the file; the
// context menu holds the file actions.
Item {
    id: row

    required property url url
    required property string name
    required property string ext
    required property string folder
    required property string dateText
    required property string sizeText
    property bool showDuration: false

    implicitHeight: 48
    height: 48
    Accessible.role: Accessible.ListItem
    Accessible.name: name + ", " + folder + ", " + dateText + ", " + sizeText

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onDoubleClicked: mouse => {
            if (mouse.button === Qt.LeftButton)
                FileActions.open(row.url)
        }
        onClicked: mouse => {
            if (mouse.button === Qt.RightButton)
                menu.popup()
        }
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        spacing: 12

        FileIcon {
            ext: row.ext
            width: 30
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 1

            Label {
                objectName: "rowName"
                Layout.fillWidth: true
                text: row.name
                textFormat: Text.PlainText
                elide: Text.ElideMiddle
                maximumLineCount: 1
                font: Typography.rounded(13.5, Font.Bold)
                color: SV.ink
                Accessible.ignored: true
            }
            Label {
                objectName: "rowFolder"
                Layout.fillWidth: true
                text: row.folder
                textFormat: Text.PlainText
                elide: Text.ElideMiddle
                maximumLineCount: 1
                font: Typography.rounded(12)
                color: SV.sub
                Accessible.ignored: true
            }
        }

        Item {
            visible: row.showDuration
            Layout.preferredWidth: 70
            Layout.preferredHeight: badge.implicitHeight

            VideoDuration {
                id: badge
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                active: row.showDuration
                inverted: true
                url: row.url
            }
        }

        Label {
            objectName: "rowDate"
            Layout.preferredWidth: 110
            horizontalAlignment: Text.AlignRight
            text: row.dateText
            textFormat: Text.PlainText
            font: Typography.rounded(13)
            color: SV.sub
            Accessible.ignored: true
        }
        Label {
            objectName: "rowSize"
            Layout.preferredWidth: 90
            horizontalAlignment: Text.AlignRight
            text: row.sizeText
            textFormat: Text.PlainText
            font: Typography.tabular(13.5, Font.Bold)
            color: SV.ink
            Accessible.ignored: true
        }
    }

    FileContextMenu {
        id: menu
        url: row.url
    }
}
