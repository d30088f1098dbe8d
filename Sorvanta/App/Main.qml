import QtQuick
import QtQuick.Window
import Sorvanta.App

Window {
    id: mainWindow
    title: "Sorvanta"
    width: 1200
    height: 760
    minimumWidth: 960
    minimumHeight: 640
    visible: true
    color: "#fbfbfc"
    onClosing: Commands.mainWindowClosed()

    Connections {
        target: Commands
        function onMainWindowRequested() {
            mainWindow.show()
            mainWindow.raise()
            mainWindow.requestActivate()
        }
    }
}
