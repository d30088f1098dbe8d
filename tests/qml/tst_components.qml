import QtQuick
import QtQuick.Layouts
import QtTest
import Sorvanta.Design

// Sizes and states of the shared components as the layouts give them.
Item {
    id: scene
    width: 600
    height: 400

    TestCase {
        id: testCase
        name: "Components"
        when: windowShown

        Component { id: pillComponent; PillButton { kind: "accent"; pillHeight: 34; text: "Move to Trash" } }
        Component { id: metricsComponent; Text { font: Typography.rounded(13.5, Font.Bold) } }
        Component {
            id: panelInLayout
            ColumnLayout {
                width: 400
                property alias panel: panel
                property alias inner: inner
                Panel {
                    id: panel
                    padding: 16
                    Rectangle { id: inner; width: 50; height: 20 }
                }
            }
        }
        Component {
            id: folderInLayout
            RowLayout {
                width: 500
                height: 300
                property alias folder: folder
                FrostedFolder {
                    id: folder
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    cards: ["red", "green", "blue", "black", "white"]
                    badge: "ZIP"
                    badgeColor: "orange"
                }
            }
        }
        Component { id: logoComponent; LogoMark { size: 40 } }
        Component { id: labelComponent; SectionLabel { text: "Locations" } }

        function test_pill_takes_the_callers_height_and_its_labels_width() {
            const metrics = createTemporaryObject(metricsComponent, scene, {text: "Move to Trash"})
            for (const height of [34, 40]) {
                const pill = createTemporaryObject(pillComponent, scene, {pillHeight: height})
                compare(pill.height, height)
                fuzzyCompare(pill.width, metrics.implicitWidth + 30, 0.5)
            }
            const longer = createTemporaryObject(pillComponent, scene, {text: "Move to Trash and more words"})
            compare(longer.height, 34)
        }

        function test_pressed_and_disabled_pills() {
            const pill = createTemporaryObject(pillComponent, scene)
            const clicked = createTemporaryObject(signalSpyComponent, scene, {target: pill, signalName: "clicked"})
            compare(pill.opacity, 1)
            mousePress(pill, pill.width - 3, pill.height / 2) // the whole capsule reacts, not only the label
            compare(pill.opacity, 0.75)
            mouseRelease(pill, pill.width - 3, pill.height / 2)
            compare(clicked.count, 1)
            pill.enabled = false
            compare(pill.opacity, 0.4)
            mouseClick(pill)
            compare(clicked.count, 1)
            compare(pill.opacity, 0.4)
        }

        Component { id: signalSpyComponent; SignalSpy {} }

        function test_panel_spans_the_width_with_content_top_left() {
            const layout = createTemporaryObject(panelInLayout, scene)
            waitForRendering(layout)
            compare(layout.panel.width, 400)
            compare(layout.inner.mapToItem(layout.panel, 0, 0).x, 16)
            compare(layout.inner.mapToItem(layout.panel, 0, 0).y, 16)
            compare(layout.panel.height, 20 + 32)
        }

        function test_folder_is_always_140_by_112() {
            const layout = createTemporaryObject(folderInLayout, scene)
            waitForRendering(layout)
            compare(layout.folder.width, 140)
            compare(layout.folder.height, 112)
        }

        function test_logo_mark_and_section_label_sizes() {
            const logo = createTemporaryObject(logoComponent, scene)
            compare(logo.width, 50)
            compare(logo.height, 50)
            tryCompare(logo, "status", Image.Ready) // the app icon from the resources
            verify(logo.sourceSize.width >= 100)
            const label = createTemporaryObject(labelComponent, scene)
            compare(label.leftPadding, 10)
            compare(label.topPadding, 10)
            compare(label.bottomPadding, 4)
            fuzzyCompare(label.height, label.contentHeight + 14, 1)
        }
    }
}
