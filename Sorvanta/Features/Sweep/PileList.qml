import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Sorvanta.Design
import Sorvanta.Features.Sweep

// The selected pile in a card: its title, what it holds and the two trash buttons, then
// placeholder rows while a scan fills an empty pile, the empty state, or the rows.
Panel {
    id: list

    required property SweepViewModel viewModel

    padding: 16

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.bottomMargin: 8
            spacing: 10

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2

                Label {
                    objectName: "pileTitle"
                    text: list.viewModel.pileTitle
                    font: Typography.rounded(18, Font.ExtraBold)
                    color: SV.ink
                }

                Label {
                    objectName: "pileDetail"
                    Layout.fillWidth: true
                    text: list.viewModel.detailLine
                    elide: Text.ElideRight
                    font: Typography.rounded(12.5)
                    color: SV.sub
                }
            }

            PillButton {
                objectName: "trashSelected"
                kind: "soft"
                pillHeight: 34
                text: list.viewModel.trashSelectedLabel
                enabled: list.viewModel.canTrashSelected
                onClicked: list.viewModel.trashSelected()
            }

            PillButton {
                objectName: "trashAll"
                kind: "dark"
                pillHeight: 34
                text: list.viewModel.trashAllLabel
                enabled: list.viewModel.canTrashAll
                onClicked: list.viewModel.trashAll()
            }
        }

        SkeletonRows {
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: list.viewModel.body === "reading"
        }

        EmptyPile {
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: list.viewModel.body === "empty"
            text: list.viewModel.emptyText
        }

        ListView {
            id: rows
            objectName: "pileRows"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: list.viewModel.body === "list"
            clip: true
            spacing: 0
            // Only the rows in view (and a screen's worth around them) are ever built.
            model: visible ? StoreModels.selectedPileItems : null
            reuseItems: true
            boundsBehavior: Flickable.StopAtBounds
            Accessible.role: Accessible.List
            Accessible.name: list.viewModel.pileTitle
            ScrollBar.vertical: ScrollBar {
                id: scroller
                policy: ScrollBar.AlwaysOn
                contentItem: Rectangle {
                    implicitWidth: 6
                    radius: 3
                    color: SV.srgb(0, 0, 0, scroller.pressed ? 0.4 : 0.22)
                }
            }

            delegate: SweepRow {
                width: rows.width - 12
                viewModel: list.viewModel
            }
        }
    }
}
