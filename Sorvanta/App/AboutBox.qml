import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Window
import Sorvanta.Design
import Sorvanta.App

// The about box: the logo, the name and the version.
Window {
    id: box

    title: "About Sorvanta"
    width: 280
    height: 220
    minimumWidth: 280
    maximumWidth: 280
    minimumHeight: 220
    maximumHeight: 220
    flags: Qt.Dialog
    color: SV.window

    ColumnLayout {
        anchors.centerIn: parent
        spacing: 8
        LogoMark {
            Layout.alignment: Qt.AlignHCenter
            size: 64
            Layout.preferredWidth: width
            Layout.preferredHeight: height
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: "Sorvanta"
            font: Typography.rounded(18, Font.ExtraBold)
            color: SV.ink
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: Updater.versionText
            font: Typography.rounded(12)
            color: SV.sub
        }
    }
}
