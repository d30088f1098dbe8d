import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Sorvanta.Design
import Sorvanta.Features.Library
import Sorvanta.Features.Screenshots

// The screenshots page: every screenshot by month, newest first, each with the first line of
// the text read from it; "Has text" narrows the page to those with text, and "Smart rename…"
// offers them to the smart rename sheet.
Item {
    id: view

    readonly property alias viewModel: vm
    readonly property real minColumn: 150
    readonly property real maxColumn: 210
    readonly property real columnSpacing: 12
    readonly property real usableWidth: list.width - 12
    readonly property real cellWidth: Math.min(maxColumn, (usableWidth + columnSpacing) / vm.columns - columnSpacing)
    // The block of columns sits in the middle when the columns reach their widest.
    readonly property real blockX: Math.max(0, (usableWidth - (vm.columns * (cellWidth + columnSpacing) - columnSpacing)) / 2)

    ScreenshotsViewModel {
        id: vm
        store: AppStore
        columns: Math.max(1, Math.floor((view.usableWidth + view.columnSpacing) / (view.minColumn + view.columnSpacing)))
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 16

        PageHeader {
            Layout.fillWidth: true
            title: qsTr("Screenshots")
            subtitle: vm.subtitle

            PillButton {
                objectName: "smartRenameButton"
                kind: "soft"
                pillHeight: 34
                text: qsTr("Smart rename…")
                enabled: vm.canSmartRename
                onClicked: vm.smartRename()
            }
            SortControl {
                objectName: "showPicker"
                implicitWidth: 170
                names: [qsTr("All"), qsTr("Has text")]
                current: vm.onlyText ? qsTr("Has text") : qsTr("All")
                Accessible.name: qsTr("Show")
                onChosen: name => vm.onlyText = (name === qsTr("Has text"))
            }
        }

        Rectangle {
            objectName: "oldShotsBanner"
            visible: vm.bannerShown
            Layout.fillWidth: true
            Layout.preferredHeight: 56
            radius: 18
            color: SV.greenSoft
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 18
                anchors.rightMargin: 10
                spacing: 12
                Row {
                    Accessible.role: Accessible.StaticText
                    Accessible.name: vm.bannerBytes + vm.bannerTail
                    Text {
                        text: vm.bannerBytes
                        font: Typography.rounded(14, Font.Bold)
                        color: SV.green
                        Accessible.ignored: true
                    }
                    Text {
                        text: vm.bannerTail
                        font: Typography.rounded(14)
                        color: SV.ink
                        Accessible.ignored: true
                    }
                }
                Item { Layout.fillWidth: true }
                PillButton {
                    objectName: "reviewButton"
                    kind: "card"
                    pillHeight: 34
                    text: qsTr("Review")
                    onClicked: vm.review()
                }
            }
        }

        EmptyLibrary {
            visible: vm.empty
            text: vm.emptyText
        }

        ListView {
            id: list
            objectName: "screenshotList"
            visible: !vm.empty
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: vm
            boundsBehavior: Flickable.StopAtBounds
            bottomMargin: 24
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
            Accessible.role: Accessible.List
            Accessible.name: qsTr("Screenshots")
            delegate: Loader {
                id: rowLoader
                required property int index
                required property string kind
                required property string heading
                required property string countText
                required property var tiles
                width: list.width
                sourceComponent: kind === "heading" ? headingRow : tileRow

                Component {
                    id: headingRow
                    RowLayout {
                        spacing: 8
                        // 22 between sections, 10 under the heading.
                        height: implicitHeight + (rowLoader.index > 0 ? 22 : 0) + 10
                        Label {
                            Layout.alignment: Qt.AlignBaseline
                            Layout.topMargin: rowLoader.index > 0 ? 22 : 0
                            text: rowLoader.heading
                            font: Typography.rounded(15, Font.ExtraBold)
                            color: SV.ink
                            Accessible.role: Accessible.Heading
                        }
                        Label {
                            Layout.alignment: Qt.AlignBaseline
                            // The same margin as the heading's, or the baselines part.
                            Layout.topMargin: rowLoader.index > 0 ? 22 : 0
                            text: rowLoader.countText
                            font: Typography.rounded(12.5)
                            color: SV.sub
                        }
                        Item { Layout.fillWidth: true }
                    }
                }
                Component {
                    id: tileRow
                    Item {
                        height: tilesRow.implicitHeight + 16
                        Row {
                            id: tilesRow
                            x: view.blockX
                            spacing: view.columnSpacing
                            // Counted, not handed the list: a row whose tiles change (a text read)
                            // keeps its tiles, so an open menu or tooltip stays.
                            Repeater {
                                model: rowLoader.tiles.length
                                delegate: ShotTile {
                                    required property int index
                                    width: view.cellWidth
                                    viewModel: vm
                                    shot: rowLoader.tiles[index]
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
