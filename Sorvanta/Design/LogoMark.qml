import QtQuick
import Sorvanta.Design

// The app's own icon in a square of 1.25 × `size`; an icon that does not load leaves the square
// empty.
Image {
    required property real size

    width: size * 1.25
    height: size * 1.25
    source: "qrc:/Sorvanta/Design/icons/sorvanta.svg"
    sourceSize: Qt.size(Math.ceil(width * 2), Math.ceil(height * 2))
    fillMode: Image.Stretch
    // Drawn a few times at most; an uncached image is freed with its item, not at exit.
    cache: false
    smooth: true
    mipmap: true
    Accessible.role: Accessible.Graphic
    Accessible.name: "Sorvanta"
}
