// The duplicates screen. Variants: "groups" (three groups of identical files), "empty".
import QtQuick
import Sorvanta.Design
import Sorvanta.Features.Duplicates

Rectangle {
    id: scene
    property string variant: "groups"
    property bool ready: false

    width: 1000
    height: 760
    color: SV.window

    Loader {
        id: page
        anchors.fill: parent
        anchors.margins: 22
        active: false
        sourceComponent: DuplicatesView {}
        onLoaded: scene.ready = true
    }

    function same(paths, seed) {
        let text = ""
        for (let i = 0; i < 5000; ++i)
            text += seed + " line " + i + "\n"
        for (const path of paths)
            testHome.writeText(path, text)
    }

    Component.onCompleted: {
        if (variant === "groups") {
            same(["Documents/report.pdf", "Downloads/report.pdf", "Downloads/report (1).pdf"], "report")
            same(["Desktop/holiday.jpg", "Downloads/holiday copy.jpg"], "notes")
            same(["Documents/Taxes/receipt.pdf", "Downloads/receipt.pdf", "Desktop/receipt.pdf",
                  "Downloads/receipt (2).pdf", "Downloads/receipt (3).pdf"], "receipt")
        }
        testHome.scan()
        page.active = true
    }
}
