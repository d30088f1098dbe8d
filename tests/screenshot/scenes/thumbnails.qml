// Thumbnails. Variants: "picture" (a picture file, 200 × 150 with corner radius 12 and 100 × 100
// with radius 8, cropped to fill), "placeholder" (files with no picture: a zip 200 wide shows a
// 40-point glyph, a missing PDF 100 wide a 30-point one).
import QtQuick
import Sorvanta.Design

Rectangle {
    id: scene
    property string variant: "picture"
    property bool ready: false

    width: 360
    height: 190
    color: SV.card

    Rectangle {
        id: swatch
        visible: false
        width: 300
        height: 160
        gradient: Gradient {
            GradientStop { position: 0; color: "#f5a623" }
            GradientStop { position: 1; color: "#7b4dff" }
        }
        Text {
            anchors.centerIn: parent
            text: "Holiday"
            color: "white"
            font.pixelSize: 48
        }
    }

    Row {
        x: 16
        y: 16
        spacing: 16
        Thumbnail {
            id: wide
            width: 200
            height: 150
            cornerRadius: 12
        }
        Thumbnail {
            id: square
            width: 100
            height: 100
            cornerRadius: 8
        }
    }

    Timer {
        interval: 50
        repeat: true
        running: !scene.ready
        onTriggered: scene.ready = scene.variant === "placeholder" || (wide.hasPicture && square.hasPicture)
    }

    Component.onCompleted: {
        if (variant === "placeholder") {
            wide.url = testHome.write("Downloads/archive.zip", 4000)
            square.url = testHome.url("Documents/missing.pdf")
            return
        }
        testHome.write("Documents/.keep", 1)
        swatch.visible = true
        grabLater.start()
    }

    // Once the swatch is on the window: its picture becomes the file the thumbnails show.
    Timer {
        id: grabLater
        interval: 100
        onTriggered: swatch.grabToImage(function(result) {
            const path = testHome.path("Documents/holiday.png")
            result.saveToFile(path)
            swatch.visible = false
            wide.url = testHome.url("Documents/holiday.png")
            square.url = wide.url
        })
    }
}
