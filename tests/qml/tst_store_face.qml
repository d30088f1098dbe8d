import QtQuick
import QtTest
import Sorvanta.Design

// The store over a temporary home, scanned for real, as a screen binds to it.
TestCase {
    id: testCase
    name: "StoreFace"

    Item {
        id: probe
        // Bindings a screen would write; they must follow the store.
        property string phase: AppStore.phase
        property int fileCount: StoreModels.files.count
        property string forgottenBytes: AppStore.bytesTexts.forgotten
        property bool pending: AppStore.pendingTrash !== null
        property string pendingTitle: AppStore.pendingTrash ? AppStore.pendingTrash.title : ""
    }

    function initTestCase() {
        testHome.write("Documents/notes.txt", 1500)
        testHome.write("Downloads/setup.dmg", 4000)
        testHome.scan()
    }

    function test_bindings_follow_a_real_scan() {
        compare(probe.phase, "ready")
        compare(probe.fileCount, 2)
        compare(StoreModels.shelf("docs").count, 1)
        // The allocated size, which the file system rounds to its blocks.
        verify(/^[0-9.]+ KB$/.test(AppStore.shelfBytesTexts.docs), AppStore.shelfBytesTexts.docs)
    }

    function test_maps_and_ticks_read_through_their_views() {
        const url = testHome.url("Downloads/setup.dmg")
        compare(AppStore.texts.count, 0)
        verify(!AppStore.texts.has(url))
        compare(AppStore.sources.get(url), "")
        compare(AppStore.piles.count("no such pile"), 0)
        verify(!AppStore.checked.has(url))
        AppStore.toggle(url)
        verify(AppStore.checked.has(url))
        AppStore.toggle(url)
        verify(!AppStore.checked.has(url))
        compare(AppStore.progress.step.length > 0, true)
        verify(AppStore.indexing === null || AppStore.indexing.total >= 0)
    }

    function test_trash_request_by_url_and_cancel() {
        verify(!probe.pending)
        AppStore.requestTrash([testHome.url("Documents/notes.txt")], "", "Split view")
        verify(probe.pending)
        compare(probe.pendingTitle, "Move 1 file to the Trash?")
        compare(AppStore.pendingTrash.files[0].name, "notes.txt")
        compare(AppStore.pendingTrash.files[0].sizeText, AppStore.shelfBytesTexts.docs)
        AppStore.cancelTrash()
        verify(!probe.pending)
        verify(testHome.exists("Documents/notes.txt"))
    }
}
