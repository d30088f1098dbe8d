// The trash confirmation. Variants: "one" (one file, no pile: "this"), "three", "four" ("and 1
// more"), "many" (twelve large files), "duplicates" ("copies"), "long" (a long file name).
import QtQuick
import Sorvanta.Design

Rectangle {
    id: scene
    property string variant: "four"
    property bool ready: false

    width: sheet.width + 60
    height: sheet.implicitHeight + 60
    color: "#80808080"

    ConfirmTrashView {
        id: sheet
        x: 30
        y: 30
        height: implicitHeight
    }

    function files(count, prefix, ext) {
        const urls = []
        for (let i = 1; i <= count; ++i)
            urls.push(testHome.write("Downloads/" + prefix + " " + i + "." + ext, 1000 * i * i))
        testHome.scan() // so that the store knows the files' sizes
        return urls
    }

    Component.onCompleted: {
        if (variant === "one") {
            AppStore.requestTrash(files(1, "Quarterly report", "pdf"), "", "Split view")
        } else if (variant === "three") {
            AppStore.requestTrash(files(3, "Installer", "dmg"), "installers", "Old installers")
        } else if (variant === "many") {
            AppStore.requestTrash(files(12, "Holiday clip", "mov"), "large", "Large files")
        } else if (variant === "duplicates") {
            AppStore.requestTrash(files(5, "photo copy", "jpg"), "duplicates", "Duplicates")
        } else if (variant === "long") {
            const url = testHome.write("Downloads/A very long file name that goes on and on until it cannot fit on one line of the sheet at all.zip", 5000000)
            testHome.scan()
            AppStore.requestTrash([url], "forgotten", "Forgotten downloads")
        } else {
            AppStore.requestTrash(files(4, "Screenshot 2026-06-0", "png"), "screenshots", "Old screenshots")
        }
        ready = true
    }
}
