import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Sorvanta.Design
import Sorvanta.App

// The sidebar card: the header with the settings link, the rows in their groups, the disk card.
Rectangle {
    id: sidebar

    objectName: "sidebar"
    color: SV.side
    radius: 20
    border.color: Qt.rgba(0, 0, 0, 0.05)
    border.width: 1

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        anchors.topMargin: 12
        anchors.bottomMargin: 12
        spacing: 2

        RowLayout {
            Layout.fillWidth: true
            Layout.preferredHeight: 30
            Layout.bottomMargin: 12
            spacing: 7
            Item { Layout.fillWidth: true }
            LogoMark {
                size: 20
                // Its image's own size is not the mark's: lay out the square it draws.
                Layout.preferredWidth: width
                Layout.preferredHeight: height
            }
            Label {
                text: "Sorvanta"
                font: Typography.rounded(14, Font.ExtraBold)
                color: SV.ink
            }
            AbstractButton {
                id: settingsLink
                implicitWidth: 26
                implicitHeight: 26
                focusPolicy: Qt.NoFocus
                hoverEnabled: true
                Accessible.role: Accessible.Button
                Accessible.name: "Settings"
                Accessible.description: settingsTip.text
                contentItem: SymbolIcon {
                    name: "gearshape"
                    size: 13
                    color: SV.sub
                }
                PlainToolTip {
                    id: settingsTip
                    visible: settingsLink.hovered
                    delay: 600
                    text: "Settings  " + Commands.keyText("Ctrl+,")
                }
                onClicked: Commands.requestSettings()
            }
        }

        Repeater {
            model: Sidebar
            delegate: ColumnLayout {
                required property int index
                required property string icon
                required property string title
                required property string trailing
                required property bool green
                required property bool selected
                required property string header

                Layout.fillWidth: true
                spacing: 2

                Rectangle {
                    visible: header !== ""
                    Layout.fillWidth: true
                    Layout.leftMargin: 10
                    Layout.rightMargin: 10
                    Layout.topMargin: 7
                    Layout.bottomMargin: 7
                    implicitHeight: 1
                    color: SV.line
                }
                SectionLabel {
                    visible: header !== ""
                    text: header
                }
                NavRow {
                    objectName: "navRow:" + parent.title
                    Layout.fillWidth: true
                    symbol: parent.icon
                    title: parent.title
                    trailing: parent.trailing
                    green: parent.green
                    selected: parent.selected
                    onClicked: Sidebar.activate(parent.index)
                }
            }
        }

        Item { Layout.fillHeight: true }

        DiskMeter { Layout.fillWidth: true }
    }
}
