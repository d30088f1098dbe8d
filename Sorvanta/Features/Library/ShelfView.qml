import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Sorvanta.Design
import Sorvanta.Features.Library

// The page of one shelf: its files as tiles (pictures, clips, docs) or rows (audio, bundles),
// sorted by the Sort control, at most 1,500 of them.
ColumnLayout {
    id: page

    property string kind: "pictures"
    // The chosen order ("Date", "Size", "Name"), kept while the page lives.
    property alias sort: shelf.sort

    objectName: "shelfPage"
    spacing: 18

    ShelfViewModel {
        id: shelf
        store: AppStore
        kind: page.kind
    }

    PageHeader {
        Layout.fillWidth: true
        title: shelf.title
        subtitle: shelf.subtitle

        SortControl {
            names: shelf.sortNames
            current: shelf.sort
            onChosen: name => shelf.sort = name
        }
    }

    EmptyLibrary {
        visible: shelf.empty
        text: shelf.emptyText
    }

    AdaptiveGrid {
        id: grid
        objectName: "shelfGrid"
        visible: !shelf.empty && shelf.grid
        Layout.fillWidth: true
        Layout.fillHeight: true
        model: !shelf.empty && shelf.grid ? shelf.files : null
        minColumn: 150
        maxColumn: 220
        columnSpacing: 14
        rowSpacing: 18
        tileHeight: 160
        bottomMargin: 24
        Accessible.role: Accessible.List
        Accessible.name: shelf.title

        delegate: FileTile {
            width: grid.cellContentWidth
            video: shelf.video
        }
    }

    Panel {
        visible: !shelf.empty && !shelf.grid
        padding: 6
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.bottomMargin: 20

        ListView {
            id: list
            objectName: "shelfList"
            anchors.fill: parent
            clip: true
            model: !shelf.empty && !shelf.grid ? shelf.files : null
            boundsBehavior: Flickable.StopAtBounds
            Accessible.role: Accessible.List
            Accessible.name: shelf.title
            ScrollBar.vertical: ScrollBar {
                policy: ScrollBar.AlwaysOn
            }

            delegate: FileRow {
                width: list.width
                showDuration: shelf.showDuration
            }
        }
    }
}
