import QtQuick
import QtQuick.Controls.Basic
import Sorvanta.Design

// The file menu every screen attaches to a file: its items and their order come from the file
// actions.
Menu {
    id: menu

    property url url

    Instantiator {
        model: FileActions.menu
        delegate: MenuItem {
            required property var modelData
            text: modelData.title
            onTriggered: FileActions.run(modelData.action, menu.url)
        }
        onObjectAdded: (index, object) => menu.insertItem(index, object)
        onObjectRemoved: (index, object) => menu.removeItem(object)
    }
}
