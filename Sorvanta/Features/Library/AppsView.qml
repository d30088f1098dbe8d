import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Sorvanta.Design
import Sorvanta.Features.Library

// The installed apps as tiles: icon, name and when each was last opened. A double click opens
// the app; its menu opens it or shows its entry in the file manager.
ColumnLayout {
    id: page

    objectName: "appsPage"
    spacing: 18

    AppsViewModel {
        id: apps
        store: AppStore
    }

    PageHeader {
        Layout.fillWidth: true
        title: qsTr("Apps")
        subtitle: apps.subtitle
    }

    AdaptiveGrid {
        id: grid
        objectName: "appsGrid"
        Layout.fillWidth: true
        Layout.fillHeight: true
        model: apps.apps
        minColumn: 120
        maxColumn: 160
        columnSpacing: 12
        rowSpacing: 22
        tileHeight: 72 + 6 + 16 + 6 + 14
        bottomMargin: 24
        Accessible.role: Accessible.List
        Accessible.name: qsTr("Apps")

        delegate: Item {
            id: tile

            required property url url
            required property string name
            required property string ageText
            required property bool stale
            required property url iconSource

            objectName: "appTile_" + name
            width: grid.cellContentWidth
            height: grid.tileHeight
            Accessible.role: Accessible.Button
            Accessible.name: name + ", " + ageText

            ColumnLayout {
                anchors.horizontalCenter: parent.horizontalCenter
                width: parent.width
                spacing: 6

                Item {
                    Layout.alignment: Qt.AlignHCenter
                    Layout.preferredWidth: 72
                    Layout.preferredHeight: 72

                    Image {
                        id: icon
                        anchors.fill: parent
                        source: tile.iconSource
                        sourceSize: Qt.size(144, 144)
                        asynchronous: true
                        fillMode: Image.Stretch
                    }
                    // The generic glyph where the entry names no icon the theme has.
                    Rectangle {
                        anchors.fill: parent
                        visible: icon.status !== Image.Ready
                        radius: 16
                        color: SV.soft
                        SymbolIcon {
                            anchors.centerIn: parent
                            name: "app"
                            size: 36
                            color: SV.sub
                        }
                    }
                }
                Label {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: tile.name
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font: Typography.rounded(12.5, Font.Bold)
                    color: SV.ink
                    Accessible.ignored: true
                }
                Label {
                    objectName: "appAge"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: tile.ageText
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font: Typography.rounded(11.5)
                    color: tile.stale ? SV.srgb(255, 69, 58) : SV.sub
                    Accessible.ignored: true
                }
            }

            MouseArea {
                anchors.fill: parent
                acceptedButtons: Qt.LeftButton | Qt.RightButton
                onDoubleClicked: mouse => {
                    if (mouse.button === Qt.LeftButton)
                        apps.open(tile.url)
                }
                onClicked: mouse => {
                    if (mouse.button === Qt.RightButton)
                        menu.popup()
                }
            }

            Menu {
                id: menu
                MenuItem {
                    text: qsTr("Open")
                    onTriggered: apps.open(tile.url)
                }
                MenuItem {
                    text: qsTr("Show in Folder")
                    onTriggered: FileActions.reveal(tile.url)
                }
            }
        }
    }
}
