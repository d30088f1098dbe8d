import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Sorvanta.Design
import Sorvanta.App

// One sidebar row: the whole rectangle is the button.
AbstractButton {
    id: row

    property string symbol
    property string title
    property string trailing
    property bool green: false
    property bool selected: false

    implicitHeight: 32
    leftPadding: 10
    rightPadding: 10
    hoverEnabled: true
    focusPolicy: Qt.NoFocus

    Accessible.role: Accessible.Button
    Accessible.name: title
    Accessible.description: trailing
    // The lit row reads as selected to assistive technology.
    Accessible.selectable: true
    Accessible.selected: selected

    background: Rectangle {
        radius: 10
        color: row.selected ? SV.sel : "transparent"
    }

    contentItem: RowLayout {
        spacing: 11
        SymbolIcon {
            name: row.symbol
            size: 14
            color: row.selected ? SV.accent : SV.ink
            Layout.preferredWidth: 20
        }
        Label {
            text: row.title
            font: Typography.rounded(14, row.selected ? Font.Bold : Font.Medium)
            color: SV.ink
            Accessible.ignored: true
        }
        Item { Layout.fillWidth: true }
        Label {
            visible: row.trailing !== ""
            text: row.trailing
            font: Typography.tabular(12, row.green ? Font.Bold : Font.Medium)
            color: row.green ? SV.green : SV.sub
            Accessible.name: row.title + " " + row.trailing
        }
    }
}
