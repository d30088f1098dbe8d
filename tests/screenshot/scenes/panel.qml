// Panels: content narrower than the panel (padding 16) and content that meets the edge (padding 0).
import QtQuick
import QtQuick.Layouts
import Sorvanta.Design

Rectangle {
    width: 520
    height: 330
    color: SV.window

    ColumnLayout {
        x: 30
        y: 30
        width: parent.width - 60
        spacing: 40

        Panel {
            padding: 16
            Text { text: "Narrow content, top-left"; font: Typography.rounded(14, Font.Bold); color: SV.ink }
        }
        Panel {
            padding: 0
            Rectangle { width: 200; height: 90; color: SV.accentSoft }
        }
    }
}
