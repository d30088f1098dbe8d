import QtQuick
import Sorvanta.Design
import Sorvanta.App

// The toast over the whole frame, centred, 26 above the bottom edge. It enters from the bottom
// edge with a fade and leaves the same way, on a spring of response 0.35 s and damping fraction
// 1: critically damped, so it never overshoots, also when a change arrives mid-flight.
Item {
    id: layer

    // The toast on screen; kept while it leaves.
    property var shown: null
    // 1 = in place, 0 = below the bottom edge and transparent.
    property real position: 0
    property real target: 0

    readonly property real omega: 2 * Math.PI / 0.35
    property real startDisplacement: 0
    property real startVelocity: 0
    property real elapsed: 0

    function retarget(to) {
        // Carry the motion on from where it is, at the speed it has.
        const a = startDisplacement, b = startVelocity + omega * startDisplacement
        const e = Math.exp(-omega * elapsed)
        const velocity = (b - omega * (a + b * elapsed)) * e
        startDisplacement = position - to
        startVelocity = velocity
        target = to
        clock.restart()
    }

    function step() {
        const a = startDisplacement, b = startVelocity + omega * startDisplacement
        position = target + (a + b * elapsed) * Math.exp(-omega * elapsed)
    }

    function follow() {
        keepSize()
        if (AppStore.toast) {
            shown = AppStore.toast
            retarget(1)
        } else {
            retarget(0)
        }
    }

    Connections {
        target: AppStore
        function onToastChanged() { layer.follow() }
    }
    Component.onCompleted: if (AppStore.toast) { shown = AppStore.toast; position = 1; target = 1 }

    NumberAnimation {
        id: clock
        target: layer
        property: "elapsed"
        from: 0
        to: 0.7
        duration: 700
        onFinished: {
            layer.position = layer.target
            layer.startDisplacement = 0
            layer.startVelocity = 0
            if (layer.target === 0)
                layer.shown = null
        }
    }
    onElapsedChanged: if (clock.running) step()

    // The toast itself takes the clicks where it stands; what is drawn is its picture, which
    // stops following it once the store has cleared the toast, so the toast leaves as it was.
    readonly property real shadowRoom: 40
    // The toast's size while the store holds it; the picture keeps it after.
    property real shownWidth: 0
    property real shownHeight: 0
    function keepSize() {
        if (AppStore.toast !== null) {
            shownWidth = toastView.width
            shownHeight = toastView.height
        }
    }
    readonly property real restingY: height - 26 - shownHeight

    ToastView {
        id: toastView
        anchors.horizontalCenter: parent.horizontalCenter
        y: layer.restingY + (1 - layer.position) * (layer.shownHeight + 26)
        onWidthChanged: layer.keepSize()
        onHeightChanged: layer.keepSize()
        onVisibleChanged: layer.keepSize()
    }

    ShaderEffectSource {
        sourceItem: toastView
        hideSource: true
        live: AppStore.toast !== null
        visible: layer.shown !== null
        sourceRect: Qt.rect(-layer.shadowRoom, -layer.shadowRoom, layer.shownWidth + 2 * layer.shadowRoom,
                            layer.shownHeight + 2 * layer.shadowRoom)
        x: (layer.width - layer.shownWidth) / 2 - layer.shadowRoom
        y: toastView.y - layer.shadowRoom
        width: sourceRect.width
        height: sourceRect.height
        opacity: Math.max(0, Math.min(1, layer.position))
    }
}
