import QtQuick
import QtQuick.Layouts
import Sorvanta.Design
import Sorvanta.Features.Sweep

// The sweep screen: the header with the total of all piles, the scan card while a scan runs,
// the five pile chips, and below them the cleared panel or the selected pile's list. It keeps
// no state: everything comes from the view model over the store.
Item {
    id: sweep

    readonly property SweepViewModel viewModel: model

    Accessible.role: Accessible.Pane
    Accessible.name: qsTr("Sweep")

    SweepViewModel {
        id: model
        store: AppStore
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        SweepHeader {
            Layout.fillWidth: true
            viewModel: model
        }

        ScanProgressCard {
            Layout.fillWidth: true
            Layout.topMargin: 18
            visible: model.scanning
            viewModel: model
        }

        RowLayout {
            objectName: "pileChips"
            Layout.fillWidth: true
            Layout.topMargin: 18
            spacing: 0

            Repeater {
                model: sweep.viewModel.chips
                PileChip {
                    // Equal shares of the row, whatever each label's own width.
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    onClicked: sweep.viewModel.selectPile(pile)
                }
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.topMargin: 18
            Layout.bottomMargin: 20

            ClearedPanel {
                anchors.fill: parent
                visible: model.body === "cleared"
                viewModel: model
            }

            PileList {
                anchors.fill: parent
                visible: model.body !== "cleared"
                viewModel: model
            }
        }
    }
}
