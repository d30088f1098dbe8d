import QtQuick

// A page standing in for a screen in the frame's tests: it takes the payloads the frame hands
// over and holds view state of its own.
Item {
    property string kind
    property string name
    property int sortOrder: 0
}
