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
    // The placeholder's fill is rounded by itself, so a tile that is always drawn opaque needs
    // the rounding mask (an offscreen layer) only for a picture; lists that make many tiles as
    // they go set this. Under a translucent parent the layer keeps fill and glyph blending as
    // one picture, so tiles default to it.
    property bool plainPlaceholder: false
    // A picture is on show (else the placeholder glyph).
    readonly property bool hasPicture: shown.status === Image.Ready && shown.sourceSize.width > 0

    clip: true
    Accessible.ignored: true

    // Shows this file's picture if it has arrived, else the placeholder until it does: for a
    // tile a list hands on to another file, so that the last file's picture is never shown.
    function forget() {
        shown.source = next.status === Image.Ready && next.sourceSize.width > 0 ? next.source : ""
    }

    layer.enabled: cornerRadius > 0 && (hasPicture || !plainPlaceholder)
    layer.effect: OpacityMask {
        maskSource: roundedMask
    }

    Rectangle {
        id: roundedMask
        width: thumbnail.width
        height: thumbnail.height
        radius: thumbnail.cornerRadius
        visible: false
        layer.enabled: thumbnail.layer.enabled
    }

    Rectangle {
        anchors.fill: parent
        radius: thumbnail.layer.enabled ? 0 : thumbnail.cornerRadius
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
