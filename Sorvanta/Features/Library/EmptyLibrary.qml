import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Sorvanta.Design

// What a page shows in place of an empty list: the folder symbol and one line, in the middle of
// all the room the page gives it.
Item {
    id: empty

    required property string text

    Layout.fillWidth: true
    Layout.fillHeight: true

    ColumnLayout {
        anchors.centerIn: parent
        spacing: 8

        SymbolIcon {
            Layout.alignment: Qt.AlignHCenter
            name: "folder"
            size: 30
            color: SV.sub
        }
        Label {
            objectName: "emptyText"
            Layout.alignment: Qt.AlignHCenter
            text: empty.text
            textFormat: Text.PlainText
            font: Typography.rounded(14)
            color: SV.sub
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
}
