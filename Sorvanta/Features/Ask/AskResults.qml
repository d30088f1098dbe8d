import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Sorvanta.Design
import Sorvanta.Features.Ask

// The results: a header with the count, the rows in a card, and the recognised-text panel of
// the current result beside them.
RowLayout {
    id: results

    required property AskViewModel viewModel

    spacing: 16

    ColumnLayout {
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.alignment: Qt.AlignTop
        spacing: 10

        Row {
            Label {
                text: results.viewModel.countText
                font: Typography.rounded(14, Font.Bold)
                color: SV.ink
            }
            Label {
                text: " · names and text inside files and images"
                font: Typography.rounded(14)
                color: SV.sub
            }
        }

        Panel {
            Layout.fillWidth: true
            Layout.fillHeight: true
            padding: 6

            ListView {
                id: list
                objectName: "askResultList"
                anchors.fill: parent
                clip: true
                spacing: 0
                model: results.viewModel.results
                boundsBehavior: Flickable.StopAtBounds
                // Results change with every keystroke: rows that leave are kept for the next
                // ones instead of being made anew (see the row for what a pooled row does).
                reuseItems: true
                ScrollBar.vertical: ScrollBar { policy: ScrollBar.AlwaysOn }
                Accessible.role: Accessible.List
                Accessible.name: results.viewModel.countText
                delegate: AskRow {
                    width: ListView.view.width - 12
                    on: index === results.viewModel.currentRow
                    onSelected: results.viewModel.select(index)
                }
            }
        }
    }

    LiftTextPanel {
        Layout.preferredWidth: 300
        Layout.fillHeight: true
        Layout.alignment: Qt.AlignTop
        visible: panel.present
        panel: results.viewModel.panel
    }
}
