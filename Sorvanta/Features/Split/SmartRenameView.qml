import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Sorvanta.Design
import Sorvanta.Features.Split

// The smart rename sheet's content: the title, the naming options, every offered file with the
// name it would get, and Cancel and Rename. `closed()` asks the frame to end the presentation.
Rectangle {
    id: view

    signal closed()
    readonly property alias viewModel: vm

    function renameNow() {
        if (!vm.canRename)
            return
        vm.rename()
        view.closed()
    }

    implicitWidth: 760
    width: 760
    implicitHeight: stack.implicitHeight + 44
    color: SV.card

    SmartRenameViewModel {
        id: vm
        store: AppStore
    }

    ColumnLayout {
        id: stack
        anchors.fill: parent
        anchors.margins: 22
        spacing: 0

        ColumnLayout {
            spacing: 2
            Label {
                objectName: "renameTitle"
                text: vm.title
                textFormat: Text.PlainText
                font: Typography.rounded(20, Font.ExtraBold)
                color: SV.ink
            }
            Label {
                text: qsTr("Names are built from what’s written inside each picture or PDF.")
                font: Typography.rounded(13.5)
                color: SV.sub
            }
        }

        Rectangle {
            Layout.topMargin: 16
            Layout.fillWidth: true
            implicitHeight: options.implicitHeight + 24
            radius: 16
            color: SV.soft

            RowLayout {
                id: options
                anchors.fill: parent
                anchors.margins: 12
                spacing: 8

                RenameToken {
                    objectName: "useTextChip"
                    text: qsTr("Text inside · first line")
                    tint: Qt.rgba(155 / 255, 81 / 255, 224 / 255, 1)
                    on: vm.useText
                    onClicked: vm.useText = !vm.useText
                }
                Label {
                    text: "—"
                    font: Typography.rounded(15, Font.ExtraBold)
                    color: SV.sub
                }
                RenameToken {
                    objectName: "useDateChip"
                    text: qsTr("Date · 2026-10-14")
                    tint: Qt.rgba(255 / 255, 122 / 255, 26 / 255, 1)
                    on: vm.useDate
                    onClicked: vm.useDate = !vm.useDate
                }
                Item { Layout.fillWidth: true }
                RenameCheckBox {
                    objectName: "dashedBox"
                    text: qsTr("lowercase-with-dashes")
                    checked: vm.dashed
                    onToggled: vm.dashed = checked
                }
            }
        }

        Rectangle {
            Layout.topMargin: 14
            Layout.fillWidth: true
            implicitHeight: listStack.implicitHeight + 12
            radius: 16
            color: "transparent"
            border.width: 1
            border.color: SV.line

            ColumnLayout {
                id: listStack
                anchors.fill: parent
                anchors.margins: 6
                spacing: 0

                RowLayout {
                    Layout.fillWidth: true
                    Layout.leftMargin: 74
                    Layout.topMargin: 6
                    Layout.bottomMargin: 6
                    spacing: 0
                    Label {
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        text: qsTr("Now")
                        font: Typography.rounded(11.5, Font.Bold)
                        color: SV.sub
                    }
                    Label {
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        text: qsTr("After")
                        font: Typography.rounded(11.5, Font.Bold)
                        color: SV.sub
                    }
                }

                ListView {
                    id: list
                    objectName: "renameList"
                    Layout.fillWidth: true
                    implicitHeight: Math.min(contentHeight, 300)
                    clip: true
                    model: vm
                    boundsBehavior: Flickable.StopAtBounds
                    ScrollBar.vertical: ScrollBar { policy: list.contentHeight > list.height ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded }
                    Accessible.role: Accessible.List
                    Accessible.name: qsTr("Files to rename")
                    delegate: SmartRenameRow {
                        width: list.width
                        viewModel: vm
                    }
                }
            }
        }

        RowLayout {
            Layout.topMargin: 16
            Layout.fillWidth: true
            spacing: 8

            Label {
                text: qsTr("Taken names get “(2)”. You can undo with Ctrl+Z.")
                font: Typography.rounded(12.5)
                color: SV.sub
            }
            Item { Layout.fillWidth: true }
            PillButton {
                objectName: "cancelButton"
                kind: "soft"
                pillHeight: 38
                text: qsTr("Cancel")
                onClicked: view.closed()
            }
            PillButton {
                objectName: "renameButton"
                kind: "accent"
                pillHeight: 38
                text: vm.renameLabel
                enabled: vm.canRename
                onClicked: view.renameNow()
            }
        }
    }

    // The sheet's buttons answer Return (while Rename is enabled) and Escape.
    Shortcut {
        sequences: ["Return", "Enter"]
        enabled: vm.canRename
        onActivated: view.renameNow()
    }
    Shortcut {
        sequence: "Escape"
        onActivated: view.closed()
    }
}
