import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Qt5Compat.GraphicalEffects
import Sorvanta.Design

// The folder illustration: up to three fanned cards behind a frosted front panel, a tilted badge
// and an optional caption, always 140 × 112. Shadows and the frost are effects drawn apart from
// the shapes, so that a renderer without effects still draws every shape.
Item {
    id: folder

    required property var cards        // list of colours; only the first three are drawn
    required property string badge
    required property color badgeColor
    property bool dimmed: false
    property color back: SV.fback
    property color front: Qt.rgba(1, 1, 1, 0.45)
    property string caption            // empty: no caption

    function tone(color) { return FrostedFolderLayout.tone(color, dimmed) }

    width: 140
    height: 112
    implicitWidth: 140
    implicitHeight: 112
    // A layout that offers more or less space does not resize it.
    Layout.minimumWidth: 140
    Layout.maximumWidth: 140
    Layout.minimumHeight: 112
    Layout.maximumHeight: 112
    opacity: dimmed ? 0.55 : 1
    Accessible.role: Accessible.Graphic
    Accessible.name: caption === "" ? badge : badge + " " + caption

    // What the front panel frosts: the tab, the back wall and the cards.
    Item {
        id: behind
        anchors.fill: parent

        // The tab: top corners rounded, bottom square.
        Item {
            x: 6; y: 4; width: 56; height: 20
            clip: true
            Rectangle { width: 56; height: 30; radius: 10; color: folder.tone(folder.back) }
        }
        Rectangle { x: 6; y: 14; width: 128; height: 98; radius: 16; color: folder.tone(folder.back) }

        Repeater {
            model: FrostedFolderLayout.cards(folder.cards)
            delegate: Item {
                required property var modelData
                x: modelData.x
                y: modelData.y
                width: 52
                height: 62
                rotation: modelData.rotation
                antialiasing: true

                Rectangle { id: cardShape; anchors.fill: parent; radius: 8; visible: false }
                DropShadow {
                    anchors.fill: parent
                    source: cardShape
                    transparentBorder: true
                    color: Qt.rgba(0, 0, 0, 0.25)
                    radius: 4
                    samples: 9
                    verticalOffset: 3
                }
                Rectangle {
                    anchors.fill: parent
                    radius: 8
                    antialiasing: true
                    color: folder.tone(modelData.color)
                    border.width: 3
                    border.color: "white"
                }
            }
        }
    }

    // The front panel: what lies behind it, blurred, under the `front` tint.
    Item {
        id: frontPanel
        x: 0; y: 40; width: 140; height: 72

        Rectangle { id: frontShape; anchors.fill: parent; radius: 16; visible: false }
        DropShadow {
            anchors.fill: parent
            source: frontShape
            transparentBorder: true
            color: Qt.rgba(SV.shadow.r, SV.shadow.g, SV.shadow.b, SV.shadow.a * 0.35)
            radius: 10
            samples: 21
            verticalOffset: 8
        }
        ShaderEffectSource {
            id: behindPanel
            anchors.fill: parent
            sourceItem: behind
            sourceRect: Qt.rect(frontPanel.x, frontPanel.y, frontPanel.width, frontPanel.height)
            visible: false
        }
        FastBlur { id: frost; anchors.fill: parent; source: behindPanel; radius: 32; visible: false }
        OpacityMask { anchors.fill: parent; source: frost; maskSource: frontShape }
        // The material's own milky layer, then the caller's tint.
        Rectangle { anchors.fill: parent; radius: 16; color: Qt.rgba(0.97, 0.97, 0.98, 0.5) }
        Rectangle { anchors.fill: parent; radius: 16; color: folder.tone(folder.front) }
        Rectangle {
            anchors.fill: parent
            radius: 16
            color: "transparent"
            border.width: 1
            border.color: Qt.rgba(1, 1, 1, 0.9)
        }

        // The badge, tilted, 10 inside the bottom-left corner.
        Rectangle {
            x: 10
            y: parent.height - 10 - height
            width: badgeText.implicitWidth + 12
            height: badgeText.implicitHeight + 6
            radius: 7
            rotation: -6
            antialiasing: true
            color: folder.tone(folder.badgeColor)
            Text {
                id: badgeText
                anchors.centerIn: parent
                text: folder.badge
                textFormat: Text.PlainText
                font: Typography.rounded(10, Font.ExtraBold)
                color: "white"
            }
        }

        T.Label {
            visible: folder.caption !== ""
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            padding: 11
            text: folder.caption
            textFormat: Text.PlainText
            font: Typography.rounded(11, Font.Bold)
            color: Qt.rgba(SV.ink.r, SV.ink.g, SV.ink.b, 0.65)
        }
    }
}
