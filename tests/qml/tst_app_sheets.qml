import QtQuick
import QtTest
import Sorvanta.Design
import Sorvanta.App

// The frame's trash confirmation over a real store: one sheet per request id, "Move to Trash"
// clearing the request inside its own click without running on a destroyed sheet, and the
// toast that follows entering from the bottom.
Item {
    id: scene
    width: 1200
    height: 760

    TestCase {
        id: testCase
        name: "AppSheets"
        when: windowShown

        Component {
            id: sheetsComponent
            Sheets { anchors.fill: parent }
        }
        Component {
            id: toastComponent
            ToastLayer { anchors.fill: parent }
        }

        property Item sheets: null

        function sheetView() {
            return sheets ? sheets.trashView : null
        }

        function test_one_sheet_per_request_and_move_to_trash_from_inside_it() {
            const a = testHome.write("Downloads/a.mov", 4000)
            const b = testHome.write("Downloads/b.mov", 4000)
            testHome.scan()
            sheets = createTemporaryObject(sheetsComponent, scene)

            AppStore.requestTrash([a], "large", "Large files")
            tryVerify(() => sheetView() !== null)
            const first = sheetView()
            first.viewModel.dontAsk = true

            AppStore.requestTrash([b], "large", "Large files")
            tryVerify(() => sheetView() !== null && sheetView() !== first)
            compare(sheetView().viewModel.dontAsk, false) // a fresh sheet, the box unticked

            AppStore.cancelTrash()
            tryVerify(() => sheetView() === null)
            verify(testHome.exists("Downloads/b.mov"))

            AppStore.requestTrash([b], "large", "Large files")
            tryVerify(() => sheetView() !== null)
            sheetView().viewModel.confirm() // the store clears the request during the call
            compare(AppStore.pendingTrash, null)
            tryVerify(() => sheetView() === null)
            verify(!testHome.exists("Downloads/b.mov"))
            verify(testHome.exists("Downloads/a.mov"))
        }

        function test_the_toast_enters_from_the_bottom_without_overshoot() {
            const layer = createTemporaryObject(toastComponent, scene)
            const c = testHome.write("Downloads/c.mov", 4000)
            testHome.scan()
            AppStore.requestTrash([c], "large", "Large files")
            AppStore.confirm(AppStore.pendingTrash, false)
            verify(AppStore.toast !== null)
            let highest = 0
            tryVerify(() => {
                highest = Math.max(highest, layer.position)
                return layer.position === 1
            }, 3000)
            verify(highest <= 1.0)
            AppStore.dismissToast()
            tryVerify(() => layer.position === 0, 3000)
        }
    }
}
