import QtQuick
import QtTest
import Sorvanta.Design
import Sorvanta.Features.Library
import Sorvanta.Features.Screenshots

// Pages that follow the store while they are read keep their place: a scrolled shelf across a
// scan, and a scrolled screenshots page, with a tile's menu open, while texts are read.
TestCase {
    id: testCase
    name: "ListsKeepTheirPlace"
    width: 900
    height: 600
    visible: true
    when: windowShown

    Component {
        id: shelfPage
        ShelfView {
            width: 900
            height: 600
        }
    }

    Component {
        id: screenshotsPage
        ScreenshotsView {
            width: 900
            height: 600
        }
    }

    readonly property var words: ["Invoice", "Budget", "Meeting", "Receipt", "Boarding", "Agenda"]

    function initTestCase() {
        for (let i = 0; i < 120; ++i)
            testHome.write("Documents/doc " + (1000 + i) + ".docx", 1000 + i)
    }

    function itemsNamed(root, objectName) {
        const found = []
        const stack = [root]
        while (stack.length) {
            const item = stack.pop()
            if (item.objectName === objectName)
                found.push(item)
            for (let i = 0; i < item.children.length; ++i)
                stack.push(item.children[i])
        }
        return found
    }

    // The text of the first label of that name whose top shows in the view.
    function firstShown(view, objectName) {
        let best = null
        for (const label of itemsNamed(view, objectName)) {
            const at = label.mapToItem(view, 0, 0)
            if (at.y < 0 || at.y > view.height || !label.visible)
                continue
            if (!best || at.y < best.y || (at.y === best.y && at.x < best.x))
                best = {y: at.y, x: at.x, text: label.text}
        }
        return best ? best.text : ""
    }

    function test_1_a_scrolled_shelf_keeps_its_place_across_a_scan() {
        testHome.scan()
        const page = createTemporaryObject(shelfPage, testCase, {kind: "docs"})
        page.sort = "Name"
        const grid = findChild(page, "shelfGrid")
        tryCompare(grid, "count", 120)
        grid.view.contentY = 900
        wait(50)
        const before = firstShown(grid.view, "tileName")
        verify(before.startsWith("doc "), before)
        // A new file, last by name, and a scan.
        testHome.write("Documents/zz new.docx", 10)
        testHome.scan()
        tryCompare(grid, "count", 121)
        compare(grid.view.contentY, 900)
        compare(firstShown(grid.view, "tileName"), before)
    }

    function test_2_a_scrolled_screenshots_page_keeps_its_place_and_menu_while_texts_arrive() {
        // Enough screenshots for several batches of read texts, so that one arrives while the
        // page is open; they are read after the scan.
        for (let i = 0; i < 72; ++i)
            testHome.writeTextImage("Desktop/Screenshot 2026-01-01 at 10.00." + (100 + i) + ".png",
                                    words[i % words.length] + " number " + (4000 + i))
        testHome.scan()
        const page = createTemporaryObject(screenshotsPage, testCase)
        const list = findChild(page, "screenshotList")
        // Every screenshot listed: a heading and the rows of tiles.
        tryVerify(() => list.count === 1 + Math.ceil(72 / page.viewModel.columns), 10000)
        list.contentY = 400
        wait(50)
        const before = firstShown(list, "shotName")
        verify(before.startsWith("Screenshot "), before)
        // The menu of the first tile in view, opened with the pointer.
        const name = itemsNamed(list, "shotName").find(label => label.text === before)
        const tile = name.parent.parent
        mouseClick(name, name.width / 2, name.height / 2, Qt.RightButton)
        const menu = findChild(tile, "shotMenu")
        tryCompare(menu, "opened", true)
        // Texts read by the real recogniser reach the tiles in view.
        tryVerify(() => itemsNamed(list, "shotCaption").some(label => label.text.indexOf("number") >= 0), 120000,
                  "a read text in a caption while the page is open")
        wait(50)
        verify(list.contentY > list.originY, "the list went back to its top")
        compare(firstShown(list, "shotName"), before)
        verify(menu.opened, "the tile's menu closed when texts arrived")
    }
}
