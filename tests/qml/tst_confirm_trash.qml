import QtQuick
import QtTest
import Sorvanta.Design

// The trash confirmation over a real store: Escape leaves every file in place, Return trashes,
// and the box starts unticked for each request.
Item {
    id: scene
    width: 500
    height: 520

    TestCase {
        id: testCase
        name: "ConfirmTrash"
        when: windowShown

        Component { id: sheetComponent; ConfirmTrashView {} }

        property var urls: []

        function initTestCase() {
            for (let i = 1; i <= 4; ++i)
                urls.push(testHome.write("Downloads/clip " + i + ".mov", 3000))
            testHome.scan()
        }

        function init() {
            AppStore.requestTrash(urls, "large", "Large files")
            verify(AppStore.pendingTrash !== null)
        }

        function cleanup() {
            AppStore.cancelTrash()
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
            const sheet = createTemporaryObject(sheetComponent, scene)
            waitForRendering(sheet)
            compare(sheet.width, 440)
            verify(findLabel(sheet, "Move 4 large files to the Trash?"))
            verify(findLabel(sheet, "and 1 more"))
            verify(findLabel(sheet, "clip 1.mov"))
            verify(findLabel(sheet, "clip 3.mov"))
            verify(!findLabel(sheet, "clip 4.mov"))
            verify(findLabel(sheet, "Don\u2019t ask again for large files"))
        }

        function test_a_click_on_the_box_ticks_it() {
            const sheet = createTemporaryObject(sheetComponent, scene)
            waitForRendering(sheet)
            const box = findLabel(sheet, "Don\u2019t ask again for large files")
            verify(box.width > 100 && box.height >= 14, box.width + " × " + box.height)
            mouseClick(box, 7, box.height / 2)
            verify(sheet.viewModel.dontAsk)
            mouseClick(box, box.width - 10, box.height / 2)
            verify(!sheet.viewModel.dontAsk)
        }

        function test_escape_cancels_and_leaves_every_file_in_place() {
            const sheet = createTemporaryObject(sheetComponent, scene)
            sheet.forceActiveFocus()
            sheet.viewModel.dontAsk = true
            keyClick(Qt.Key_Escape)
            verify(AppStore.pendingTrash === null)
            for (let i = 1; i <= 4; ++i)
                verify(testHome.exists("Downloads/clip " + i + ".mov"))
            // Nothing was stored: the next request asks again, with the box unticked.
            AppStore.requestTrash(urls, "large", "Large files")
            verify(AppStore.pendingTrash !== null)
            verify(!sheet.viewModel.dontAsk)
        }

        function test_the_box_starts_unticked_for_a_new_request() {
            const sheet = createTemporaryObject(sheetComponent, scene)
            sheet.viewModel.dontAsk = true
            AppStore.requestTrash(urls.slice(0, 2), "large", "Large files")
            verify(!sheet.viewModel.dontAsk)
        }

        function test_return_confirms() {
            const sheet = createTemporaryObject(sheetComponent, scene)
            sheet.forceActiveFocus()
            keyClick(Qt.Key_Return)
            verify(AppStore.pendingTrash === null)
            for (let i = 1; i <= 4; ++i)
                verify(!testHome.exists("Downloads/clip " + i + ".mov"))
            // Put them back for the other functions.
            AppStore.undoLast()
            verify(testHome.exists("Downloads/clip 1.mov"))
            AppStore.dismissToast()
        }
    }
}
