import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import QtTest
import Sorvanta.Design
import Sorvanta.Features.Duplicates
import Sorvanta.Features.Library
import Sorvanta.Features.Screenshots
import Sorvanta.Features.Split as Split
import Sorvanta.Features.Sweep

// Names, paths and recognised texts hold whatever their authors put in them. Every place that
// shows one, its tooltip shown by a real hover and its menu opened by a real right click, draws
// it as plain text, and nothing asks the local server for the addresses inside.
TestCase {
    id: testCase
    name: "PlainText"
    when: windowShown
    visible: true
    width: 1000
    height: 700

    readonly property string server: "http://127.0.0.1:" + testServer.port

    // Each as a text; `file` as a file or folder name (no slash).
    function hostile() {
        return [
            {tag: "bold", text: "<b>draft</b>.pdf", file: "<b>draft<∕b>.pdf"},
            {tag: "image", text: "<img src=\"" + server + "/b.png\">", file: "<img src=b.png>.png"},
            {tag: "entity", text: "Tom &amp; Jerry.txt", file: "Tom &amp; Jerry.txt"},
            {tag: "link", text: "<a href=\"" + server + "/a\">report</a>.pdf", file: "<a href=x>report<∕a>.pdf"},
            {tag: "font", text: "<font color=red>invoice</font>.pdf", file: "<font color=red>invoice.pdf"},
        ]
    }

    ScreenshotsViewModel { id: shots; store: AppStore }
    DuplicatesViewModel { id: duplicates; store: AppStore }
    SweepViewModel { id: sweep; store: AppStore }

    Component {
        id: shotTile
        ShotTile { width: 200; viewModel: shots }
    }
    Component {
        id: duplicateCopy
        DuplicateCopy { width: 160; height: 120; viewModel: duplicates; groupId: "g"; keep: true }
    }
    Component {
        id: fileTile
        FileTile { width: 160; dateText: "Today"; sizeText: "1 KB" }
    }
    Component {
        id: sweepRow
        SweepRow {
            width: 900
            viewModel: sweep
            index: 0
            ext: "pdf"
            reason: "large"
            sizeText: "1 KB"
            dateText: "Today"
            checked: false
        }
    }
    Component {
        id: homePage
        HomeView { width: 1000; height: 700 }
    }
    Component {
        id: splitPage
        Split.SplitView { width: 1000; height: 700 }
    }

    // Every visible text item below `root` that shows `source`.
    function textsShowing(root, source) {
        const found = []
        const stack = [root]
        while (stack.length) {
            const item = stack.pop()
            if (!item.visible)
                continue
            if (item.textFormat !== undefined && typeof item.text === "string" && item.text.indexOf(source) >= 0)
                found.push(item)
            for (let i = 0; i < item.children.length; ++i)
                stack.push(item.children[i])
        }
        return found
    }

    // The popups (tooltips, menus) live in the window's overlay.
    function popupTextsShowing(source) {
        return textsShowing(T.Overlay.overlay, source)
    }

    function verifyPlain(items, where) {
        verify(items.length > 0, where + ": nothing shows the text")
        for (const item of items)
            compare(item.textFormat, Text.PlainText, where + ": \"" + item.text + "\" is not drawn as plain text")
    }

    // Moves the pointer onto the item, waits for the tooltip and checks it; then moves away.
    function verifyToolTip(item, x, y, source, where) {
        mouseMove(item, x, y)
        tryVerify(() => popupTextsShowing(source).length > 0, 5000, where + ": no tooltip")
        verifyPlain(popupTextsShowing(source), where + " tooltip")
        mouseMove(testCase, testCase.width - 1, testCase.height - 1)
        tryVerify(() => popupTextsShowing(source).length === 0, 5000)
    }

    function initTestCase() {
        verify(testServer.port > 0)
        for (const c of hostile())
            testHome.write("Downloads/" + c.file, 10)
        testHome.scan()
    }

    function cleanupTestCase() {
        compare(testServer.connections, 0, "asked for: " + testServer.requests.join(" | "))
    }

    function init() {
        mouseMove(testCase, testCase.width - 1, testCase.height - 1)
    }

    function test_tiles_and_rows_draw_outside_text_plainly_data() {
        return hostile()
    }

    function test_tiles_and_rows_draw_outside_text_plainly(data) {
        const file = testHome.url("Downloads/" + data.file)

        const shot = createTemporaryObject(shotTile, testCase, {
            shot: {name: data.text, caption: data.text, tooltip: data.text, url: file, hasText: true}
        })
        verifyPlain(textsShowing(shot, data.text), "screenshot tile")
        verifyToolTip(shot, 100, 50, data.text, "screenshot tile")

        const copy = createTemporaryObject(duplicateCopy, testCase, {
            file: {name: data.text, shortPath: data.text, url: file}
        })
        verifyToolTip(copy, 80, 60, data.text, "duplicate copy")

        const tile = createTemporaryObject(fileTile, testCase, {url: file, name: data.text, shortPath: data.text})
        verifyPlain(textsShowing(tile, data.text), "file tile")
        verifyToolTip(tile, 80, 40, data.text, "file tile")

        const row = createTemporaryObject(sweepRow, testCase, {url: file, name: data.text, shortPath: data.text})
        verifyPlain(textsShowing(row, data.text), "sweep row")
        const name = findChild(row, "rowName")
        verifyToolTip(name, 5, name.height / 2, data.text, "sweep row")
    }

    function test_the_home_page_shows_landed_names_plainly() {
        const page = createTemporaryObject(homePage, testCase)
        waitForRendering(page)
        for (const c of hostile()) {
            const names = textsShowing(page, c.file)
            verifyPlain(names, "just landed")
            const tile = names[0].parent.parent.parent
            verifyToolTip(tile, tile.width / 2, tile.height / 2, "Downloads/" + c.file, "just landed")
        }
    }

    function test_the_mover_menu_names_the_other_folder_plainly_data() {
        return hostile()
    }

    function test_the_mover_menu_names_the_other_folder_plainly(data) {
        testHome.write("Desktop/" + data.file + "/inside.txt", 10)
        const split = createTemporaryObject(splitPage, testCase)
        tryCompare(split.viewModel.leftView.pane, "loading", false)
        split.viewModel.rightView.choose(testHome.url("Desktop/" + data.file))
        tryCompare(split.viewModel.rightView.pane, "loading", false)
        tryCompare(split.viewModel.rightView.pane, "count", 1)
        waitForRendering(split)
        const row = findChild(findChild(split, "leftPane"), "paneRow_0")
        verify(row)
        mouseClick(row, row.width / 2, row.height / 2, Qt.RightButton)
        tryVerify(() => popupTextsShowing("Move to " + data.file).length > 0, 5000, "no menu")
        verifyPlain(popupTextsShowing("Move to " + data.file), "move item")
        verifyPlain(popupTextsShowing("Copy to " + data.file), "copy item")
        keyClick(Qt.Key_Escape)
        tryVerify(() => popupTextsShowing("Move to " + data.file).length === 0, 5000)
    }

    Image {
        id: remote
        width: 10
        height: 10
    }

    // Whatever reaches the engine, an address it would fetch is refused before it leaves.
    function test_the_engine_fetches_no_address() {
        remote.source = server + "/c.png"
        tryCompare(remote, "status", Image.Error, 5000)
        compare(testServer.connections, 0, "asked for: " + testServer.requests.join(" | "))
    }
}
