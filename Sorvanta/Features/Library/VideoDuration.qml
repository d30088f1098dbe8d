import QtQuick
import QtQuick.Controls.Basic
import Sorvanta.Design
import Sorvanta.Features.Library

// The play-time badge: a dark plate with the clip's time (with `inverted`, a light plate with
// dark figures), nothing until the time is known. It asks for the time only while `active`, and
// a badge that leaves the screen takes its request back.
Rectangle {
    id: badge

    property url url
    property bool active: false
    property bool inverted: false

    readonly property string text: playTime.text

    visible: active && text !== ""
    implicitWidth: label.implicitWidth + 12
    implicitHeight: label.implicitHeight + 4
    radius: 6
    color: inverted ? Qt.rgba(1, 1, 1, 0.55) : Qt.rgba(0, 0, 0, 0.55)
    Accessible.role: Accessible.StaticText
    Accessible.name: text

    PlayTime {
        id: playTime
        url: badge.url
        active: badge.active
    }

    Label {
        id: label
        objectName: "playTime"
        anchors.centerIn: parent
        text: badge.text
        textFormat: Text.PlainText
        font: Typography.rounded(11, Font.Black)
        color: badge.inverted ? "black" : "white"
    }
}
