import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Sorvanta.Design
import Sorvanta.Features.Ask

// The current result up close: a large thumbnail, its facts, and the text read from it,
// selectable, with buttons to copy the text, open the file and show it in its folder.
Rectangle {
    id: panelView

    required property LiftTextPanelModel panel

    radius: 20
    color: SV.soft
    Accessible.role: Accessible.Pane
    Accessible.name: "Lift Text"

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 12

        Thumbnail {
            Layout.fillWidth: true
            Layout.preferredHeight: 160
            url: panelView.panel.url
            cornerRadius: 14
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label {
                id: nameLabel
                Layout.fillWidth: true
                text: TextFit.middle(panelView.panel.name, font, width, 2)
                textFormat: Text.PlainText
                wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                maximumLineCount: 2
                font: Typography.rounded(15, Font.ExtraBold)
                color: SV.ink
                Accessible.name: panelView.panel.name
            }
            Label {
                Layout.fillWidth: true
                text: panelView.panel.facts
                textFormat: Text.PlainText
                font: Typography.rounded(12.5)
                color: SV.sub
            }
            Label {
                Layout.fillWidth: true
                text: panelView.panel.folder
                textFormat: Text.PlainText
                elide: Text.ElideMiddle
                maximumLineCount: 1
                font: Typography.rounded(12)
                color: SV.sub
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Label {
                text: "Lift Text"
                font: Typography.rounded(13, Font.Bold)
                color: SV.ink
            }
            Item { Layout.fillWidth: true }
            Label {
                text: "read on this computer"
                font: Typography.rounded(12)
                color: SV.sub
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.fillHeight: true
            radius: 14
            color: SV.card
            border.width: 1
            border.color: Qt.rgba(0, 0, 0, 0.07)

            ScrollView {
                id: scroller
                anchors.fill: parent
                anchors.margins: 12
                clip: true
                ScrollBar.vertical.policy: ScrollBar.AlwaysOn
                ScrollBar.horizontal.policy: ScrollBar.AlwaysOff

                TextArea {
                    objectName: "liftText"
                    width: scroller.availableWidth
                    readOnly: true
                    selectByMouse: true
                    wrapMode: TextEdit.Wrap
                    textFormat: TextEdit.PlainText
                    padding: 0
                    background: null
                    text: panelView.panel.shownText
                    font: Typography.rounded(12.5)
                    color: panelView.panel.hasText ? SV.ink : SV.sub
                    Accessible.role: Accessible.EditableText
                    Accessible.name: "Text read from " + panelView.panel.name
                    Accessible.readOnly: true
                }
            }
        }

        PillButton {
            id: copy
            objectName: "copyText"
            Layout.fillWidth: true
            kind: "accent"
            pillHeight: 34
            // The label centred in the full width.
            leftPadding: Math.max(15, (width - implicitContentWidth) / 2)
            text: "Copy text  " + copyShortcut.nativeText
            enabled: panelView.panel.hasText
            onClicked: FileActions.copyText(panelView.panel.text)
        }

        Row {
            spacing: 6
            PillButton {
                kind: "soft"
                pillHeight: 34
                text: "Open"
                onClicked: FileActions.open(panelView.panel.url)
            }
            PillButton {
                kind: "soft"
                pillHeight: 34
                text: "Show in Folder"
                onClicked: FileActions.reveal(panelView.panel.url)
            }
        }
    }

    // Presses the copy button while the panel is on screen and the button can be pressed.
    Shortcut {
        id: copyShortcut
        sequence: "Ctrl+Shift+C"
        enabled: panelView.visible && copy.enabled
        onActivated: copy.clicked()
    }
}
