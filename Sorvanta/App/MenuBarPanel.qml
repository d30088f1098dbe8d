import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Sorvanta.Design
import Sorvanta.App

// The tray icon's panel: disk figures, the low-space warning, the largest piles, the way into
// sweep and the app's actions.
Rectangle {
    id: panel

    signal done() // an action ran: the panel window closes

    color: SV.window
    implicitWidth: 300
    implicitHeight: column.implicitHeight + 28

    component FooterRow: AbstractButton {
        id: footerRow
        property string key
        Layout.fillWidth: true
        implicitHeight: 28
        focusPolicy: Qt.NoFocus
        Accessible.role: Accessible.Button
        Accessible.name: text
        contentItem: RowLayout {
            Label {
                text: footerRow.text
                font: Typography.rounded(13.5)
                color: SV.ink
                Accessible.ignored: true
            }
            Item { Layout.fillWidth: true }
            Label {
                text: footerRow.key
                visible: text !== ""
                font: Typography.rounded(13.5)
                color: SV.sub
                Accessible.ignored: true
            }
        }
        background: Rectangle {
            radius: 6
            color: footerRow.hovered ? SV.soft : "transparent"
        }
        hoverEnabled: true
    }

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 14
        spacing: 10

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            RowLayout {
                Layout.fillWidth: true
                Label { text: "Computer"; font: Typography.rounded(12); color: SV.sub }
                Item { Layout.fillWidth: true }
                Label { text: MenuBarExtra.totalText; font: Typography.rounded(12); color: SV.sub }
            }
            Label {
                text: MenuBarExtra.freeText
                font: Typography.rounded(22, Font.ExtraBold)
                color: MenuBarExtra.freeColor
            }
            Item {
                Layout.fillWidth: true
                Layout.topMargin: 6
                implicitHeight: 7
                Rectangle { anchors.fill: parent; radius: height / 2; color: SV.line }
                Rectangle {
                    height: parent.height
                    width: parent.width * MenuBarExtra.usedFraction
                    radius: height / 2
                    color: MenuBarExtra.barColor
                }
            }
            Label {
                visible: MenuBarExtra.lowSpace
                Layout.fillWidth: true
                Layout.topMargin: 8
                padding: 10
                text: MenuBarExtra.warningText
                wrapMode: Text.WordWrap
                font: Typography.rounded(12.5)
                color: Qt.rgba(154 / 255, 52 / 255, 18 / 255, 1)
                background: Rectangle { radius: 10; color: Qt.rgba(1, 241 / 255, 230 / 255, 1) }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            radius: 14
            color: SV.card
            implicitHeight: sweepColumn.implicitHeight + 20

            ColumnLayout {
                id: sweepColumn
                anchors.fill: parent
                anchors.margins: 10
                spacing: 4

                RowLayout {
                    Layout.fillWidth: true
                    Label { text: "Ready to sweep"; font: Typography.rounded(13, Font.Bold); color: SV.ink }
                    Item { Layout.fillWidth: true }
                    Label {
                        text: MenuBarExtra.sweepText
                        font: Typography.tabular(14, Font.ExtraBold)
                        color: SV.green
                        Accessible.name: "Ready to sweep " + text
                    }
                }

                Repeater {
                    model: MenuBarExtra.topPiles
                    delegate: AbstractButton {
                        id: pileRow
                        required property int index
                        required property string badge
                        required property string title
                        required property color badgeColor
                        required property string size
                        Layout.fillWidth: true
                        implicitHeight: 28
                        focusPolicy: Qt.NoFocus
                        Accessible.role: Accessible.Button
                        Accessible.name: title + " " + size
                        contentItem: RowLayout {
                            spacing: 10
                            Rectangle {
                                implicitWidth: 26
                                implicitHeight: 20
                                radius: 5
                                color: pileRow.badgeColor
                                Label {
                                    anchors.centerIn: parent
                                    text: pileRow.badge
                                    font: Typography.rounded(8, Font.ExtraBold)
                                    color: "white"
                                    Accessible.ignored: true
                                }
                            }
                            Label { text: pileRow.title; font: Typography.rounded(13); color: SV.ink; Accessible.ignored: true }
                            Item { Layout.fillWidth: true }
                            Label { text: pileRow.size; font: Typography.tabular(13, Font.Bold); color: SV.green; Accessible.ignored: true }
                        }
                        background: Item {}
                        onClicked: { MenuBarExtra.openPile(index); panel.done() }
                    }
                }

                PillButton {
                    Layout.fillWidth: true
                    Layout.topMargin: 4
                    text: "Review in Sweep"
                    kind: MenuBarExtra.reviewKind
                    pillHeight: 34
                    onClicked: { MenuBarExtra.reviewInSweep(); panel.done() }
                }
                Label {
                    Layout.fillWidth: true
                    text: "Nothing is moved until you review it"
                    horizontalAlignment: Text.AlignHCenter
                    font: Typography.rounded(11.5)
                    color: SV.sub
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: SV.line
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 0
            FooterRow { text: "Open Sorvanta"; onClicked: { Commands.requestMainWindow(); panel.done() } }
            FooterRow { text: "Scan again"; onClicked: { MenuBarExtra.scanAgain(); panel.done() } }
            FooterRow {
                visible: Updater.hasController
                text: "Check for Updates…"
                onClicked: { Updater.checkForUpdates(); panel.done() }
            }
            FooterRow {
                text: "Settings…"
                key: Commands.keyText("Ctrl+,")
                onClicked: { Commands.requestSettings(); panel.done() }
            }
            FooterRow {
                text: "Quit Sorvanta"
                key: Commands.keyText("Ctrl+Q")
                onClicked: Commands.quit()
            }
        }
    }
}
