import QtQuick

// A plain tooltip for the items of long lists and grids (tiles, rows, copies): made only while
// `shown` (its owner hovered), so a screen of tiles holds one tooltip for the tile under the
// pointer instead of a popup per tile. It fills its owner, so the tooltip sits where it would
// sit on the owner itself. Declare it as `HoverToolTip { shown: area.containsMouse; text: … }`.
Loader {
    id: lazy

    property bool shown: false
    property string text
    property int delay: 800

    anchors.fill: parent
    active: shown
    sourceComponent: PlainToolTip {
        visible: lazy.shown
        text: lazy.text
        delay: lazy.delay
    }
}
