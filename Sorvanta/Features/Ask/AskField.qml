import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Sorvanta.Design
import Sorvanta.Features.Ask

// The search box: a capsule with a magnifier, the question and, while there is any, a clear
// button. Every edit goes straight to the store's search text; there is no search button.
Rectangle {
    id: box

    required property AskViewModel viewModel

    function takeFocus() { input.forceActiveFocus() }

    implicitHeight: 52
    radius: height / 2
    color: SV.card
    border.width: 2
    border.color: SV.accent

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 18
        anchors.rightMargin: 18
        spacing: 12

        SymbolIcon {
            name: "magnifyingglass"
            size: 18
            color: SV.accent
        }

        TextField {
            id: input
            objectName: "askInput"
            Layout.fillWidth: true
            background: null
            padding: 0
            font: Typography.rounded(17)
            color: SV.ink
            placeholderText: "Ask for a file — “pdfs from gmail last month”"
            placeholderTextColor: SV.sub
            text: box.viewModel.searchText
            onTextEdited: box.viewModel.searchText = text
            focus: true
            selectByMouse: true
            Accessible.role: Accessible.EditableText
            Accessible.name: "Ask for a file"
        }

        AbstractButton {
            id: clear
            objectName: "clearButton"
            visible: box.viewModel.showsClear
            implicitWidth: 26
            implicitHeight: 26
            focusPolicy: Qt.NoFocus
            onClicked: box.viewModel.clear()
            Accessible.role: Accessible.Button
            Accessible.name: "Clear"
            PlainToolTip {
                visible: clear.hovered
                text: "Clear"
            }
            contentItem: SymbolIcon {
                name: "xmark"
                size: 11
                color: SV.sub
            }
            background: Rectangle {
                radius: width / 2
                color: SV.soft
            }
        }
    }
}
