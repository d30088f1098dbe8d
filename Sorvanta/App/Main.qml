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
        onAboutRequested: mainWindow.showAbout()
    }

    Loader {
        id: content
        anchors.fill: parent
        sourceComponent: AppSettings.onboarded ? frame : welcome
    }
    Component { id: frame; RootView {} }
    Component { id: welcome; WelcomeView {} }

    onClosing: Commands.mainWindowClosed()

    // The other windows are made when first asked for, so that nothing but the main window
    // stands between the start and its first frame.
    property Window settingsWindow: null
    property Window trayPanel: null
    property Window aboutBox: null

    function made(window, component) {
        return window !== null ? window : component.createObject(mainWindow)
    }
    function bringForward(window) {
        window.show()
        window.raise()
        window.requestActivate()
    }

    Connections {
        target: Commands
        function onMainWindowRequested() { mainWindow.bringForward(mainWindow) }
        function onSettingsRequested() {
            mainWindow.settingsWindow = mainWindow.made(mainWindow.settingsWindow, settingsComponent)
            mainWindow.bringForward(mainWindow.settingsWindow)
        }
        function onPanelRequested(anchor) {
            mainWindow.trayPanel = mainWindow.made(mainWindow.trayPanel, trayPanelComponent)
            mainWindow.trayPanel.openBy(anchor)
        }
    }

    function showAbout() {
        aboutBox = made(aboutBox, aboutComponent)
        bringForward(aboutBox)
    }

    Component {
        id: settingsComponent
        Window {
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
    }
    Component { id: trayPanelComponent; TrayPanelWindow {} }
    Component { id: aboutComponent; AboutBox {} }
}
