import QtQuick
import QtTest
import Sorvanta.Design
import Sorvanta.Features.Split as Split

// The two-pane mover over a real store: its sizes, selecting with the pointer and keys, the
// move key, and a drop of something that is not a file refused.
TestCase {
    id: testCase
    name: "SplitView"
    when: windowShown
    visible: true
    width: 1100
    height: 700

    Component {
        id: splitComponent
        Split.SplitView {
            width: testCase.width
            height: testCase.height
        }
    }

    // Carries text, no file URLs, when dropped.
    Component {
        id: textDrag
        Item {
            width: 10
            height: 10
            Drag.active: false
            Drag.keys: ["text/plain"]
            Drag.mimeData: { "text/plain": "hello" }
        }
    }

    function find(item, name) {
        if (item.objectName === name && item.visible)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = find(item.children[i], name)
            if (found)
                return found
        }
        return null
    }

    function makeSplit() {
        const split = createTemporaryObject(splitComponent, testCase)
        verify(split)
        tryCompare(split.viewModel.leftView.pane, "loading", false)
        tryCompare(split.viewModel.rightView.pane, "loading", false)
        waitForRendering(split)
        return split
    }

    function test_a_selection_in_the_right_pane_moves_left_by_key() {
        testHome.write("Downloads/a.pdf", 1000)
        testHome.write("Documents/notes.txt", 200)
        testHome.write("Documents/budget.xlsx", 300)
        const split = makeSplit()
        const left = find(split, "leftPane")
        const right = find(split, "rightPane")
        // The test functions share one home: count from what is there.
        const leftCount = split.viewModel.leftView.pane.count
        compare(split.viewModel.rightView.pane.count, 2)
        compare(find(left, "infoLine").text, "~ · " + leftCount + " items")
        compare(left.border.width, 2)
        compare(right.border.width, 1)
        verify(!find(split, "moveButton").enabled)
        compare(find(split, "moveButton").width, 64)

        mouseClick(find(right, "paneRow_0"))
        verify(!split.viewModel.activeLeft)
        compare(right.border.width, 2)
        verify(find(split, "moveButton").enabled)
        keyClick(Qt.Key_A, Qt.ControlModifier)
        compare(split.viewModel.rightView.pane.hasSelection, true)
        compare(find(right, "paneRow_1").selected, true)

        keyClick(Qt.Key_M, Qt.ControlModifier | Qt.ShiftModifier)
        tryVerify(() => testHome.exists("Downloads/notes.txt") && testHome.exists("Downloads/budget.xlsx"), 10000)
        tryCompare(split.viewModel.leftView.pane, "count", leftCount + 2)
        tryCompare(split.viewModel.rightView.pane, "count", 0)
        verify(!find(split, "moveButton").enabled)
    }

    function test_a_drop_of_text_is_refused() {
        testHome.write("Downloads/keep.txt", 10)
        const split = makeSplit()
        const list = find(find(split, "leftPane"), "paneList")
        const drag = createTemporaryObject(textDrag, list)
        drag.x = 40
        drag.y = 40
        drag.Drag.active = true
        compare(find(split, "leftPane").targeted, false)
        compare(drag.Drag.drop(), Qt.IgnoreAction)
        testHome.settle()
        verify(split.viewModel.leftView.pane.count > 0)
        verify(testHome.exists("Downloads/keep.txt"))
        verify(!testHome.exists("Downloads/hello"))
        compare(AppStore.transferring, false)
    }

    function test_the_wheel_scrolls_a_long_list() {
        for (let i = 0; i < 60; ++i)
            testHome.write("Downloads/many " + i + ".txt", 10)
        const split = makeSplit()
        const list = find(find(split, "leftPane"), "paneList")
        verify(list.contentHeight > list.height)
        compare(list.contentY, 0)
        mouseWheel(list, list.width / 2, list.height / 2, 0, -240)
        tryVerify(() => list.contentY > 0)
    }
}
