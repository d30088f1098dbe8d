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

    ToastView {
        id: toastView
        anchors.horizontalCenter: parent.horizontalCenter
        y: layer.height - 26 - height + (1 - layer.position) * (height + 26)
        opacity: Math.max(0, Math.min(1, layer.position))
    }
}
