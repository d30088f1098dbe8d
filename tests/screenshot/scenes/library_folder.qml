// The folder page over a temporary home's Downloads. Variants: "date", "size".
import QtQuick
import Sorvanta.Design
import Sorvanta.Features.Library

Rectangle {
    id: scene
    property string variant: "date"
    property bool ready: false

    width: 1000
    height: 560
    color: SV.window

    Loader {
        id: pageLoader
        anchors.fill: parent
        anchors.margins: 24
        active: false
        sourceComponent: FolderView {}
    }

    Timer {
        id: wait
        interval: 400
        onTriggered: scene.ready = true
    }

    Component.onCompleted: {
        testHome.write("Downloads/setup-tool.dmg", 4500000)
        testHome.write("Downloads/photo 12.jpg", 350000)
        testHome.write("Downloads/photo 2.jpg", 120000)
        testHome.write("Downloads/report.pdf", 80000)
        testHome.write("Downloads/Projects/plan.txt", 1000)
        testHome.write("Downloads/.hidden", 10)
        pageLoader.active = true
        pageLoader.item.name = "Downloads"
        wait.start()
    }
}
