import QtQuick
import QtQuick.Controls.Basic
import QtTest
import Sorvanta.Design
import Sorvanta.App

// The Edit menu chosen with the pointer acts on the item that had the focus before the menu
// opened: typing in a focused field is undone there, and a file operation only without one.
Item {
    id: window
    width: 800
    height: 500

    AppMenuBar {
        id: menuBar
        width: parent.width
    }

    TextField {
        id: field
        x: 40
        y: 60
        width: 300
    }
    Rectangle {
        id: plain
        x: 40
        y: 160
        width: 200
        height: 80
        color: "lightgrey"
        activeFocusOnTab: true
    }

    TestCase {
        id: testCase
        name: "AppMenu"
        when: windowShown

        property url trashed

        function barItem(title) {
            const bar = menuBar
            for (let i = 0; i < bar.count; ++i) {
                if (bar.itemAt(i).text === title)
                    return bar.itemAt(i)
            }
            return null
        }

        function menuItem(menu, title) {
            for (let i = 0; i < menu.count; ++i) {
                const item = menu.itemAt(i)
                if (item && item.text === title)
                    return item
            }
            return null
        }

        // Opens the menu by a click on its title and clicks its item, as a person would.
        function choose(menuTitle, itemTitle) {
            const title = barItem(menuTitle)
            verify(title, menuTitle)
            mouseClick(title)
            const menu = title.menu
            tryVerify(() => menu.opened)
            const item = menuItem(menu, itemTitle)
            verify(item, itemTitle)
            waitForRendering(item)
            mouseClick(item)
            tryVerify(() => !menu.visible)
        }

        function initTestCase() {
            trashed = testHome.write("Downloads/Setup.dmg", 4000)
            testHome.scan()
            AppSettings.resetTrashConfirmations()
        }

        function trashOne() {
            AppStore.requestTrash([trashed], "installers", "Old installers")
            if (AppStore.pendingTrash)
                AppStore.confirm(AppStore.pendingTrash, false)
            testHome.settle()
            verify(!testHome.exists("Downloads/Setup.dmg"))
        }

        function test_undo_by_pointer_undoes_the_typing_of_the_focused_field() {
            trashOne()
            mouseClick(field)
            verify(field.activeFocus)
            keyClick(Qt.Key_A)
            keyClick(Qt.Key_B)
            keyClick(Qt.Key_C)
            compare(field.text, "abc")

            choose("Edit", "Undo")
            compare(field.text, "")
            testHome.settle()
            verify(!testHome.exists("Downloads/Setup.dmg"), "the file operation was undone instead")

            verify(field.activeFocus, "the field keeps the focus after the menu")
            choose("Edit", "Redo")
            compare(field.text, "abc")
        }

        function test_undo_by_pointer_without_a_field_undoes_the_file_operation() {
            mouseClick(plain)
            plain.forceActiveFocus()
            verify(!field.activeFocus)
            const typed = field.text
            choose("Edit", "Undo")
            testHome.settle()
            verify(testHome.exists("Downloads/Setup.dmg"))
            compare(field.text, typed)
        }
    }
}
