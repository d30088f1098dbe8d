import QtQuick
import QtQuick.Controls.Basic

// A menu item whose text is drawn exactly as given, for items that name a file or a folder: the
// stock item renders markup in its text.
MenuItem {
    id: item

    contentItem: Text {
        readonly property real arrowPadding: item.subMenu && item.arrow ? item.arrow.width + item.spacing : 0
        readonly property real indicatorPadding: item.checkable && item.indicator ? item.indicator.width + item.spacing : 0
        leftPadding: !item.mirrored ? indicatorPadding : arrowPadding
        rightPadding: item.mirrored ? indicatorPadding : arrowPadding

        text: item.text
        textFormat: Text.PlainText
        font: item.font
        color: item.palette.windowText
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
    }
}
