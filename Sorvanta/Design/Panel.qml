import QtQuick
import QtQuick.Layouts
import Qt5Compat.GraphicalEffects
import Sorvanta.Design

// The white rounded card that holds lists and blocks. It takes the full width offered (in a
// layout and when a width is set); its content sits at the top-left, inset by `padding`.
Item {
    id: panel

    required property real padding
    default property alias content: holder.data

    Layout.fillWidth: true
    implicitWidth: holder.childrenRect.width + 2 * padding
    implicitHeight: holder.childrenRect.height + 2 * padding

    // The shadow is drawn apart from the card, so that a renderer without effects still shows
    // the card.
    Rectangle {
        id: shape
        anchors.fill: parent
        radius: 22
        visible: false
    }
    DropShadow {
        anchors.fill: parent
        source: shape
        transparentBorder: true
        color: Qt.rgba(SV.shadow.r, SV.shadow.g, SV.shadow.b, SV.shadow.a * 0.25)
        radius: 18
        samples: 37
        horizontalOffset: 0
        verticalOffset: 12
    }
    Rectangle {
        anchors.fill: parent
        radius: 22
        color: SV.card
    }

    Item {
        id: holder
        x: panel.padding
        y: panel.padding
        width: Math.max(0, panel.width - 2 * panel.padding)
        height: Math.max(0, panel.height - 2 * panel.padding)
    }

    // Drawn over the content, inside the edge: with no padding the content meets the border.
    Rectangle {
        anchors.fill: parent
        radius: 22
        color: "transparent"
        border.width: 1
        border.color: Qt.rgba(0, 0, 0, 0.06)
    }
}
