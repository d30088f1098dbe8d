// The smart rename sheet over screenshots whose text the store read from rendered pictures.
// Variants: "text" (three screenshots with text, one without), "dashed" (the dashed style).
import QtQuick
import Sorvanta.Design
import Sorvanta.Features.Split

Rectangle {
    id: scene
    property string variant: "text"
    property bool ready: false

    width: 820
    height: sheetLoader.item ? sheetLoader.item.implicitHeight + 60 : 600
    color: "#80808080"

    readonly property var lines: ["Invoice for March 2026", "Boarding pass: LH 1234 / Gate B12", "Quarterly report summary"]
    property var urls: []
    property int saved: 0

    // The pictures the store reads; drawn behind the sheet.
    Repeater {
        id: pictures
        model: scene.lines
        delegate: Rectangle {
            required property string modelData
            required property int index
            width: 900
            height: 220
            color: "white"
            Text {
                anchors.centerIn: parent
                text: modelData
                font.pixelSize: 54
                color: "black"
            }
        }
    }

    Loader {
        id: sheetLoader
        x: 30
        y: 30
        active: false
        sourceComponent: SmartRenameView {
            Component.onCompleted: {
                if (scene.variant === "dashed")
                    viewModel.dashed = true
                scene.ready = true
            }
        }
    }

    Timer {
        id: poll
        interval: 200
        repeat: true
        property int waited: 0
        onTriggered: {
            waited += interval
            if (AppStore.texts.count >= scene.lines.length || waited > 15000) {
                stop()
                pictures.model = []
                AppStore.renameFiles = scene.urls
                sheetLoader.active = true
            }
        }
    }

    // Pictures are taken once the scene is in its window.
    Timer {
        running: true
        interval: 100
        onTriggered: scene.start()
    }

    function start() {
        const names = ["Screenshot 2026-06-01 at 10.00.00.png", "Screenshot 2026-06-02 at 11.30.00.png",
                       "Screenshot 2026-06-03 at 09.15.00.png"]
        for (let i = 0; i < names.length; ++i) {
            testHome.write("Desktop/.keep", 1) // the folder the pictures go to
            testHome.write("Desktop/.keep", 1) // makes the folder the pictures go to
            const path = testHome.path("Desktop/" + names[i])
            urls.push(testHome.url("Desktop/" + names[i]))
            pictures.itemAt(i).grabToImage(result => {
                result.saveToFile(path)
                if (++saved === names.length) {
                    urls.push(testHome.write("Desktop/Screenshot 2026-06-04 at 08.00.00.png", 2000))
                    testHome.scan()
                    poll.start()
                }
            })
        }
    }
}
