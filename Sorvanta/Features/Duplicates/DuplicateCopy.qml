import QtQuick
import QtQuick.Controls.Basic
import Sorvanta.Design
import Sorvanta.Features.Duplicates

// One copy of a group: its thumbnail with a "Keep" or "Trash" badge. A click, or "Keep this
// copy" in its menu, makes it the copy to keep.
AbstractButton {
    id: copy

    required property DuplicatesViewModel viewModel
    required property string groupId
    required property var file
    required property bool keep

    padding: keep ? 3 : 0
    opacity: keep ? 1 : 0.75
    focusPolicy: Qt.TabFocus
    Accessible.role: Accessible.Button
    Accessible.name: (keep ? qsTr("Keep") : qsTr("Trash")) + ": " + file.name
    Accessible.description: file.shortPath
    hoverEnabled: true
    HoverToolTip {
        shown: copy.hovered
        text: copy.file.shortPath
        delay: 800
    }
    onClicked: viewModel.keep(groupId, file.url)

    contentItem: Item {
        Thumbnail {
            anchors.fill: parent
            url: copy.file.url
            cornerRadius: 12
        }
        Rectangle {
            anchors.fill: parent
            radius: 12
            color: "transparent"
            border.width: 3
            border.color: "white"
        }
        Rectangle {
            x: 8
            y: 8
            width: badge.implicitWidth + 16
            height: badge.implicitHeight + 6
            radius: 7
            color: copy.keep ? SV.accent : SV.card
            Text {
                id: badge
                anchors.centerIn: parent
                text: copy.keep ? qsTr("Keep") : qsTr("Trash")
                font: Typography.rounded(11, Font.ExtraBold)
                color: copy.keep ? "white" : SV.ink
            }
        }
    }

    background: Rectangle {
        radius: 14
        color: "transparent"
        border.width: 2.5
        border.color: copy.keep ? SV.accent : "transparent"
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.RightButton
        onClicked: menu.popup()
    }

    Menu {
        id: menu
        MenuItem {
            text: qsTr("Show in Folder")
            onTriggered: FileActions.reveal(copy.file.url)
        }
        MenuItem {
            text: qsTr("Keep this copy")
            onTriggered: copy.viewModel.keep(copy.groupId, copy.file.url)
        }
    }
}
