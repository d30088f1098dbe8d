import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Sorvanta.Design
import Sorvanta.Features.Ask

// The start help of a blank question: what can be asked, five example questions, and how far
// the reading of text inside images and PDFs has come.
ColumnLayout {
    id: start

    required property AskViewModel viewModel

    spacing: 14

    Label {
        Layout.fillWidth: true
        Layout.maximumWidth: 620
        wrapMode: Text.WordWrap
        text: "Ask the way you’d ask a person. Sorvanta understands kinds, dates, sizes and where a file came from — and reads the text inside screenshots and PDFs."
        font: Typography.rounded(14)
        color: SV.sub
    }

    Row {
        spacing: 8
        Repeater {
            model: start.viewModel.examples
            PillButton {
                required property string modelData
                required property int index
                kind: "soft"
                pillHeight: 32
                text: modelData
                onClicked: start.viewModel.chooseExample(index)
            }
        }
    }

    ColumnLayout {
        Layout.topMargin: 10
        spacing: 6
        visible: start.viewModel.indexing

        Label {
            text: start.viewModel.indexingLine
            font: Typography.rounded(13, Font.Bold)
            color: SV.ink
        }
        ProgressBar {
            id: bar
            Layout.fillWidth: true
            Layout.maximumWidth: 420
            value: start.viewModel.indexingFraction
            Accessible.name: start.viewModel.indexingLine
            background: Rectangle {
                implicitHeight: 6
                radius: 3
                color: SV.line
            }
            contentItem: Item {
                implicitHeight: 6
                Rectangle {
                    width: bar.visualPosition * parent.width
                    height: parent.height
                    radius: 3
                    color: SV.accent
                }
            }
        }
        Label {
            text: "Search works now; more results appear as this finishes. Everything is read on this computer."
            font: Typography.rounded(12)
            color: SV.sub
        }
    }

    Label {
        Layout.topMargin: 10
        visible: text.length > 0
        text: start.viewModel.textsNote
        font: Typography.rounded(12.5)
        color: SV.sub
    }

    Item { Layout.fillHeight: true }
}
