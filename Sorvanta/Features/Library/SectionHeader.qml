import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Sorvanta.Design

// A home section's title with a link at its right end.
RowLayout {
    id: header

    required property string title
    required property string link
    signal activated

    Layout.fillWidth: true

    Label {
        text: header.title
        font: Typography.rounded(17, Font.Black)
        color: SV.ink
        Layout.alignment: Qt.AlignBaseline
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
    Item {
        Layout.fillWidth: true
    }
    AbstractButton {
        id: linkButton
        objectName: "sectionLink"
        Layout.alignment: Qt.AlignBaseline
        text: header.link
        Accessible.role: Accessible.Link
        Accessible.name: text
        onClicked: header.activated()
        contentItem: Label {
            text: linkButton.text
            font: Typography.rounded(13, Font.Bold)
            color: SV.accent
        }
    }
}
