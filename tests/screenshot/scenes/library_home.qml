// The home page over a scanned temporary home. Variants: "ready", "idle" (before any scan).
import QtQuick
import Sorvanta.Design
import Sorvanta.Features.Library

Rectangle {
    id: scene
    property string variant: "ready"
    property bool ready: false

    width: 1040
    height: 760
    color: SV.window

    Loader {
        id: pageLoader
        anchors.fill: parent
        anchors.margins: 24
        active: false
        sourceComponent: HomeView {}
    }

    Component.onCompleted: {
        if (variant !== "idle") {
            for (let i = 1; i <= 8; ++i)
                testHome.write("Downloads/download " + i + ".pdf", 10000 * i)
            testHome.write("Downloads/Setup 1.dmg", 2000000)
            testHome.write("Desktop/Screenshot 2026-06-01 at 10.00.00.png", 300000)
            testHome.write("Documents/photo.jpg", 150000)
            testHome.write("Documents/copy a.zip", 50000)
            testHome.scan()
        }
        pageLoader.active = true
        ready = true
    }
}
