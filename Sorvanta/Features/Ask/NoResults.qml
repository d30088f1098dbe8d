import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Sorvanta.Design
import Sorvanta.Features.Ask

// The help of a question that found nothing: one button per filter whose removal brings
// results back, with how many it would bring.
Rectangle {
    id: help

    required property AskViewModel viewModel

    radius: 24
    color: SV.soft

    ColumnLayout {
        anchors.centerIn: parent
        spacing: 8

        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: 80
            implicitHeight: 80
            radius: 40
            color: SV.card
            SymbolIcon {
                anchors.centerIn: parent
                name: "magnifyingglass"
                size: 30
                color: SV.accent
            }
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 8
            text: help.viewModel.noResultsTitle
            font: Typography.rounded(22, Font.ExtraBold)
            color: SV.ink
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: help.viewModel.noResultsHint
            font: Typography.rounded(14)
            color: SV.sub
        }
        ColumnLayout {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 14
            Layout.preferredWidth: 480
            spacing: 8
            visible: help.viewModel.alternatives.length > 0

            Repeater {
                model: help.viewModel.alternatives

                AbstractButton {
                    id: alternative

                    required property var modelData
                    required property int index

                    objectName: "alternative" + index
                    Layout.fillWidth: true
                    implicitHeight: 50
                    onClicked: help.viewModel.removeAlternative(index)
                    Accessible.role: Accessible.Button
                    Accessible.name: modelData.name + ", " + modelData.countText
                    background: Rectangle {
                        radius: 16
                        color: SV.card
                    }
                    contentItem: RowLayout {
                        Label {
                            Layout.leftMargin: 16
                            text: alternative.modelData.name
                            textFormat: Text.PlainText
                            font: Typography.rounded(14, Font.Bold)
                            color: SV.ink
                        }
                        Item { Layout.fillWidth: true }
                        Label {
                            Layout.rightMargin: 16
                            text: alternative.modelData.countText
                            font: Typography.rounded(13, Font.Bold)
                            color: SV.accent
                        }
                    }
                }
            }
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 8
            visible: help.viewModel.indexing
            text: "Still reading text in images — try again in a minute."
            font: Typography.rounded(12.5)
            color: SV.sub
        }
    }
}
