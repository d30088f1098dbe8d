import QtQuick
import QtQuick.Controls.Basic

// The tooltip every screen uses. Its text is drawn exactly as given: tooltips carry file names,
// paths and the text read from pictures, and the stock tooltip would render any markup in them
// as rich text (and fetch an image address written inside). Declare it in the item it belongs
// to, as `PlainToolTip { visible: area.containsMouse; text: …; delay: 800 }`.
ToolTip {
    id: tip

    contentItem: Text {
        text: tip.text
        textFormat: Text.PlainText
        font: tip.font
        wrapMode: Text.Wrap
        color: tip.palette.toolTipText
    }
}
