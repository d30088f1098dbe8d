import QtQuick
import QtQuick.Controls.Basic as C
import QtQuick.Shapes
import Sorvanta.Design

// Shown over a pane's list while files hover over it: a dashed accent outline on a faint
// accent fill, and what letting go will do. It takes no clicks or drops itself.
Item {
    id: overlay

    Rectangle {
        anchors.fill: parent
        radius: 16
        color: SV.srgb(47, 107, 255, 0.06)
    }

    Shape {
        anchors.fill: parent
        ShapePath {
            strokeColor: SV.accent
            strokeWidth: 2
            fillColor: "transparent"
            strokeStyle: ShapePath.DashLine
            dashPattern: [3, 2.5] // in stroke widths: 6 long, 5 apart
            capStyle: ShapePath.FlatCap
            startX: 17; startY: 1
            PathLine { x: overlay.width - 17; y: 1 }
            PathArc { x: overlay.width - 1; y: 17; radiusX: 16; radiusY: 16 }
            PathLine { x: overlay.width - 1; y: overlay.height - 17 }
            PathArc { x: overlay.width - 17; y: overlay.height - 1; radiusX: 16; radiusY: 16 }
            PathLine { x: 17; y: overlay.height - 1 }
            PathArc { x: 1; y: overlay.height - 17; radiusX: 16; radiusY: 16 }
            PathLine { x: 1; y: 17 }
            PathArc { x: 17; y: 1; radiusX: 16; radiusY: 16 }
        }
    }

    Column {
        anchors.centerIn: parent
        spacing: 4

        C.Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Drop to move here")
            font: Typography.rounded(15, Font.ExtraBold)
            color: SV.accent
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        C.Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Hold Ctrl to copy instead")
            font: Typography.rounded(12.5)
            color: SV.sub
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
}
