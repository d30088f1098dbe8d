import QtQuick
import QtQuick.Controls.Basic as C
import QtQuick.Layouts
import Sorvanta.Design

// The page's title block: the title in large heavy type with its subtitle under it.
ColumnLayout {
    id: header

    property string title
    property string subtitle

    spacing: 2

    C.Label {
        text: header.title
        textFormat: Text.PlainText
        font: Typography.rounded(28, Font.ExtraBold)
        color: SV.ink
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    C.Label {
        Layout.fillWidth: true
        text: header.subtitle
        textFormat: Text.PlainText
        font: Typography.rounded(13.5)
        color: SV.sub
        wrapMode: Text.Wrap
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
