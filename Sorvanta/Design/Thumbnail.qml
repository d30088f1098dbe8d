import QtQuick
import Qt5Compat.GraphicalEffects
import Sorvanta.Design

// A picture of the file's content, filling the space its container gives it (cropped to keep
// its proportions), with the file's glyph on a soft fill until a picture arrives or when none can
// be made. The pictures come from the thumbnail service: made off the GUI thread by the
// decoder, newest tile first, and kept in memory for the life of the app.
Item {
    id: thumbnail

    property url url
    property real cornerRadius: 0
    // A picture is on show (else the placeholder glyph).
    readonly property bool hasPicture: shown.status === Image.Ready && shown.sourceSize.width > 0

    clip: true
    Accessible.ignored: true

    layer.enabled: cornerRadius > 0
    layer.effect: OpacityMask {
        maskSource: roundedMask
    }

    Rectangle {
        id: roundedMask
        width: thumbnail.width
        height: thumbnail.height
        radius: thumbnail.cornerRadius
        visible: false
        layer.enabled: true
    }

    Rectangle {
        anchors.fill: parent
        color: SV.soft
    }

    FileIcon {
        objectName: "placeholder"
        anchors.centerIn: parent
        visible: !thumbnail.hasPicture
        ext: FileGlyphs.extensionOf(thumbnail.url)
        width: FileGlyphs.placeholderWidth(thumbnail.width)
    }

    // The picture on show stays while the next file's loads; it changes when that one arrives
    // (from memory then) or gives way to the placeholder when there is none (an empty image).
    Image {
        id: shown
        objectName: "picture"
        anchors.fill: parent
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        cache: false
        smooth: true
    }

    Image {
        id: next
        visible: false
        asynchronous: true
        cache: false
        source: FileGlyphs.thumbnailSource(thumbnail.url)
        onStatusChanged: {
            if (status === Image.Ready)
                shown.source = sourceSize.width > 0 ? source : ""
            else if (status === Image.Error)
                shown.source = ""
        }
    }
}
