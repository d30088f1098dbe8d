import QtQuick
import QtTest
import Sorvanta.Design
import Sorvanta.Features.Library

// The library pages as the frame builds them, over a scanned temporary home: a shelf of many
// files makes cells only for what is on screen, sorting reorders them, file names are plain text.
TestCase {
    id: testCase
    name: "LibraryPages"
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
        id: recentPage
        RecentView {
            width: 900
            height: 600
        }
    }

    Component {
        id: folderPage
        FolderView {
            width: 900
            height: 600
        }
    }

    function initTestCase() {
        for (let i = 0; i < 150; ++i)
            testHome.write("Documents/doc " + i + ".docx", 1000 + i)
        testHome.write("Downloads/<b>bold.txt", 10)
        testHome.scan()
    }

    function cells(view, prefix) {
        const found = []
        const stack = [view]
        while (stack.length) {
            const item = stack.pop()
            if (item.objectName === prefix)
                found.push(item)
            for (let i = 0; i < item.children.length; ++i)
                stack.push(item.children[i])
        }
        return found
    }

    function test_a_large_shelf_builds_only_the_cells_on_screen() {
        const page = createTemporaryObject(shelfPage, testCase, {kind: "docs"})
        const grid = findChild(page, "shelfGrid")
        tryCompare(grid, "count", 151) // and the text file in Downloads
        const names = cells(grid, "tileName")
        verify(names.length > 0)
        verify(names.length < 60, "built " + names.length + " tiles of 151")
        compare(findChild(page, "pageSubtitle").text.indexOf("151 files · "), 0)
        page.sort = "Name"
        const first = cells(grid, "tileName").map(label => label.text)
        verify(first.indexOf("doc 0.docx") >= 0)
        verify(first.indexOf("doc 149.docx") < 0)
    }

    // Everything written above arrived today: one group of 60 tiles, of which only the rows
    // in view are made.
    function test_recent_builds_only_the_tiles_on_screen() {
        const page = createTemporaryObject(recentPage, testCase)
        const list = findChild(page, "recentList")
        verify(list)
        tryVerify(() => cells(list, "tileName").length > 0)
        const built = cells(list, "tileName").length
        verify(built < 60, "built " + built + " tiles of 60")
        compare(findChild(page, "groupCount").text, "151 files")
        list.positionViewAtEnd()
        waitForRendering(list)
        verify(list.contentY > 0)
        verify(cells(list, "tileName").length > 0)
    }

    function test_a_folder_page_lists_names_as_plain_text() {
        const page = createTemporaryObject(folderPage, testCase, {name: "Downloads"})
        const list = findChild(page, "folderList")
        tryCompare(list, "count", 1)
        const name = cells(list, "rowName")[0]
        compare(name.text, "<b>bold.txt")
        compare(name.textFormat, Text.PlainText)
        compare(findChild(page, "pageSubtitle").text.indexOf("1 items · "), 0)
    }
}
