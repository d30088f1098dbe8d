import QtQuick
import QtQuick.Layouts
import Sorvanta.Design
import Sorvanta.Features.Ask

// The ask screen: the search box, the chips of what was understood, and one of four states.
// Everything it shows is decided by its view model; this file only lays it out.
FocusScope {
    id: view

    property alias viewModel: vm

    Accessible.role: Accessible.Pane
    Accessible.name: "Ask"

    AskViewModel {
        id: vm
        store: AppStore
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 14

        AskField {
            id: field
            Layout.fillWidth: true
            viewModel: vm
            focus: true
        }

        AskChips {
            Layout.fillWidth: true
            visible: vm.chips.length > 0
            viewModel: vm
        }

        AskStart {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.topMargin: 4
            visible: vm.state === AskViewModel.Start
            viewModel: vm
        }

        AskResults {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.bottomMargin: 20
            visible: vm.state === AskViewModel.Found
            viewModel: vm
        }

        AskStillReading {
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: vm.state === AskViewModel.StillReading
        }

        NoResults {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.bottomMargin: 20
            visible: vm.state === AskViewModel.NoResults
            viewModel: vm
        }
    }

    Component.onCompleted: field.takeFocus()
}
