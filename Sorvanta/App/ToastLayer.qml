import QtQuick
import Sorvanta.Design

// The toast over the whole frame, centred, 26 above the bottom edge. It enters from the bottom
// edge with a fade and leaves the same way, on a critically damped spring (no overshoot).
Item {
    id: layer
}
