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
