import QtQuick
import Sorvanta.Design

// A small document glyph coloured and labelled by the file's extension. Set `ext` and `width`;
// the glyph is always 1.2 × its width high, and every measure is a fraction of the width.
Item {
    id: icon

    property string ext
    readonly property var kind: FileGlyphs.kind(ext)
    readonly property var layout: FileGlyphs.iconLayout(width)

    implicitWidth: 24
    height: layout.height

    // Decorative: the row or tile that shows the file carries its name.
    Accessible.ignored: true

    FoldedCorner {
        objectName: "page"
        anchors.fill: parent
        color: icon.kind.color
        radius: icon.layout.cornerRadius
    }

    Text {
        objectName: "badge"
        anchors.left: parent.left
        anchors.leftMargin: icon.layout.badgeLeading
        anchors.bottom: parent.bottom
        anchors.bottomMargin: icon.layout.badgeBottom
        text: icon.kind.label
        textFormat: Text.PlainText
        color: "white"
        font: Typography.rounded(icon.layout.badgeFontSize, Font.ExtraBold)
        Accessible.ignored: true
    }
}
