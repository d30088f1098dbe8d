import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Sorvanta.Design

// Nothing found yet while the first scan is still running.
Item {
    ColumnLayout {
        anchors.centerIn: parent
        spacing: 10

        BusyIndicator {
            Layout.alignment: Qt.AlignHCenter
            running: parent.visible
            implicitWidth: 48
            implicitHeight: 48
            Accessible.name: "Still reading"
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: "Still reading your folders…"
            font: Typography.rounded(18, Font.ExtraBold)
            color: SV.ink
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: "Results show up as soon as the first scan is done."
            font: Typography.rounded(14)
            color: SV.sub
        }
    }
}
