import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Sorvanta.Design
import Sorvanta.Features.Activity

// The activity screen: three figures, then every logged operation by day, newest first, each
// with its undo button; "Nothing yet" while the log is empty.
Item {
    id: view

    readonly property alias viewModel: vm

    ActivityViewModel {
        id: vm
        store: AppStore
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.bottomMargin: 20
        spacing: 0

        ColumnLayout {
            spacing: 2
            Label {
                text: qsTr("Activity")
                font: Typography.rounded(28, Font.ExtraBold)
                color: SV.ink
            }
            Label {
                text: qsTr("Everything Sorvanta moved, renamed or trashed. Put anything back in one click.")
                font: Typography.rounded(13.5)
                color: SV.sub
            }
        }

        RowLayout {
            Layout.topMargin: 18
            Layout.fillWidth: true
            spacing: 10
            ActivityTile {
                objectName: "freedTile"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                label: "Freed this month"
                value: vm.freedThisMonthText
                tint: SV.green
            }
            ActivityTile {
                objectName: "sweptTile"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                label: "Files swept"
                value: vm.filesSweptText
                tint: SV.ink
            }
            ActivityTile {
                objectName: "freeTile"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                label: "Free on this computer"
                value: vm.freeText
                tint: SV.ink
            }
        }

        ColumnLayout {
            objectName: "emptyState"
            visible: vm.empty
            // Centred in all the room the figures leave.
            Layout.alignment: Qt.AlignHCenter
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 8
            Item { Layout.fillHeight: true }
            SymbolIcon {
                Layout.alignment: Qt.AlignHCenter
                name: "clock.arrow.circlepath"
                size: 30
                color: SV.sub
            }
            Label {
                Layout.alignment: Qt.AlignHCenter
                text: qsTr("Nothing yet")
                font: Typography.rounded(18, Font.ExtraBold)
                color: SV.ink
            }
            Label {
                Layout.alignment: Qt.AlignHCenter
                text: qsTr("When you sweep something, it shows up here and can be put back.")
                font: Typography.rounded(13.5)
                color: SV.sub
            }
            Item { Layout.fillHeight: true }
        }

        Panel {
            visible: !vm.empty
            Layout.topMargin: 18
            Layout.fillWidth: true
            Layout.fillHeight: true
            padding: 10

            ListView {
                id: list
                objectName: "activityList"
                anchors.fill: parent
                clip: true
                model: StoreModels.activity
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
                Accessible.role: Accessible.List
                Accessible.name: qsTr("Activity")
                section.property: "dayKey"
                section.delegate: Label {
                    required property string section
                    width: list.width
                    leftPadding: 8
                    rightPadding: 8
                    topPadding: 12
                    bottomPadding: 4
                    text: vm.dayHeader(section)
                    font: Typography.rounded(12, Font.ExtraBold)
                    color: SV.sub
                }
                delegate: EntryRow {
                    width: list.width
                    viewModel: vm
                }
            }
        }
    }
}
