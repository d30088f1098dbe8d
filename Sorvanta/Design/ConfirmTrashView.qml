import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Sorvanta.Design

// The sheet's content for the store's pending trash request: what goes, the first three files,
// the box that stops asking for this kind of request, Cancel (Escape) and Move to Trash (Return).
// The frame presents it while `AppStore.pendingTrash` is set; either button clears that field.
FocusScope {
    id: sheet

    readonly property alias viewModel: vm

    ConfirmTrashModel {
        id: vm
        store: AppStore
    }

    width: 440
    implicitWidth: 440
    implicitHeight: column.implicitHeight + 48
    focus: true
    Keys.onEscapePressed: vm.cancel()
    Keys.onReturnPressed: vm.confirm()
    Keys.onEnterPressed: vm.confirm()

    Rectangle {
        anchors.fill: parent
        color: SV.card
    }

    ColumnLayout {
        id: column
        x: 24
        y: 24
        width: parent.width - 48
        spacing: 0

        Rectangle {
            implicitWidth: 52
            implicitHeight: 52
            radius: 16
            color: SV.srgb(255, 232, 230)
            SymbolIcon {
                anchors.centerIn: parent
                name: "trash"
                size: 22
                color: SV.srgb(229, 48, 43)
            }
        }
        T.Label {
            Layout.topMargin: 16
            Layout.fillWidth: true
            text: vm.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Typography.rounded(20, Font.ExtraBold)
            color: SV.ink
        }
        T.Label {
            Layout.topMargin: 6
            Layout.fillWidth: true
            text: vm.detail
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Typography.rounded(14)
            color: SV.sub
        }

        // The first three files, then "and N more".
        Rectangle {
            Layout.topMargin: 16
            Layout.fillWidth: true
            implicitHeight: files.implicitHeight + 24
            radius: 14
            color: SV.soft

            ColumnLayout {
                id: files
                x: 12
                y: 12
                width: parent.width - 24
                spacing: 8

                Repeater {
                    model: vm.rows
                    delegate: RowLayout {
                        required property var modelData
                        Layout.fillWidth: true
                        spacing: 10
                        FileIcon {
                            Layout.preferredWidth: 22
                            Layout.preferredHeight: height
                            width: 22
                            ext: modelData.ext
                        }
                        T.Label {
                            Layout.fillWidth: true
                            text: modelData.name
                            textFormat: Text.PlainText
                            elide: Text.ElideMiddle
                            maximumLineCount: 1
                            font: Typography.rounded(13)
                            color: SV.ink
                        }
                        T.Label {
                            text: modelData.sizeText
                            textFormat: Text.PlainText
                            font: Typography.tabular(13, Font.Bold)
                            color: SV.ink
                        }
                    }
                }
                T.Label {
                    visible: vm.moreText !== ""
                    text: vm.moreText
                    textFormat: Text.PlainText
                    font: Typography.rounded(13)
                    color: SV.sub
                }
            }
        }

        T.CheckBox {
            id: dontAsk
            Layout.topMargin: 14
            checked: vm.dontAsk
            onToggled: vm.dontAsk = checked
            text: vm.checkboxText
            spacing: 7
            padding: 0
            // A template control has no size of its own: without one the box takes no clicks.
            implicitWidth: implicitContentWidth + leftPadding + rightPadding
            implicitHeight: Math.max(implicitContentHeight, indicator.height) + topPadding + bottomPadding
            font: Typography.rounded(13.5)
            focusPolicy: Qt.TabFocus
            Accessible.name: text
            indicator: Rectangle {
                x: 0
                y: (dontAsk.height - height) / 2
                width: 14
                height: 14
                radius: 4
                color: dontAsk.checked ? SV.accent : SV.card
                border.width: dontAsk.checked ? 0 : 1
                border.color: dontAsk.visualFocus ? SV.accent : Qt.rgba(0, 0, 0, 0.25)
                SymbolIcon {
                    anchors.centerIn: parent
                    visible: dontAsk.checked
                    name: "checkmark"
                    size: 12
                    color: "white"
                }
            }
            contentItem: Text {
                leftPadding: dontAsk.indicator.width + dontAsk.spacing
                text: dontAsk.text
                textFormat: Text.PlainText
                font: dontAsk.font
                color: SV.sub
                verticalAlignment: Text.AlignVCenter
            }
        }

        RowLayout {
            Layout.topMargin: 18
            Layout.fillWidth: true
            spacing: 8
            Item { Layout.fillWidth: true }
            PillButton {
                kind: "soft"
                pillHeight: 40
                text: vm.cancelText
                onClicked: vm.cancel()
            }
            PillButton {
                kind: "danger"
                pillHeight: 40
                text: vm.confirmText
                onClicked: vm.confirm()
            }
        }
    }
}
