import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Qt5Compat.GraphicalEffects
import Sorvanta.Design
import Sorvanta.App

// The first screen: the three folders, each tested when the user asks, and "Continue".
Rectangle {
    id: welcome

    color: SV.window

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 80, 600)
        spacing: 0

        // Header art: three tilted folder cards behind a frosted bar with the logo.
        Item {
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: 320
            implicitHeight: 180

            Repeater {
                model: Folders
                delegate: Item {
                    required property int index
                    required property color folderColor
                    anchors.centerIn: parent
                    width: 84
                    height: 100
                    rotation: (index - 1) * 9
                    transform: Translate {
                        x: (index - 1) * 58
                        y: index === 1 ? -14 : -6
                    }
                    DropShadow {
                        anchors.fill: card
                        source: card
                        color: Qt.rgba(0, 0, 0, 0.2)
                        radius: 8
                        samples: 17
                        verticalOffset: 6
                    }
                    Rectangle {
                        id: card
                        anchors.fill: parent
                        radius: 12
                        color: folderColor
                        border.color: "white"
                        border.width: 4
                    }
                }
            }

            Item {
                anchors.centerIn: parent
                anchors.verticalCenterOffset: 38
                width: 300
                height: 110
                DropShadow {
                    anchors.fill: bar
                    source: bar
                    color: Qt.rgba(SV.shadow.r, SV.shadow.g, SV.shadow.b, SV.shadow.a * 0.3)
                    radius: 16
                    samples: 33
                    verticalOffset: 10
                }
                Rectangle {
                    id: bar
                    anchors.fill: parent
                    radius: 26
                    // No translucent material in Qt Quick: a thin veil of the window colour, then
                    // white at 0.45, so the cards show through faintly.
                    color: Qt.tint(Qt.rgba(SV.window.r, SV.window.g, SV.window.b, 0.25), Qt.rgba(1, 1, 1, 0.45))
                    border.color: "white"
                    border.width: 1
                }
                LogoMark {
                    anchors.centerIn: parent
                    size: 56
                }
            }
        }

        Label {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 22
            text: "Let Sorvanta sort your computer"
            font: Typography.rounded(30, Font.ExtraBold)
            color: SV.ink
        }

        Label {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 6
            Layout.maximumWidth: 460
            Layout.preferredWidth: Math.min(implicitWidth, 460)
            text: "Give it the three folders where files pile up. Everything is read on this computer, nothing is uploaded, and nothing is moved until you say so."
            font: Typography.rounded(15)
            color: SV.sub
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
        }

        ColumnLayout {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 22
            Layout.fillWidth: false
            Layout.preferredWidth: 520
            Layout.maximumWidth: 520
            spacing: 8

            Repeater {
                model: Folders
                delegate: Rectangle {
                    id: folderRow
                    required property string name
                    required property color folderColor
                    required property string note
                    required property string status

                    Layout.fillWidth: true
                    implicitHeight: 58
                    radius: 16
                    color: SV.card
                    border.color: Qt.rgba(0, 0, 0, 0.07)
                    border.width: 1

                    RowLayout {
                        anchors.fill: parent
                        anchors.leftMargin: 16
                        anchors.rightMargin: 16
                        spacing: 14

                        Rectangle {
                            implicitWidth: 12
                            implicitHeight: 12
                            radius: 6
                            color: folderRow.folderColor
                        }
                        ColumnLayout {
                            spacing: 1
                            Label {
                                text: folderRow.name
                                textFormat: Text.PlainText
                                font: Typography.rounded(15, Font.Bold)
                                color: SV.ink
                            }
                            Label {
                                text: folderRow.note
                                textFormat: Text.PlainText
                                font: Typography.rounded(12.5)
                                color: SV.sub
                            }
                        }
                        Item { Layout.fillWidth: true }
                        PillButton {
                            visible: folderRow.status === "notAsked"
                            text: "Allow"
                            kind: "accent"
                            pillHeight: 34
                            Accessible.name: "Allow " + folderRow.name
                            onClicked: Folders.ask(folderRow.name)
                        }
                        RowLayout {
                            visible: folderRow.status === "allowed"
                            spacing: 4
                            SymbolIcon {
                                name: "checkmark"
                                size: 14
                                color: SV.green
                            }
                            Label {
                                text: "Allowed"
                                font: Typography.rounded(14, Font.Bold)
                                color: SV.green
                                Accessible.name: folderRow.name + " allowed"
                            }
                        }
                        PillButton {
                            visible: folderRow.status === "refused"
                            text: "Open Settings"
                            kind: "soft"
                            pillHeight: 34
                            onClicked: Folders.openPrivacySettings()
                        }
                    }
                }
            }
        }

        PillButton {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 22
            text: Folders.continueTitle
            kind: "dark"
            pillHeight: 44
            onClicked: Commands.finishOnboarding()
        }

        Label {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 12
            text: "Free. No account. Only update checks use the network."
            font: Typography.rounded(12)
            color: SV.sub
        }
    }
}
