import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Sorvanta.Design
import Sorvanta.Features.Sweep

// A pile with nothing in it after the scan.
Item {
    id: empty

    property string text

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width, 380)
        spacing: 8

        SymbolIcon {
            Layout.alignment: Qt.AlignHCenter
            name: "checkmark.circle.fill"
            size: 34
            color: SV.green
        }

        Label {
            Layout.alignment: Qt.AlignHCenter
            text: qsTr("Nothing here")
            font: Typography.rounded(18, Font.ExtraBold)
            color: SV.ink
        }

        Label {
            objectName: "emptyText"
            Layout.fillWidth: true
            Layout.maximumWidth: 380
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: empty.text
            font: Typography.rounded(13.5)
            color: SV.sub
        }
    }
}
