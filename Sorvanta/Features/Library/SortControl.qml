import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Sorvanta.Design

// The segmented "Sort" control: one segment per order, the page's order selected. Choosing a
// segment asks the page to sort with `chosen`.
Rectangle {
    id: control

    required property var names   // the raw values in segment order
    required property string current
    signal chosen(string name)

    implicitWidth: 210
    implicitHeight: 28
    radius: 8
    color: SV.soft
    Accessible.role: Accessible.PageTabList
    Accessible.name: qsTr("Sort")

    RowLayout {
        anchors.fill: parent
        anchors.margins: 2
        spacing: 2

        Repeater {
            model: control.names

            delegate: AbstractButton {
                id: segment

                required property string modelData
                readonly property bool selected: modelData === control.current

                objectName: "sort_" + modelData
                Layout.fillWidth: true
                Layout.fillHeight: true
                // Not checkable: a click on the chosen segment would untick it and cut its tie to
                // the page's order. The page's order alone says which segment is chosen.
                checked: selected
                text: modelData
                Accessible.role: Accessible.PageTab
                Accessible.name: modelData
                Accessible.checkable: true
                Accessible.checked: selected
                onClicked: control.chosen(modelData)

                background: Rectangle {
                    radius: 6
                    color: segment.selected ? SV.card : "transparent"
                }
                contentItem: Label {
                    text: segment.text
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    font: Typography.rounded(12.5, segment.selected ? Font.DemiBold : Font.Normal)
                    color: SV.ink
                }
            }
        }
    }
}
