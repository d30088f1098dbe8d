// The two-pane mover over a home with files in Downloads and Documents. Variants: "plain" (left
// pane active, nothing selected), "selected" (three rows selected in the right pane, which
// becomes the source), "long" (a long name and a deep folder).
import QtQuick
import Sorvanta.Design
import Sorvanta.Features.Split as Split

Rectangle {
    id: scene
    property string variant: "plain"
    property bool ready: false

    width: 1100
    height: 720
    color: SV.window

    Loader {
        id: loader
        anchors.fill: parent
        anchors.margins: 22
        active: false
        sourceComponent: Split.SplitView {}
        onLoaded: if (scene.variant === "selected") selectTimer.start(); else readyTimer.start()
    }

    Timer {
        id: selectTimer
        interval: 400
        onTriggered: {
            const pane = loader.item.viewModel.rightView.pane
            pane.clickRow(0, 0)
            pane.clickRow(2, Qt.ShiftModifier)
            readyTimer.start()
        }
    }

    Timer {
        id: readyTimer
        interval: 400
        onTriggered: scene.ready = true
    }

    Component.onCompleted: {
        testHome.write("Downloads/Invoice 4471.pdf", 129000)
        testHome.write("Downloads/holiday.jpg", 2400000)
        testHome.write("Downloads/setup-tool.deb", 54000000)
        testHome.write("Downloads/Unpacked/readme.txt", 800)
        testHome.write("Documents/Quarterly report.pdf", 54000)
        testHome.write("Documents/budget.xlsx", 31000)
        testHome.write("Documents/notes.txt", 1200)
        testHome.write("Documents/Taxes/2025.pdf", 80000)
        if (variant === "long")
            testHome.write("Downloads/Invoice for the hosting of the company website and its three mirrors, second half of the year.pdf", 9000)
        loader.active = true
    }
}
