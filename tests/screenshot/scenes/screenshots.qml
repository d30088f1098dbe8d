// The screenshots page over screenshots whose text the store read from rendered pictures.
// Variants: "all", "hastext", "empty".
import QtQuick
import Sorvanta.Design
import Sorvanta.Features.Screenshots

Rectangle {
    id: scene
    property string variant: "all"
    property bool ready: false

    width: 1100
    height: 720
    color: SV.window

    readonly property var lines: ["Invoice for March 2026", "Boarding pass LH 1234", "Quarterly report summary", "Wi-Fi settings"]
    property int saved: 0

    Repeater {
        id: pictures
        model: scene.lines
        delegate: Rectangle {
            required property string modelData
            width: 900
            height: 500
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
        id: page
        anchors.fill: parent
        anchors.margins: 22
        active: false
        sourceComponent: ScreenshotsView {
            Component.onCompleted: {
                if (scene.variant === "hastext")
                    viewModel.onlyText = true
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
                page.active = true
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
        if (variant === "empty") {
            testHome.scan()
            page.active = true
            return
        }
        for (let i = 0; i < lines.length; ++i) {
            testHome.write("Desktop/.keep", 1) // makes the folder the pictures go to
            const path = testHome.path("Desktop/Screenshot 2026-0" + (i + 3) + "-0" + (i + 1) + " at 10.00.00.png")
            pictures.itemAt(i).grabToImage(result => {
                result.saveToFile(path)
                if (++saved === lines.length) {
                    for (let j = 1; j <= 3; ++j)
                        testHome.write("Desktop/Screenshot 2026-05-1" + j + " at 09.00.00.png", 4000)
                    testHome.scan()
                    poll.start()
                }
            })
        }
    }
}
