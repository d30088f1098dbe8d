// The recent page over a scanned temporary home: everything written now arrives today.
// Variants: "today", "empty".
import QtQuick
import Sorvanta.Design
import Sorvanta.Features.Library

Rectangle {
    id: scene
    property string variant: "today"
    property bool ready: false

    width: 1000
    height: 600
    color: SV.window

    Loader {
        id: pageLoader
        anchors.fill: parent
        anchors.margins: 24
        active: false
        sourceComponent: RecentView {}
    }

    Component.onCompleted: {
        if (variant !== "empty") {
            for (let i = 1; i <= 7; ++i)
                testHome.write("Downloads/download " + i + ".pdf", 10000 * i)
            testHome.write("Desktop/holiday.mov", 900000)
            testHome.scan()
        }
        pageLoader.active = true
        ready = true
    }
}
