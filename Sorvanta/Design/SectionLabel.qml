import QtQuick
import QtQuick.Templates as T
import Sorvanta.Design

// The small grey caption above a group of sidebar rows: SectionLabel { text: "Locations" }.
T.Label {
    textFormat: Text.PlainText
    font: Typography.rounded(12, Font.Bold)
    color: SV.sub
    leftPadding: 10
    rightPadding: 10
    topPadding: 10
    bottomPadding: 4
}
