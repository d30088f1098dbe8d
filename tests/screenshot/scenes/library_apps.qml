// The apps page over a temporary home with desktop entries of its own: one with a theme icon,
// one naming an icon no theme has (the generic glyph), one with a long name.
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

    function entry(id, name, icon) {
        testHome.writeText(".local/share/applications/" + id + ".desktop",
                           "[Desktop Entry]\nType=Application\nName=" + name + "\nIcon=" + icon + "\nExec=true\n")
    }

    Component.onCompleted: {
        entry("editor", "Text Editor", "accessories-text-editor")
        entry("nothing", "No Icon Here", "no-such-icon-anywhere")
        entry("long", "A Program With A Rather Long Name", "utilities-terminal")
        testHome.scan()
        pageLoader.active = true
        ready = true
    }
}
