import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Sorvanta.Design

// One figure above the log: a small label over a large value in its tint.
Rectangle {
    id: tile

    required property string label
    required property string value
    required property color tint

    implicitHeight: column.implicitHeight + 24
    radius: 18
    color: SV.soft
    Accessible.role: Accessible.StaticText
    Accessible.name: label + ": " + value

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.leftMargin: 14
        anchors.rightMargin: 14
        anchors.topMargin: 12
        anchors.bottomMargin: 12
        spacing: 2
        Label {
            text: tile.label
            textFormat: Text.PlainText
            font: Typography.rounded(12)
            color: SV.sub
            Accessible.ignored: true
        }
        Label {
            objectName: "tileValue"
            text: tile.value
            textFormat: Text.PlainText
            font: Typography.tabular(22, Font.ExtraBold)
            color: tile.tint
            Accessible.ignored: true
        }
    }
}
