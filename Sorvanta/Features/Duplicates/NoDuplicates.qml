import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Sorvanta.Design
import Sorvanta.Features.Duplicates

// No copies found: a green panel with "Check again", which reads the folders afresh.
Rectangle {
    id: panel

    required property DuplicatesViewModel viewModel

    radius: 24
    color: SV.greenSoft

    ColumnLayout {
        anchors.centerIn: parent
        spacing: 8
        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: 52
            implicitHeight: 52
            radius: 26
            color: SV.greenButton
            SymbolIcon {
                anchors.centerIn: parent
                name: "checkmark"
                size: 24
                color: "white"
            }
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 10
            text: qsTr("One of everything")
            font: Typography.rounded(24, Font.ExtraBold)
            color: SV.ink
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: qsTr("No copies across Desktop, Documents and Downloads.")
            font: Typography.rounded(14)
            color: SV.sub
        }
        PillButton {
            objectName: "checkAgainButton"
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 10
            kind: "card"
            pillHeight: 34
            text: qsTr("Check again")
            onClicked: panel.viewModel.checkAgain()
        }
    }
}
