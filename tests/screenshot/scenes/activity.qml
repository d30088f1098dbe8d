// The activity screen. Variants: "log" (trashed files, a rename, one entry put back), "empty".
import QtQuick
import Sorvanta.Design
import Sorvanta.Features.Activity

Rectangle {
    id: scene
    property string variant: "log"
    property bool ready: false

    width: 1000
    height: 680
    color: SV.window

    Loader {
        id: page
        anchors.fill: parent
        anchors.margins: 22
        active: false
        sourceComponent: ActivityView {}
        onLoaded: scene.ready = true
    }

    function trash(names, pile, source) {
        const urls = names.map((name, i) => testHome.write("Downloads/" + name, 200000 * (i + 1)))
        testHome.scan()
        AppStore.requestTrash(urls, pile, source)
        AppStore.confirm(AppStore.pendingTrash, false)
        testHome.settle()
    }

    Component.onCompleted: {
        if (variant === "log") {
            trash(["Old setup.dmg"], "installers", "Old installers")
            trash(["a.zip", "b.zip", "c.zip", "d.zip", "e.zip"], "forgotten", "Forgotten downloads")
            const shot = testHome.write("Desktop/Screenshot 1.png", 3000)
            testHome.scan()
            AppStore.applyRenames([[shot, "Invoice for March.png"]])
            trash(["clip.mov", "holiday.mov"], "large", "Large files")
            // The oldest entry put back.
            const log = StoreModels.activity
            AppStore.putBack(log.data(log.index(log.rowCount() - 1, 0), Qt.UserRole + 1))
            testHome.settle()
        }
        page.active = true
    }
}
