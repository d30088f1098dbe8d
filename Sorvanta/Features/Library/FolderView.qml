import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Sorvanta.Design
import Sorvanta.Features.Library

// The live listing of one of the user's folders, read from disk when the page is built and
// when it switches folder, as rows sorted by the Sort control.
ColumnLayout {
    id: page

    property string name
    // The chosen order ("Date", "Size", "Name"), kept while the page lives.
    property alias sort: folder.sort

    objectName: "folderPage"
    spacing: 18

    FolderViewModel {
        id: folder
        name: page.name
    }

    PageHeader {
        Layout.fillWidth: true
        title: page.name
        subtitle: folder.subtitle

        PillButton {
            objectName: "openFolder"
            kind: "soft"
            pillHeight: 34
            text: qsTr("Open in File Manager")
            onClicked: folder.openFolder()
        }
        SortControl {
            names: folder.sortNames
            current: folder.sort
            onChosen: name => folder.sort = name
        }
    }

    Panel {
        padding: 6
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.bottomMargin: 20

        ListView {
            id: list
            objectName: "folderList"
            anchors.fill: parent
            clip: true
            model: folder.files
            boundsBehavior: Flickable.StopAtBounds
            Accessible.role: Accessible.List
            Accessible.name: page.name
            ScrollBar.vertical: ScrollBar {
                policy: ScrollBar.AlwaysOn
            }

            delegate: FileRow {
                width: list.width
                showDuration: false
            }
        }
    }
}
