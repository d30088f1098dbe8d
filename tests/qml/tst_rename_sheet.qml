import QtQuick
import QtTest
import Sorvanta.Design
import Sorvanta.App

// The frame's smart rename sheet over a real store: shown while the store offers files, Return
// renames the ticked files on disk and closes it, Escape closes it and renames nothing.
Item {
    id: scene
    width: 1200
    height: 760

    TestCase {
        id: testCase
        name: "RenameSheet"
        when: windowShown

        Component {
            id: sheetsComponent
            Sheets { anchors.fill: parent }
        }

        function sheetView(sheets) {
            const loader = findChild(sheets, "renameLoader")
            return loader && loader.item ? loader.item.view : null
        }

        function offer(names) {
            const urls = names.map(name => testHome.write("Desktop/" + name, 500))
            testHome.scan()
            AppStore.renameFiles = urls
            return urls
        }

        // Names by date alone: the files carry no text, so the date makes their new names.
        function pickAllByDate(view) {
            const vm = view.viewModel
            vm.useText = false
            for (let i = 0; i < vm.rowCount(); ++i)
                vm.toggle(vm.data(vm.index(i, 0), Qt.UserRole + 1))
        }

        function test_return_renames_and_closes() {
            const sheets = createTemporaryObject(sheetsComponent, scene)
            // The files' names come from the day they were written (in UTC), which a run just
            // before midnight may see change: either day's names will do.
            const before = new Date().toISOString().slice(0, 10)
            offer(["Screenshot a.png", "Screenshot b.png"])
            tryVerify(() => sheetView(sheets) !== null)
            const view = sheetView(sheets)
            compare(findChild(view, "renameTitle").text, "Rename 2 files")
            compare(findChild(view, "renameButton").text, "Rename 0")
            pickAllByDate(view)
            compare(findChild(view, "renameButton").text, "Rename 2")

            keyClick(Qt.Key_Return)
            tryVerify(() => AppStore.renameFiles === null)
            tryVerify(() => sheetView(sheets) === null)
            const after = new Date().toISOString().slice(0, 10)
            const day = testHome.exists("Desktop/" + before + ".png") ? before : after
            verify(testHome.exists("Desktop/" + day + ".png"), day)
            verify(testHome.exists("Desktop/" + day + " (2).png"), day)
            verify(!testHome.exists("Desktop/Screenshot a.png"))
        }

        function test_escape_closes_without_renaming() {
            const sheets = createTemporaryObject(sheetsComponent, scene)
            offer(["Screenshot c.png"])
            tryVerify(() => sheetView(sheets) !== null)
            pickAllByDate(sheetView(sheets))
            keyClick(Qt.Key_Escape)
            tryVerify(() => AppStore.renameFiles === null)
            verify(testHome.exists("Desktop/Screenshot c.png"))
        }
    }
}
