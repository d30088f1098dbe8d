import QtQuick
import QtTest
import Sorvanta.Design

// The toast over a real store: its buttons by entry, undo leaving no toast, close.
Item {
    id: scene
    width: 800
    height: 200

    TestCase {
        id: testCase
        name: "Toast"
        when: windowShown

        Component { id: toastComponent; ToastView {} }

        function find(item, name) {
            if (item.Accessible.name === name && item.visible)
                return item
            for (let i = 0; i < item.children.length; ++i) {
                const found = find(item.children[i], name)
                if (found)
                    return found
            }
            return null
        }

        function test_undo_puts_back_and_leaves_no_toast() {
            const url = testHome.write("Downloads/setup.dmg", 3000)
            testHome.scan()
            const toast = createTemporaryObject(toastComponent, scene)
            verify(!toast.visible)
            AppStore.requestTrash([url], "installers", "Old installers")
            AppStore.confirm(AppStore.pendingTrash, false)
            verify(toast.visible)
            waitForRendering(toast)
            verify(find(toast, "Show in Trash"))
            const undo = find(toast, "Undo Ctrl+Z")
            verify(undo)
            mouseClick(undo)
            verify(testHome.exists("Downloads/setup.dmg"))
            verify(AppStore.toast === null)
            verify(!toast.visible)
        }

        function test_a_toast_without_entry_has_only_close() {
            const url = testHome.write("Downloads/other.dmg", 3000)
            testHome.scan()
            const toast = createTemporaryObject(toastComponent, scene)
            AppStore.requestTrash([url], "installers", "Old installers")
            AppStore.confirm(AppStore.pendingTrash, false)
            AppStore.undoLast() // its result toast carries no entry
            verify(toast.visible)
            waitForRendering(toast)
            verify(!find(toast, "Undo Ctrl+Z"))
            verify(!find(toast, "Show in Trash"))
            const close = find(toast, "Close")
            verify(close)
            mouseClick(close)
            verify(AppStore.toast === null)
        }
    }
}
