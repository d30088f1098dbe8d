import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Sorvanta.Design
import Sorvanta.Features.Library

// What arrived in the last seven days, in the groups "Today", "Yesterday" and "Earlier this
// week", each a grid of at most 60 tiles.
ColumnLayout {
    id: page

    objectName: "recentPage"
    spacing: 18

    RecentViewModel {
        id: recent
        store: AppStore
    }

    PageHeader {
        Layout.fillWidth: true
        title: qsTr("Recent")
        subtitle: recent.subtitle
    }

    EmptyLibrary {
        visible: recent.empty
        text: recent.emptyText
    }

    // One lazily built list of heading rows and rows of tiles: only the rows in view make tiles.
    // The columns adapt to the width, each 140 to 200 wide and 12 apart, the block centred.
    ListView {
        id: list
        objectName: "recentList"

        readonly property real minColumn: 140
        readonly property real maxColumn: 200
        readonly property real columnSpacing: 12
        // The scroll bar keeps its own strip.
        readonly property real usableWidth: width - 14
        readonly property real cellWidth: Math.min(maxColumn, (usableWidth + columnSpacing) / recent.columns - columnSpacing)
        readonly property real blockX: Math.max(0, (usableWidth - (recent.columns * (cellWidth + columnSpacing) - columnSpacing)) / 2)

        visible: !recent.empty
        Layout.fillWidth: true
        Layout.fillHeight: true
        clip: true
        model: recent.rows
        boundsBehavior: Flickable.StopAtBounds
        bottomMargin: 24
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AlwaysOn }
        Accessible.role: Accessible.List
        Accessible.name: qsTr("Recent")

        Binding {
            target: recent
            property: "columns"
            value: Math.max(1, Math.floor((list.usableWidth + list.columnSpacing) / (list.minColumn + list.columnSpacing)))
        }

        delegate: Loader {
            id: rowLoader
            required property string kind
            required property string title
            required property string countText
            required property bool spaced
            required property var tiles
            width: list.width
            sourceComponent: kind === "heading" ? headingRow : tileRow

            Component {
                id: headingRow
                // 22 above a group that follows another, 10 under the heading; the title and
                // its count share the first baseline.
                Item {
                    implicitHeight: header.implicitHeight + (rowLoader.spaced ? 22 : 0) + 10
                    RowLayout {
                        id: header
                        y: rowLoader.spaced ? 22 : 0
                        spacing: 8
                        Label {
                            Layout.alignment: Qt.AlignBaseline
                            text: rowLoader.title
                            font: Typography.rounded(15, Font.Black)
                            color: SV.ink
                            Accessible.role: Accessible.Heading
                            Accessible.name: text
                        }
                        Label {
                            objectName: "groupCount"
                            Layout.alignment: Qt.AlignBaseline
                            text: rowLoader.countText
                            font: Typography.rounded(12.5)
                            color: SV.sub
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                        }
                    }
                }
            }
            Component {
                id: tileRow
                Item {
                    implicitHeight: 160 + 16
                    Row {
                        x: list.blockX
                        spacing: list.columnSpacing
                        Repeater {
                            model: rowLoader.tiles
                            delegate: FileTile {
                                required property var modelData
                                width: list.cellWidth
                                url: modelData.url
                                name: modelData.name
                                shortPath: modelData.shortPath
                                dateText: modelData.dateText
                                sizeText: modelData.sizeText
                                video: modelData.isClip
                            }
                        }
                    }
                }
            }
        }
    }
}
