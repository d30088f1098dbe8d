import QtQuick
import QtQuick.Controls.Basic as C
import QtQuick.Layouts
import Sorvanta.Design
import Sorvanta.Features.Split as Split
import Sorvanta.Features.Library as Library

// The two-pane mover: two folders side by side with the Move, Copy and Swap buttons between
// them and the key hints below. Move and Copy take the active side's selection to the other
// side's folder through the store; both sides are listed again after every file operation.
Item {
    id: split

    readonly property Split.SplitViewModel viewModel: model

    Accessible.role: Accessible.Pane
    Accessible.name: qsTr("Split view")

    Split.SplitViewModel {
        id: model
        store: AppStore
    }

    Component.onCompleted: model.appear()

    ColumnLayout {
        anchors.fill: parent
        spacing: 16

        Library.PageHeader {
            Layout.fillWidth: true
            title: qsTr("Split view")
            subtitle: model.subtitle
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0

            PaneView {
                objectName: "leftPane"
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredWidth: 1
                viewModel: model.leftView
                Accessible.name: qsTr("Left pane")
            }

            ColumnLayout {
                Layout.preferredWidth: 64
                Layout.fillHeight: true
                spacing: 8

                Item { Layout.fillHeight: true }

                MiddleButton {
                    objectName: "moveButton"
                    Layout.alignment: Qt.AlignHCenter
                    symbol: model.moveSymbol
                    label: qsTr("Move")
                    accent: true
                    help: model.moveHelp
                    enabled: model.canTransfer
                    onClicked: model.move()
                }

                MiddleButton {
                    objectName: "copyButton"
                    Layout.alignment: Qt.AlignHCenter
                    symbol: "doc.on.doc"
                    label: qsTr("Copy")
                    help: model.copyHelp
                    enabled: model.canTransfer
                    onClicked: model.copy()
                }

                MiddleButton {
                    objectName: "swapButton"
                    Layout.alignment: Qt.AlignHCenter
                    Layout.topMargin: 12
                    symbol: "arrow.left.arrow.right"
                    help: qsTr("Swap sides")
                    onClicked: model.swap()
                }

                Item { Layout.fillHeight: true }
            }

            PaneView {
                objectName: "rightPane"
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredWidth: 1
                viewModel: model.rightView
                Accessible.name: qsTr("Right pane")
            }
        }

        RowLayout {
            Layout.bottomMargin: 16
            spacing: 18

            Repeater {
                model: split.viewModel.hints
                KeyHint {
                    required property var modelData
                    key: modelData.key
                    caption: modelData.caption
                }
            }
        }
    }

    // Bound while the screen is shown: the page goes away with its keys.
    Shortcut {
        sequence: model.moveShortcut
        enabled: model.canTransfer
        context: Qt.WindowShortcut
        onActivated: model.move()
    }

    Shortcut {
        sequence: model.copyShortcut
        enabled: model.canTransfer
        context: Qt.WindowShortcut
        onActivated: model.copy()
    }
}
