import QtQuick
import QtQuick.Controls.Basic

// A lazily built grid whose columns adapt to its width: as many columns of at least `minColumn`
// as fit with `columnSpacing` between them, each at most `maxColumn` wide, the columns centred.
// Delegates get `cellContentWidth`, the width of the cell without the spacing.
GridView {
    id: grid

    required property real minColumn
    required property real maxColumn
    required property real columnSpacing
    required property real rowSpacing
    required property real tileHeight

    readonly property int columns: Math.max(1, Math.floor((width + columnSpacing) / (minColumn + columnSpacing)))
    readonly property real cellContentWidth: Math.min(maxColumn, (width + columnSpacing) / columns - columnSpacing)

    clip: true
    cellWidth: cellContentWidth + columnSpacing
    cellHeight: tileHeight + rowSpacing
    // The columns in the middle of the width.
    leftMargin: Math.max(0, (width - columns * cellWidth + columnSpacing) / 2)
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar {
        policy: ScrollBar.AlwaysOn
    }
}
