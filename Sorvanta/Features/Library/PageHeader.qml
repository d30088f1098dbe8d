import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Sorvanta.Design

// The title block of a library page: a large title, a line under it, and the page's controls
// (the items placed inside) at the right edge.
RowLayout {
    id: header

    required property string title
    required property string subtitle
    default property alias trailing: slot.data

    spacing: 10

    ColumnLayout {
        spacing: 2
        Layout.alignment: Qt.AlignVCenter

        Label {
            objectName: "pageTitle"
            text: header.title
            textFormat: Text.PlainText
            font: Typography.rounded(28, Font.Black)
            color: SV.ink
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Label {
            objectName: "pageSubtitle"
            text: header.subtitle
            textFormat: Text.PlainText
            font: Typography.rounded(13.5)
            color: SV.sub
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    Item {
        Layout.fillWidth: true
    }

    RowLayout {
        id: slot
        spacing: 10
        Layout.alignment: Qt.AlignVCenter
    }
}
