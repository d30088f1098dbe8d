// The apps page over a temporary home with three desktop entries of its own (one names no
// icon the theme has, so it shows the generic glyph).
import QtQuick
import Sorvanta.Design
import Sorvanta.Features.Library

Rectangle {
    id: scene
    property string variant: "apps"
    property bool ready: false

    width: 900
    height: 420
    color: SV.window

    Loader {
        id: pageLoader
        anchors.fill: parent
        anchors.margins: 24
        active: false
        sourceComponent: AppsView {}
    }

    Component.onCompleted: {
        testHome.scan()
        pageLoader.active = true
        ready = true
    }
}
