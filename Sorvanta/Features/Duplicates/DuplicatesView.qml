import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Sorvanta.Design
import Sorvanta.Features.Duplicates

// The duplicates screen: the groups of identical files as cards in two columns under a banner
// with what trashing every extra copy frees; a spinner during the first scan; "One of
// everything" when there are none.
Item {
    id: view

    readonly property alias viewModel: vm

    DuplicatesViewModel {
        id: vm
        store: AppStore
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ColumnLayout {
            spacing: 2
            Label {
                text: qsTr("Duplicates")
                font: Typography.rounded(28, Font.ExtraBold)
                color: SV.ink
            }
            Label {
                objectName: "duplicatesSubtitle"
                text: vm.subtitle
                font: Typography.rounded(13.5)
                color: SV.sub
            }
        }

        Item {
            visible: vm.body === "progress"
            Layout.fillWidth: true
            Layout.fillHeight: true
            BusyIndicator {
                anchors.centerIn: parent
                running: parent.visible
                Accessible.name: qsTr("Looking for copies")
            }
        }

        NoDuplicates {
            objectName: "noDuplicates"
            visible: vm.body === "empty"
            Layout.topMargin: 18
            Layout.bottomMargin: 20
            Layout.fillWidth: true
            Layout.fillHeight: true
            viewModel: vm
        }

        Rectangle {
            objectName: "banner"
            visible: vm.body === "grid"
            Layout.topMargin: 18
            Layout.fillWidth: true
            Layout.preferredHeight: 76
            radius: 20
            color: SV.greenSoft
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 20
                anchors.rightMargin: 20
                spacing: 12
                ColumnLayout {
                    spacing: 2
                    Label {
                        objectName: "bannerAmount"
                        text: vm.bannerAmount
                        font: Typography.tabular(22, Font.ExtraBold)
                        color: SV.green
                    }
                    Label {
                        text: qsTr("Byte-for-byte the same. Click any copy to keep it instead.")
                        font: Typography.rounded(13)
                        color: SV.sub
                    }
                }
                Item { Layout.fillWidth: true }
                PillButton {
                    objectName: "trashAllButton"
                    kind: "green"
                    pillHeight: 36
                    text: vm.trashAllLabel
                    onClicked: vm.trashAll()
                }
            }
        }

        GridView {
            id: grid
            objectName: "duplicatesGrid"
            visible: vm.body === "grid"
            Layout.topMargin: 18
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: StoreModels.duplicates
            boundsBehavior: Flickable.StopAtBounds
            // Two columns with 16 between them and between the rows.
            cellWidth: width / 2
            cellHeight: 290
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
            Accessible.role: Accessible.List
            Accessible.name: qsTr("Duplicate groups")
            footer: Item { height: 24 }
            delegate: Item {
                id: cell
                required property int index
                required property string groupId
                required property string name
                required property int fileCount
                required property string freesText
                required property string keptFolder
                required property string trashFolders
                required property int otherCount
                required property var kept
                required property var others
                width: grid.cellWidth
                height: grid.cellHeight
                DuplicateTile {
                    x: cell.index % 2 === 0 ? 0 : 8
                    width: parent.width - 8
                    viewModel: vm
                    index: cell.index
                    groupId: cell.groupId
                    name: cell.name
                    fileCount: cell.fileCount
                    freesText: cell.freesText
                    keptFolder: cell.keptFolder
                    trashFolders: cell.trashFolders
                    otherCount: cell.otherCount
                    kept: cell.kept
                    others: cell.others
                }
            }
        }
    }
}
