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

    ScrollView {
        id: scroller
        visible: !recent.empty
        Layout.fillWidth: true
        Layout.fillHeight: true
        contentWidth: availableWidth
        clip: true
        ScrollBar.vertical.policy: ScrollBar.AlwaysOn

        ColumnLayout {
            width: scroller.availableWidth - 14
            spacing: 22

            Repeater {
                model: recent.groups

                delegate: ColumnLayout {
                    id: group

                    required property var modelData

                    Layout.fillWidth: true
                    spacing: 10

                    RowLayout {
                        spacing: 8
                        Label {
                            text: group.modelData.title
                            font: Typography.rounded(15, Font.Black)
                            color: SV.ink
                            Accessible.role: Accessible.Heading
                            Accessible.name: text
                        }
                        Label {
                            objectName: "groupCount"
                            text: group.modelData.countText
                            font: Typography.rounded(12.5)
                            color: SV.sub
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                        }
                    }

                    AdaptiveGrid {
                        id: grid
                        Layout.fillWidth: true
                        // At most 60 tiles: the group's grid is as tall as its rows.
                        Layout.preferredHeight: Math.ceil(count / columns) * cellHeight
                        interactive: false
                        model: group.modelData.files
                        minColumn: 140
                        maxColumn: 200
                        columnSpacing: 12
                        rowSpacing: 16
                        tileHeight: 160
                        scrollBarShown: false
                        Accessible.role: Accessible.List
                        Accessible.name: group.modelData.title

                        delegate: FileTile {
                            required property bool isClip
                            width: grid.cellContentWidth
                            video: isClip
                        }
                    }
                }
            }

            Item {
                Layout.preferredHeight: 24 - 22
            }
        }
    }
}
