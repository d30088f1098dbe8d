import QtQuick
import QtQuick.Layouts
import Sorvanta.Design
import Sorvanta.Features.Sweep

// Six still grey rows where a scan has not yet filled the pile.
Item {
    id: skeleton

    Accessible.role: Accessible.StaticText
    Accessible.name: qsTr("Reading this pile")

    Column {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.topMargin: 8
        spacing: 14

        Repeater {
            model: 6

            RowLayout {
                required property int index

                objectName: "skeletonRow_" + index
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.leftMargin: 12
                anchors.rightMargin: 12
                spacing: 12

                Rectangle { implicitWidth: 17; implicitHeight: 17; radius: 4; color: SV.soft }
                Rectangle { implicitWidth: 26; implicitHeight: 31; radius: 6; color: SV.soft }
                Rectangle {
                    objectName: "skeletonName"
                    implicitWidth: (index * 37) % 160 + 180
                    implicitHeight: 12
                    radius: 6
                    color: SV.soft
                }
                Item { Layout.fillWidth: true }
                Rectangle { implicitWidth: 60; implicitHeight: 12; radius: 6; color: SV.soft }
            }
        }
    }
}
