import QtQuick
import QtQuick.Controls.Basic

// A lazily built grid whose columns adapt to its width: as many columns of at least `minColumn`
// as fit with `columnSpacing` between them, each at most `maxColumn` wide, the columns centred.
// Delegates get `cellContentWidth`, the width of the cell without the spacing.
Item {
    id: grid

    required property real minColumn
    required property real maxColumn
    required property real columnSpacing
    required property real rowSpacing
    required property real tileHeight
    property alias model: view.model
    property alias delegate: view.delegate
    property alias count: view.count
    property alias interactive: view.interactive
    property alias bottomMargin: view.bottomMargin
    property bool scrollBarShown: true
    readonly property alias view: view
    readonly property alias cellHeight: view.cellHeight

    // The width the columns share: the scroll bar keeps its own strip.
    readonly property real usableWidth: width - (scrollBarShown ? bar.width + 6 : 0)
    readonly property int columns: Math.max(1, Math.floor((usableWidth + columnSpacing) / (minColumn + columnSpacing)))
    readonly property real cellContentWidth: Math.max(1, Math.min(maxColumn, (usableWidth + columnSpacing) / columns - columnSpacing))

    GridView {
        id: view
        // Each cell carries the spacing on its right, so the last column's spacing hangs past
        // the visible block, which sits in the middle.
        width: grid.columns * cellWidth
        height: parent.height
        x: Math.max(0, (grid.usableWidth + grid.columnSpacing - width) / 2)
        clip: true
        cellWidth: grid.cellContentWidth + grid.columnSpacing
        cellHeight: grid.tileHeight + grid.rowSpacing
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: bar
    }

    ScrollBar {
        id: bar
        visible: grid.scrollBarShown
        policy: ScrollBar.AlwaysOn
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.right: parent.right
    }
}
