import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Sorvanta.Design
import Sorvanta.App

// The settings form: the folders looked after, the tray icon, the trash confirmations, the version.
Rectangle {
    id: settings

    implicitWidth: 460
    implicitHeight: 420
    color: SV.soft

    component Header: Label {
        Layout.topMargin: 2
        Layout.leftMargin: 4
        font: Typography.rounded(12, Font.Bold)
        color: SV.sub
    }
    component Group: Rectangle {
        default property alias rows: groupColumn.data
        Layout.fillWidth: true
        radius: 10
        color: SV.card
        border.color: SV.line
        implicitHeight: groupColumn.implicitHeight + 12
        ColumnLayout {
            id: groupColumn
            anchors.fill: parent
            anchors.margins: 6
            anchors.leftMargin: 12
            anchors.rightMargin: 12
            spacing: 4
        }
    }
    component Caption: Label {
        Layout.fillWidth: true
        wrapMode: Text.WordWrap
        font: Typography.rounded(12)
        color: SV.sub
    }

    component FormButton: Button {
        font: Typography.font(13)
        topPadding: 4
        bottomPadding: 4
        leftPadding: 10
        rightPadding: 10
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 14
        spacing: 4

        Header { text: "Folders Sorvanta checks" }
        Group {
            Repeater {
                model: ["Desktop", "Documents", "Downloads"]
                delegate: RowLayout {
                    required property string modelData
                    spacing: 8
                    SymbolIcon { name: "folder"; size: 14; color: SV.accent }
                    Label { text: modelData; font: Typography.font(13); color: SV.ink }
                }
            }
        }

        Header { text: "Menu bar" }
        Group {
            Switch {
                id: trayToggle
                Layout.fillWidth: true
                text: "Show free space in the menu bar"
                font: Typography.font(13)
                padding: 2
                // Without a tray host there is no icon to show: off and disabled.
                enabled: Commands.trayAvailable
                checked: Commands.trayAvailable && AppSettings.showInMenuBar
                onToggled: {
                    AppSettings.showInMenuBar = checked
                    // A click sets `checked` itself; go back to following the setting.
                    checked = Qt.binding(() => Commands.trayAvailable && AppSettings.showInMenuBar)
                }
            }
        }

        Header { text: "Safety" }
        Group {
            FormButton {
                text: "Ask before every Trash again"
                onClicked: AppSettings.resetTrashConfirmations()
            }
            Caption { text: "Everything goes to the Trash first and can be put back from Activity." }
        }

        Header { text: "About" }
        Group {
            RowLayout {
                Layout.fillWidth: true
                Label { text: "Sorvanta"; font: Typography.font(13); color: SV.ink }
                Item { Layout.fillWidth: true }
                Label { text: Updater.versionText + " · Free"; font: Typography.font(13); color: SV.sub }
            }
            FormButton {
                text: "Check for Updates…"
                enabled: Updater.hasController
                onClicked: Updater.checkForUpdates()
            }
            Caption { text: "No account, no license key. Files are read on this computer; nothing is uploaded." }
        }

        Item { Layout.fillHeight: true }
    }
}
