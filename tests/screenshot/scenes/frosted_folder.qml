// Folder illustrations: three, five, one and no cards; with a caption; dimmed; a tinted folder.
import QtQuick
import Sorvanta.Design

Rectangle {
    width: 4 * 170 + 20
    height: 2 * 150 + 20
    color: SV.window

    readonly property var three: ["#FF9F0A", "#30B0C7", "#AF52DE"]

    Grid {
        x: 20
        y: 20
        columns: 4
        spacing: 30

        FrostedFolder { cards: parent.parent.three; badge: "PNG"; badgeColor: "#34C759" }
        FrostedFolder { cards: ["#FF9F0A", "#30B0C7", "#AF52DE", "#FF3B30", "#000000"]; badge: "ZIP"; badgeColor: "#FF9F0A"; caption: "1.2 GB" }
        FrostedFolder { cards: ["#30B0C7"]; badge: "MOV"; badgeColor: "#AF52DE" }
        FrostedFolder { cards: []; badge: "2×"; badgeColor: "#2F6BFF"; caption: "…" }
        FrostedFolder { cards: parent.parent.three; badge: "DMG"; badgeColor: "#FF3B30"; dimmed: true; caption: "Zero KB" }
        FrostedFolder { cards: parent.parent.three; badge: "APP"; badgeColor: "#5856D6"; back: "#DCE8FF"; front: Qt.rgba(0.85, 0.9, 1, 0.5); caption: "34 apps" }
    }
}
