import QtQuick
import QtTest
import Sorvanta.Design
import Sorvanta.App

// The trash confirmation as the frame opens it, over a real store, with keys sent to the window
// and nothing focused by hand: Escape leaves every file in place and stores nothing, Return
// trashes, and the box starts unticked for each request.
Item {
    id: scene
    width: 900
    height: 700

    Sheets {
        id: sheets
        anchors.fill: parent
    }

    TestCase {
        id: testCase
        name: "ConfirmTrash"
        when: windowShown

        property var urls: []

        function initTestCase() {
            for (let i = 1; i <= 4; ++i)
                urls.push(testHome.write("Downloads/clip " + i + ".mov", 3000))
            testHome.scan()
        }

        // Asks the store, as a screen does, and waits for the sheet to be open.
        function openSheet(files) {
            AppStore.requestTrash(files || urls, "large", "Large files")
            verify(AppStore.pendingTrash !== null)
            const id = AppStore.pendingTrash.id
            tryVerify(() => sheets.trashView !== null && sheets.shownId === id)
            const view = sheets.trashView
            waitForRendering(view)
            return view
        }

        function cleanup() {
            AppStore.cancelTrash()
            tryVerify(() => sheets.trashView === null)
        }

        function findLabel(item, text) {
            if (item.text === text && item.visible)
                return item
            for (let i = 0; i < item.children.length; ++i) {
                const found = findLabel(item.children[i], text)
                if (found)
                    return found
            }
            return null
        }

        function test_texts() {
            const sheet = openSheet()
            compare(sheet.width, 440)
            verify(findLabel(sheet, "Move 4 large files to the Trash?"))
            verify(findLabel(sheet, "and 1 more"))
            verify(findLabel(sheet, "clip 1.mov"))
            verify(findLabel(sheet, "clip 3.mov"))
            verify(!findLabel(sheet, "clip 4.mov"))
            verify(findLabel(sheet, "Don\u2019t ask again for large files"))
        }

        function test_a_click_on_the_box_ticks_it() {
            const sheet = openSheet()
            const box = findLabel(sheet, "Don\u2019t ask again for large files")
            verify(box.width > 100 && box.height >= 14, box.width + " × " + box.height)
            mouseClick(box, 7, box.height / 2)
            verify(sheet.viewModel.dontAsk)
            mouseClick(box, box.width - 10, box.height / 2)
            verify(!sheet.viewModel.dontAsk)
        }

        function test_escape_cancels_and_leaves_every_file_in_place() {
            const sheet = openSheet()
            const box = findLabel(sheet, "Don\u2019t ask again for large files")
            mouseClick(box, 7, box.height / 2)
            verify(sheet.viewModel.dontAsk)
            keyClick(Qt.Key_Escape)
            compare(AppStore.pendingTrash, null)
            tryVerify(() => sheets.trashView === null)
            for (let i = 1; i <= 4; ++i)
                verify(testHome.exists("Downloads/clip " + i + ".mov"))
            // Nothing was stored: the next request asks again, with the box unticked.
            const next = openSheet()
            verify(!next.viewModel.dontAsk)
        }

        function test_return_confirms() {
            openSheet()
            keyClick(Qt.Key_Return)
            compare(AppStore.pendingTrash, null)
            tryVerify(() => sheets.trashView === null)
            for (let i = 1; i <= 4; ++i)
                verify(!testHome.exists("Downloads/clip " + i + ".mov"))
            // Put them back for the other functions.
            AppStore.undoLast()
            testHome.settle()
            verify(testHome.exists("Downloads/clip 1.mov"))
            AppStore.dismissToast()
        }

        function test_enter_on_the_keypad_confirms_too() {
            openSheet(urls.slice(0, 1))
            keyClick(Qt.Key_Enter)
            compare(AppStore.pendingTrash, null)
            verify(!testHome.exists("Downloads/clip 1.mov"))
            AppStore.undoLast()
            testHome.settle()
            verify(testHome.exists("Downloads/clip 1.mov"))
            AppStore.dismissToast()
        }
    }
}
