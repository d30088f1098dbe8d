import QtQuick
import QtQuick.Controls.Basic
import Sorvanta.Design
import Sorvanta.Features.Ask

// One result: thumbnail, name, the matching text or the folder, and on the right the arrival
// date with the source and size. A click selects it, a double click opens the file, a
// secondary click offers the file menu.
//
// Rows come and go with every keystroke, so a row is kept cheap to make: its texts are placed
// by a few sums of their sizes instead of layouts, and the file menu is made on the first
// secondary click. The list keeps rows that scroll away or fall out of the results in a pool
// and hands them the next ones; a pooled row is hidden, so it is neither drawn nor offered to
// assistive technology.
Item {
    id: row

    required property int index
    required property url url
    required property string name
    required property string secondLine
    required property bool hasSnippet
    required property string arrivalText
    required property string detailText
    property bool on: false
    // Made on the first secondary click.
    property FileContextMenu contextMenu: null
    property bool pooled: false

    signal selected()

    implicitHeight: 58
    visible: !pooled
    Accessible.role: Accessible.ListItem
    Accessible.name: name
    Accessible.description: secondLine
    Accessible.selected: on
    Accessible.selectable: true

    ListView.onPooled: pooled = true
    ListView.onReused: {
        pooled = false
        thumbnail.forget()
    }

    Rectangle {
        anchors.fill: parent
        radius: 12
        visible: row.on
        color: SV.rowSel
    }

    Thumbnail {
        id: thumbnail
        x: 10
        y: 7
        width: 44
        height: 44
        url: row.url
        cornerRadius: 8
        plainPlaceholder: true
    }

    // The name and the second line share the space between the thumbnail and the right-hand
    // texts, each pair a block centred on the row; as a layout would place them, every text
    // box is its text's size rounded up to whole pixels, and positions are whole pixels.
    Label {
        id: nameText
        x: 66
        y: Math.round((row.height - Math.ceil(implicitHeight) - 2 - Math.ceil(lineText.implicitHeight)) / 2)
        width: Math.max(0, arrivalLabel.columnX - 12 - x)
        text: row.name
        textFormat: Text.PlainText
        elide: Text.ElideMiddle
        maximumLineCount: 1
        font: Typography.rounded(13.5, Font.Bold)
        color: SV.ink
    }
    Label {
        id: lineText
        x: 66
        y: nameText.y + Math.ceil(nameText.implicitHeight) + 2
        width: nameText.width
        text: row.secondLine
        textFormat: Text.PlainText
        elide: row.hasSnippet ? Text.ElideRight : Text.ElideMiddle
        maximumLineCount: 1
        font: Typography.rounded(12.5)
        color: SV.sub
    }

    Label {
        id: arrivalLabel
        readonly property real columnWidth: Math.ceil(Math.max(implicitWidth, detailLabel.implicitWidth))
        readonly property real columnX: Math.round(row.width - 10 - columnWidth)
        x: columnX + columnWidth - Math.ceil(implicitWidth)
        y: Math.round((row.height - Math.ceil(implicitHeight) - 2 - Math.ceil(detailLabel.implicitHeight)) / 2)
        text: row.arrivalText
        font: Typography.rounded(12.5)
        color: SV.sub
    }
    Label {
        id: detailLabel
        x: arrivalLabel.columnX + arrivalLabel.columnWidth - Math.ceil(implicitWidth)
        y: arrivalLabel.y + Math.ceil(arrivalLabel.implicitHeight) + 2
        text: row.detailText
        textFormat: Text.PlainText
        font: Typography.rounded(12)
        color: SV.sub
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onPressed: (mouse) => {
            if (mouse.button === Qt.LeftButton)
                row.selected()
        }
        onDoubleClicked: (mouse) => {
            if (mouse.button === Qt.LeftButton)
                FileActions.open(row.url)
        }
        onClicked: (mouse) => {
            if (mouse.button === Qt.RightButton) {
                if (!row.contextMenu)
                    row.contextMenu = menuComponent.createObject(row)
                row.contextMenu.popup()
            }
        }
    }

    Component {
        id: menuComponent
        FileContextMenu {
            url: row.url
        }
    }
}
