// File glyphs. Variants: "kinds" (one glyph of each row of the extension table, 40 wide, with an
// unknown and an empty extension), "sizes" (a PDF glyph at 20, 40 and 100).
import QtQuick
import Sorvanta.Design

Rectangle {
    id: scene
    property string variant: "kinds"
    property bool ready: true

    width: variant === "sizes" ? 220 : 700
    height: variant === "sizes" ? 150 : 80
    color: SV.card

    Row {
        visible: scene.variant !== "sizes"
        x: 16
        y: 16
        spacing: 14
        Repeater {
            model: ["pdf", "jpeg", "mov", "flac", "zip", "dmg", "numbers", "pages", "swift", "app", "sketch", ""]
            FileIcon {
                ext: modelData
                width: 40
            }
        }
    }

    Row {
        visible: scene.variant === "sizes"
        x: 16
        y: 14
        spacing: 16
        FileIcon { ext: "pdf"; width: 20 }
        FileIcon { ext: "pdf"; width: 40 }
        FileIcon { ext: "pdf"; width: 100 }
    }
}
