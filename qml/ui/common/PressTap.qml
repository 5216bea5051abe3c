import QtQuick
import Quellmare

// The press of a game button for controls that take taps through a handler (so that a drag on the
// same item still works): the face sinks and the tap plays while the pointer is down.
TapHandler {
    id: tap
    property Item face: parent
    property string sound: "tap"
    property real yOffset: 0.0625
    readonly property ButtonPress press: ButtonPress {
        target: tap.face
        interactable: tap.enabled && tap.parent !== null && tap.parent.enabled
        yOffset: tap.yOffset
        buttonPress: tap.sound
    }
    onPressedChanged: pressed ? press.OnPointerDown() : press.OnPointerUp()
}
