import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Sorvanta.Design
import Sorvanta.Features.Sweep

// One file of the pile: tick box, glyph, the name and reason on one line shortened in its
// middle, size and date. A click anywhere flips the tick once, through the store; the tick box
// only shows what the store holds.
Item {
    id: row

    required property SweepViewModel viewModel
    required property int index
    required property url url
    required property string name
    required property string ext
    required property string reason
    required property string sizeText
    required property string dateText
    required property string shortPath
    required property bool checked

    objectName: "sweepRow_" + index
    implicitHeight: 42
    height: 42
    Accessible.role: Accessible.ListItem
    Accessible.name: name + " — " + reason + ", " + sizeText + ", " + dateText
    Accessible.checkable: true
    Accessible.checked: checked
    Accessible.description: shortPath

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: row.checked ? SV.rowSel : "transparent"
    }

    MouseArea {
        id: area
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        hoverEnabled: true
        onClicked: mouse => {
            if (mouse.button === Qt.RightButton)
                menu.popup()
            else
                row.viewModel.toggle(row.url)
        }
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        spacing: 12

        CheckBox {
            id: box
            objectName: "tick"
            padding: 0
            // Shows the store's tick: a click asks the store to flip it, and the box never
            // moves to a state of its own.
            checked: row.checked
            nextCheckState: function() { return checkState }
            Accessible.name: row.name
            onClicked: row.viewModel.toggle(row.url)

            indicator: Rectangle {
                implicitWidth: 17
                implicitHeight: 17
                x: box.leftPadding
                y: (box.height - height) / 2
                radius: 4
                color: box.checked ? SV.accent : SV.card
                border.width: box.checked ? 0 : 1
                border.color: SV.srgb(0, 0, 0, 0.25)

                SymbolIcon {
                    anchors.centerIn: parent
                    visible: box.checked
                    name: "checkmark"
                    size: 13
                    color: SV.card
                }
            }
        }

        FileIcon {
            ext: row.ext
            width: 26
        }

        Item {
            id: lineBox
            Layout.fillWidth: true
            implicitHeight: nameText.implicitHeight

            MiddleElidedLine {
                id: line
                name: row.name
                reason: row.reason
                nameFont: Typography.rounded(13.5, Font.Bold)
                reasonFont: Typography.rounded(13.5)
                availableWidth: lineBox.width
            }

            Row {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 0

                Text {
                    id: nameText
                    objectName: "rowName"
                    text: line.nameText
                    textFormat: Text.PlainText
                    font: line.nameFont
                    color: SV.ink
                    Accessible.ignored: true
                }

                Text {
                    objectName: "rowReason"
                    text: line.reasonText
                    textFormat: Text.PlainText
                    font: line.reasonFont
                    color: SV.sub
                    Accessible.ignored: true
                }
            }

            HoverToolTip {
                shown: area.containsMouse && !box.hovered
                text: row.shortPath
                delay: 800
            }
        }

        // The least room between the line and the size, on top of the row's spacing.
        Item {
            Layout.preferredWidth: 12
        }

        Label {
            Layout.preferredWidth: 90
            horizontalAlignment: Text.AlignRight
            text: row.sizeText
            font: Typography.tabular(13.5, Font.Bold)
            color: SV.ink
        }

        Label {
            Layout.preferredWidth: 100
            horizontalAlignment: Text.AlignRight
            text: row.dateText
            font: Typography.rounded(13.5)
            color: SV.sub
        }
    }

    Menu {
        id: menu
        objectName: "rowMenu"

        MenuItem {
            objectName: "rowMenuReveal"
            text: qsTr("Show in Folder")
            onTriggered: FileActions.reveal(row.url)
        }
        MenuItem {
            objectName: "rowMenuOpen"
            text: qsTr("Open")
            onTriggered: FileActions.open(row.url)
        }
        MenuSeparator {}
        MenuItem {
            objectName: "rowMenuTrash"
            text: qsTr("Move to Trash")
            onTriggered: row.viewModel.trashOne(row.url)
        }
    }
}
