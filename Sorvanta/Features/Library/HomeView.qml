import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Qt5Compat.GraphicalEffects
import Sorvanta.Design
import Sorvanta.Features.Library

// The start page: the greeting, the ask bar, the shelf and apps folders, the piles worth a sweep
// and what just landed. Every control moves the store to another section or pile.
Flickable {
    id: page

    objectName: "homePage"
    contentWidth: width
    contentHeight: column.implicitHeight + 24
    clip: true
    boundsBehavior: Flickable.StopAtBounds

    HomeViewModel {
        id: home
        store: AppStore
    }

    ColumnLayout {
        id: column
        width: page.width
        spacing: 22

        // Header.
        RowLayout {
            Layout.fillWidth: true

            ColumnLayout {
                spacing: 2
                Label {
                    objectName: "greeting"
                    text: home.greeting
                    font: Typography.rounded(28, Font.Black)
                    color: SV.ink
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                Label {
                    objectName: "homeSubtitle"
                    text: home.subtitle
                    font: Typography.rounded(14)
                    color: SV.sub
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
            Item {
                Layout.fillWidth: true
            }
            AbstractButton {
                id: freed
                visible: home.freedShown
                implicitHeight: 34
                leftPadding: 14
                rightPadding: 14
                text: home.freedText
                Accessible.role: Accessible.Button
                Accessible.name: text
                onClicked: home.openSection("activity")
                background: Rectangle {
                    radius: height / 2
                    color: SV.greenSoft
                }
                contentItem: Row {
                    spacing: 6
                    SymbolIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "checkmark"
                        size: 13.5
                        color: SV.green
                    }
                    Label {
                        anchors.verticalCenter: parent.verticalCenter
                        text: freed.text
                        font: Typography.rounded(13.5, Font.Black)
                        color: SV.green
                    }
                }
            }
        }

        // Ask bar.
        AbstractButton {
            id: askBar
            objectName: "askBar"
            Layout.fillWidth: true
            implicitHeight: 54
            leftPadding: 20
            rightPadding: 10
            Accessible.role: Accessible.Button
            Accessible.name: qsTr("Ask for any file")
            onClicked: home.openSection("search")
            background: Item {
                Rectangle {
                    id: barShape
                    anchors.fill: parent
                    radius: height / 2
                    visible: false
                }
                DropShadow {
                    anchors.fill: parent
                    source: barShape
                    transparentBorder: true
                    horizontalOffset: 0
                    verticalOffset: 8
                    radius: 12
                    samples: 25
                    color: Qt.rgba(SV.shadow.r, SV.shadow.g, SV.shadow.b, SV.shadow.a * 0.18)
                }
                Rectangle {
                    anchors.fill: parent
                    radius: height / 2
                    color: SV.card
                    border.width: 1
                    border.color: Qt.rgba(0, 0, 0, 0.08)
                }
            }
            contentItem: RowLayout {
                spacing: 12
                SymbolIcon {
                    name: "magnifyingglass"
                    size: 17
                    color: SV.accent
                }
                Label {
                    Layout.fillWidth: true
                    textFormat: Text.StyledText
                    elide: Text.ElideRight
                    text: "<font color='" + SV.ink + "'>Ask for any file — </font><font color='" + SV.sub
                          + "'>“pdfs from gmail last month”, “wifi password”</font>"
                    font: Typography.rounded(15.5, Font.DemiBold)
                }
                Label {
                    text: "Ctrl+F"
                    font: Typography.rounded(12, Font.Bold)
                    color: SV.sub
                    leftPadding: 12
                    rightPadding: 12
                    topPadding: 6
                    bottomPadding: 6
                    background: Rectangle {
                        radius: height / 2
                        color: SV.soft
                    }
                }
            }
        }

        // Folders. A positioner rather than a layout: the folders arrive as a new list whenever
        // the store changes, and a layout of Qt 6.4 leaves the delegates a Repeater makes again
        // unarranged, all on top of each other.
        Row {
            id: folderRow
            Layout.fillWidth: true

            Repeater {
                model: home.folders

                delegate: AbstractButton {
                    id: folderButton

                    required property var modelData

                    objectName: "folder_" + modelData.title
                    width: folderRow.width / 6
                    Accessible.role: Accessible.Button
                    Accessible.name: modelData.title + " " + modelData.countText
                    onClicked: home.openFolder(modelData.shelf)
                    background: null
                    contentItem: ColumnLayout {
                        spacing: 0
                        FrostedFolder {
                            Layout.alignment: Qt.AlignHCenter
                            cards: folderButton.modelData.cards
                            badge: folderButton.modelData.badge
                            badgeColor: folderButton.modelData.badgeColor
                            back: folderButton.modelData.back
                            front: folderButton.modelData.front
                            caption: folderButton.modelData.caption
                        }
                        Label {
                            Layout.alignment: Qt.AlignHCenter
                            Layout.topMargin: 8
                            text: folderButton.modelData.title
                            font: Typography.rounded(15, Font.Bold)
                            color: SV.ink
                        }
                        Label {
                            Layout.alignment: Qt.AlignHCenter
                            Layout.topMargin: 3
                            text: folderButton.modelData.countText
                            font: Typography.rounded(12)
                            color: SV.sub
                            leftPadding: 9
                            rightPadding: 9
                            topPadding: 2
                            bottomPadding: 2
                            background: Rectangle {
                                radius: height / 2
                                color: SV.soft
                            }
                        }
                    }
                }
            }
        }

        // Worth a sweep.
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 10

            SectionHeader {
                title: qsTr("Worth a sweep")
                link: home.sweepLink
                onActivated: home.openSection("sweep")
            }
            // A positioner for the reason the folders have one.
            Row {
                id: cardRow
                Layout.fillWidth: true
                spacing: 10

                Repeater {
                    id: cards
                    model: home.sweepCards

                    delegate: AbstractButton {
                        id: card

                        required property var modelData

                        objectName: "sweepCard_" + modelData.pile
                        width: (cardRow.width - cardRow.spacing * (cards.count - 1)) / Math.max(1, cards.count)
                        height: Math.max(92, implicitHeight)
                        leftPadding: 14
                        rightPadding: 14
                        topPadding: 12
                        bottomPadding: 12
                        Accessible.role: Accessible.Button
                        Accessible.name: modelData.title + ", " + modelData.value
                        onClicked: home.openPile(modelData.pile)
                        background: Rectangle {
                            radius: 18
                            color: SV.soft

                            Label {
                                anchors.right: parent.right
                                anchors.top: parent.top
                                anchors.margins: 12
                                rotation: 6
                                text: card.modelData.tag
                                font: Typography.rounded(10, Font.Black)
                                color: "white"
                                leftPadding: 6
                                rightPadding: 6
                                topPadding: 3
                                bottomPadding: 3
                                background: Rectangle {
                                    radius: 7
                                    color: card.modelData.tagColor
                                }
                            }
                        }
                        contentItem: ColumnLayout {
                            spacing: 2
                            Label {
                                text: card.modelData.title
                                font: Typography.rounded(12)
                                color: SV.sub
                            }
                            Label {
                                objectName: "cardValue"
                                text: card.modelData.value
                                font: Typography.rounded(20, Font.Black)
                                color: card.modelData.valueColor
                            }
                            Label {
                                Layout.fillWidth: true
                                text: card.modelData.note
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                font: Typography.rounded(12)
                                color: SV.sub
                            }
                            Item {
                                Layout.fillHeight: true
                            }
                        }
                    }
                }
            }
        }

        // Just landed.
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 10

            SectionHeader {
                title: qsTr("Just landed")
                link: qsTr("See all recent")
                onActivated: home.openSection("recent")
            }
            GridLayout {
                Layout.fillWidth: true
                columns: 6
                columnSpacing: 10
                rowSpacing: 10

                Repeater {
                    model: home.landed

                    delegate: Item {
                        id: landedTile

                        required property url url
                        required property string name
                        required property string ext
                        required property string shortPath
                        required property string arrivalText

                        Layout.fillWidth: true
                        Layout.preferredWidth: 10
                        implicitHeight: tileRow.implicitHeight
                        Accessible.role: Accessible.ListItem
                        Accessible.name: name + ", " + arrivalText

                        RowLayout {
                            id: tileRow
                            width: parent.width
                            spacing: 8
                            FileIcon {
                                ext: landedTile.ext
                                width: 32
                            }
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 1
                                Label {
                                    Layout.fillWidth: true
                                    text: landedTile.name
                                    textFormat: Text.PlainText
                                    elide: Text.ElideMiddle
                                    maximumLineCount: 1
                                    font: Typography.rounded(12.5, Font.Bold)
                                    color: SV.ink
                                }
                                Label {
                                    text: landedTile.arrivalText
                                    textFormat: Text.PlainText
                                    font: Typography.rounded(12)
                                    color: SV.sub
                                }
                            }
                        }
                        MouseArea {
                            id: landedArea
                            anchors.fill: parent
                            acceptedButtons: Qt.LeftButton | Qt.RightButton
                            hoverEnabled: true
                            onDoubleClicked: mouse => {
                                if (mouse.button === Qt.LeftButton)
                                    FileActions.open(landedTile.url)
                            }
                            onClicked: mouse => {
                                if (mouse.button === Qt.RightButton)
                                    landedMenu.popup()
                            }
                        }
                        HoverToolTip {
                            shown: landedArea.containsMouse
                            text: landedTile.shortPath
                            delay: 800
                        }
                        FileContextMenu {
                            id: landedMenu
                            url: landedTile.url
                        }
                    }
                }
            }
        }
    }
}
