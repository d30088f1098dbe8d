// The shelf page over a scanned temporary home. Variants: "docs" (a grid of tiles), "audio"
// (rows), "empty" (the clips shelf with nothing on it), "name" (docs sorted by name).
import QtQuick
import Sorvanta.Design
import Sorvanta.Features.Library

Rectangle {
    id: scene
    property string variant: "docs"
    property bool ready: false

    width: 1000
    height: 640
    color: SV.window

    Loader {
        id: pageLoader
        anchors.fill: parent
        anchors.margins: 24
        active: false
        sourceComponent: ShelfView {}
    }

    Component.onCompleted: {
        const names = ["Quarterly report.pdf", "Invoice 2.pdf", "Invoice 10.pdf", "notes.txt",
                       "A very long document name that will never fit on its tile.docx", "slides.key",
                       "budget.xlsx", "Letter.pdf", "manual.pdf"]
        for (let i = 0; i < names.length; ++i)
            testHome.write("Documents/" + names[i], 20000 * (i + 1))
        for (let j = 1; j <= 6; ++j)
            testHome.write("Downloads/Track " + j + ".mp3", 300000 * j)
        testHome.scan()
        pageLoader.active = true
        const page = pageLoader.item
        page.kind = variant === "audio" ? "audio" : variant === "empty" ? "clips" : "docs"
        if (variant === "name")
            page.sort = "Name"
        ready = true
    }
}
