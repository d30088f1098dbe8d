import QtQuick
import QtQuick.Controls.Basic as C
import QtQuick.Dialogs
import QtQuick.Layouts
import Sorvanta.Design
import Sorvanta.Features.Split as Split

// One side of the mover: a card with the way up, the folder menu and the folder's place and
// count, above the list of its entries. Files dropped on the list are moved here, or copied
// with Ctrl held. Every decision is the view model's.
Rectangle {
    id: card

    required property Split.PaneViewModel viewModel
    readonly property Split.Pane pane: viewModel.pane
    readonly property bool targeted: dropArea.containsDrag && dropArea.acceptedDrag

    radius: 22
    color: viewModel.active ? SV.srgb(245, 248, 255) : SV.card
    border.width: viewModel.active ? 2 : 1
    border.color: viewModel.active ? SV.accent : SV.srgb(0, 0, 0, 0.07)
    Accessible.role: Accessible.Pane
    Accessible.description: viewModel.folderName

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 12
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            C.AbstractButton {
                id: upButton
                objectName: "upButton"
                implicitWidth: 30
                implicitHeight: 34
                enabled: card.pane.canGoUp
                hoverEnabled: true
                Accessible.role: Accessible.Button
                Accessible.name: qsTr("Up one folder")
                Accessible.description: qsTr("Up one folder")
                PlainToolTip {
                    visible: upButton.hovered
                    text: qsTr("Up one folder")
                    delay: 500
                }
                contentItem: SymbolIcon {
                    name: "chevron.left"
                    size: 12
                    opacity: upButton.enabled ? 1 : 0.3
                }
                background: null
                onClicked: { card.viewModel.activate(); card.viewModel.goUp() }
            }

            C.AbstractButton {
                id: folderButton
                objectName: "folderMenuButton"
                implicitWidth: folderRow.implicitWidth
                implicitHeight: 34
                Accessible.role: Accessible.ButtonMenu
                Accessible.name: card.viewModel.folderName
                contentItem: Row {
                    id: folderRow
                    spacing: 6
                    SymbolIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "folder.fill"
                        size: 14.5
                    }
                    C.Label {
                        anchors.verticalCenter: parent.verticalCenter
                        text: card.viewModel.folderName
                        textFormat: Text.PlainText
                        font: Typography.rounded(14.5, Font.ExtraBold)
                        color: SV.ink
                        Accessible.ignored: true
                    }
                }
                background: null
                onClicked: { card.viewModel.activate(); folderMenu.popup(folderButton, 0, folderButton.height) }
            }

            Item { Layout.fillWidth: true }

            C.Label {
                objectName: "infoLine"
                // Shortened from its start when the header runs out of room.
                Layout.fillWidth: true
                Layout.preferredWidth: implicitWidth
                horizontalAlignment: Text.AlignRight
                text: card.viewModel.infoLine
                textFormat: Text.PlainText
                elide: Text.ElideLeft
                maximumLineCount: 1
                font: Typography.rounded(12)
                color: SV.sub
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            ListView {
                id: list
                objectName: "paneList"
                anchors.fill: parent
                clip: true
                focus: true
                activeFocusOnTab: true
                model: card.pane
                currentIndex: card.pane.currentRow
                highlightFollowsCurrentItem: false
                boundsBehavior: Flickable.StopAtBounds
                interactive: false // a drag on a row carries files out; the wheel scrolls
                Accessible.role: Accessible.List
                Accessible.name: card.viewModel.folderName

                delegate: PaneRow {
                    width: ListView.view.width
                    viewModel: card.viewModel
                    onPressedRow: list.forceActiveFocus()
                }

                Keys.onPressed: event => {
                    if (event.matches(StandardKey.SelectAll)) {
                        card.pane.selectAll()
                        event.accepted = true
                    } else if (event.key === Qt.Key_Up || event.key === Qt.Key_Down) {
                        card.pane.stepRow(event.key === Qt.Key_Up ? -1 : 1, event.modifiers)
                        event.accepted = true
                    }
                }

                C.ScrollBar.vertical: C.ScrollBar {}
            }

            MouseArea {
                // The wheel scrolls the list; clicks go through to the rows.
                anchors.fill: parent
                acceptedButtons: Qt.NoButton
                onWheel: wheel => {
                    const bottom = Math.max(0, list.contentHeight - list.height)
                    list.contentY = Math.max(0, Math.min(bottom, list.contentY - wheel.angleDelta.y))
                }
            }

            DropArea {
                id: dropArea
                property bool acceptedDrag: false
                objectName: "dropArea"
                anchors.fill: parent
                onEntered: drag => {
                    acceptedDrag = card.viewModel.accepts(drag.urls)
                    drag.accepted = acceptedDrag
                }
                onExited: acceptedDrag = false
                onDropped: drop => {
                    acceptedDrag = false
                    // Reported as a copy whatever was done here: the store has done the move, so
                    // the program the files came from must delete nothing.
                    if (card.viewModel.dropHere(drop.urls))
                        drop.accept(Qt.CopyAction)
                    else
                        drop.accepted = false
                }
            }

            DropOverlay {
                anchors.fill: parent
                visible: card.targeted
            }
        }
    }

    // Above everything on the card, rows and buttons included: a press anywhere makes this pane
    // the active one and then goes on to what lies under it. A press on a row that is already
    // selected changes no selection, so the rows' own clicks cannot be relied on for this.
    MouseArea {
        objectName: "activateArea"
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onPressed: mouse => {
            card.viewModel.activate()
            mouse.accepted = false
        }
    }

    C.Menu {
        id: folderMenu

        C.MenuItem {
            text: card.viewModel.folderMenu[0]
            onTriggered: card.viewModel.goTo(text)
        }
        C.MenuItem {
            text: card.viewModel.folderMenu[1]
            onTriggered: card.viewModel.goTo(text)
        }
        C.MenuItem {
            text: card.viewModel.folderMenu[2]
            onTriggered: card.viewModel.goTo(text)
        }
        C.MenuSeparator {}
        C.MenuItem {
            text: qsTr("Choose…")
            onTriggered: chooser.open()
        }
    }

    FolderDialog {
        id: chooser
        currentFolder: card.pane.folder
        onAccepted: card.viewModel.choose(selectedFolder)
    }
}
