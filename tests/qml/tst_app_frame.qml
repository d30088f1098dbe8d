import QtQuick
import QtTest
import Sorvanta.Design
import Sorvanta.App

TestCase {
    id: testCase
    name: "AppFrame"
    when: windowShown
    width: 1200
    height: 760

    Component {
        id: frameComponent
        RootView {
            anchors.fill: parent
            pages: ({
                "shelf": Qt.resolvedUrl("ProbePage.qml"),
                "folder": Qt.resolvedUrl("ProbePage.qml"),
                "recent": Qt.resolvedUrl("ProbePage.qml"),
            })
        }
    }

    function init() {
        AppStore.section = AppSections.make("home")
    }

    function navRow(root, title) {
        return findChild(root, "navRow:" + title)
    }

    function test_a_shelf_page_keeps_its_state_across_shelves_and_is_rebuilt_for_another_case() {
        const frame = createTemporaryObject(frameComponent, testCase)
        compare(frame.page, null) // home has no page yet: an empty content column

        AppStore.section = AppSections.forShelf("pictures")
        const shelfPage = frame.page
        verify(shelfPage !== null)
        compare(shelfPage.kind, "pictures")
        shelfPage.sortOrder = 2

        AppStore.section = AppSections.forShelf("clips")
        verify(frame.page === shelfPage)
        compare(frame.page.kind, "clips")
        compare(frame.page.sortOrder, 2)

        AppStore.section = AppSections.make("recent")
        verify(frame.page !== null)
        compare(frame.page.sortOrder, 0)
        frame.page.sortOrder = 3

        AppStore.section = AppSections.forShelf("pictures")
        compare(frame.page.sortOrder, 0) // a fresh shelf page
        compare(frame.page.kind, "pictures")
    }

    function test_folder_pages_take_the_name_and_keep_their_state() {
        const frame = createTemporaryObject(frameComponent, testCase)
        AppStore.section = AppSections.forFolder("Desktop")
        const folderPage = frame.page
        compare(folderPage.name, "Desktop")
        folderPage.sortOrder = 1
        AppStore.section = AppSections.forFolder("Downloads")
        verify(frame.page === folderPage)
        compare(frame.page.name, "Downloads")
        compare(frame.page.sortOrder, 1)
    }

    function test_clicking_a_row_lights_it_and_shows_its_section() {
        const frame = createTemporaryObject(frameComponent, testCase)
        const downloads = navRow(frame, "Downloads")
        verify(downloads !== null)
        // Pointer clicks on the rows are driven in the end-to-end runs of the real app.
        downloads.clicked()
        compare(AppStore.section.kind, "folder")
        compare(AppStore.section.folder, "Downloads")
        verify(downloads.selected)
        verify(!navRow(frame, "Home").selected)

        AppStore.section = AppSections.forShelf("docs")
        verify(navRow(frame, "Home").selected)
        verify(!downloads.selected)
    }

    function test_the_frame_sizes_of_the_layout() {
        const frame = createTemporaryObject(frameComponent, testCase)
        const home = navRow(frame, "Home")
        compare(home.height, 32)
        const sidebar = findChild(frame, "sidebar")
        compare(sidebar.width, 250)
        compare(sidebar.x, 12)
        compare(sidebar.y, 12)
        const loader = findChild(frame, "pageLoader")
        compare(loader.x, 12 + 250 + 12 + 16)
        compare(loader.y, 22)
        compare(loader.width, testCase.width - loader.x - 28)
    }
}
