import QtQuick
import Sorvanta.Design

// A system symbol by the name the layouts use, drawn from the bundled icon font at `size`
// logical pixels. Decorative: the control that holds it carries the accessible name.
Text {
    id: icon

    property string name
    property real size: 14

    text: Symbols.glyph(name)
    color: SV.ink
    font: Typography.symbol(size)
    textFormat: Text.PlainText
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    renderType: Text.QtRendering
    Accessible.ignored: true
}
