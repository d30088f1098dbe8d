// Every pill kind at rest, pressed and disabled, at two caller heights; below them a pill
// stretched wider than its label, which stays in the middle.
import QtQuick
import QtQuick.Layouts
import Sorvanta.Design

Rectangle {
    width: 560
    height: grid.implicitHeight + 90
    color: SV.window

    PillButton {
        x: 20
        y: grid.y + grid.implicitHeight + 16
        width: 300
        kind: "dark"
        pillHeight: 34
        text: "Review in Sweep"
    }

    GridLayout {
        id: grid
        x: 20
        y: 20
        columns: 4
        columnSpacing: 16
        rowSpacing: 12

        Repeater {
            model: PillButtonStyle.kinds
            delegate: Item {
                required property string modelData
                required property int index
                Layout.row: index
                Layout.column: 0
                implicitWidth: 70
                implicitHeight: 40
                Text { anchors.verticalCenter: parent.verticalCenter; text: parent.modelData; color: SV.sub; font: Typography.rounded(12) }
            }
        }
        Repeater {
            model: PillButtonStyle.kinds
            delegate: PillButton {
                required property string modelData
                required property int index
                Layout.row: index
                Layout.column: 1
                kind: modelData
                pillHeight: 34
                text: "Scan again"
                symbol: "arrow.clockwise"
            }
        }
        Repeater {
            model: PillButtonStyle.kinds
            delegate: PillButton {
                required property string modelData
                required property int index
                Layout.row: index
                Layout.column: 2
                kind: modelData
                pillHeight: 40
                text: "Pressed"
                down: true
            }
        }
        Repeater {
            model: PillButtonStyle.kinds
            delegate: PillButton {
                required property string modelData
                required property int index
                Layout.row: index
                Layout.column: 3
                kind: modelData
                pillHeight: 34
                text: "Disabled"
                enabled: false
            }
        }
    }
}
