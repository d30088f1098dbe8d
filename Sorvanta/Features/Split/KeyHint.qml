import QtQuick
import QtQuick.Controls.Basic as C
import Sorvanta.Design

// One hint below the panes: a key text on a small soft tile, then what it does.
Row {
    id: hint

    property string key
    property string caption

    spacing: 6
    Accessible.role: Accessible.StaticText
    Accessible.name: key + " " + caption

    Rectangle {
        anchors.verticalCenter: parent.verticalCenter
        width: keyLabel.implicitWidth + 14
        height: keyLabel.implicitHeight + 4
        radius: 6
        color: SV.soft

        C.Label {
            id: keyLabel
            anchors.centerIn: parent
            text: hint.key
            textFormat: Text.PlainText
            font: Typography.rounded(11.5, Font.Bold)
            color: SV.ink
            Accessible.ignored: true
        }
    }

    C.Label {
        anchors.verticalCenter: parent.verticalCenter
        text: hint.caption
        textFormat: Text.PlainText
        font: Typography.rounded(12.5)
        color: SV.sub
        Accessible.ignored: true
    }
}
