import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Window
import Sorvanta.Design
import Sorvanta.App

// Every window of the app in the one engine: the main window (onboarding until it is done, then
// the frame), the settings window, the tray panel and the about box.
ApplicationWindow {
    id: mainWindow

    title: "Sorvanta"
    width: 1200
    height: 760
    minimumWidth: 960
    minimumHeight: 640
    visible: true
    color: SV.window

    menuBar: AppMenuBar {
        onAboutRequested: aboutBox.show()
    }

    Loader {
        id: content
        anchors.fill: parent
        sourceComponent: AppSettings.onboarded ? frame : welcome
    }
    Component { id: frame; RootView {} }
    Component { id: welcome; WelcomeView {} }

    onClosing: Commands.mainWindowClosed()

    Connections {
        target: Commands
        function onMainWindowRequested() {
            mainWindow.show()
            mainWindow.raise()
            mainWindow.requestActivate()
        }
        function onSettingsRequested() {
            settingsWindow.show()
            settingsWindow.raise()
            settingsWindow.requestActivate()
        }
        function onPanelRequested(x, y) {
            trayPanel.openAt(x, y)
        }
    }

    Window {
        id: settingsWindow
        title: "Settings"
        width: 460
        height: 420
        minimumWidth: 460
        maximumWidth: 460
        minimumHeight: 420
        maximumHeight: 420
        color: SV.soft
        SettingsView { anchors.fill: parent }
    }

    TrayPanelWindow { id: trayPanel }

    AboutBox { id: aboutBox }
}
