// The logo mark at 20 and 40 (25 × 25 and 50 × 50) and a section label over a sidebar colour.
import QtQuick
import Sorvanta.Design

Rectangle {
    width: 260
    height: 120
    color: SV.side

    Row {
        x: 16
        y: 16
        spacing: 16
        LogoMark { size: 20 }
        LogoMark { size: 40 }
        Column {
            SectionLabel { text: "Library" }
            SectionLabel { text: "Locations" }
        }
    }
}
