import QtQuick
import Quellmare

// The input area of a game button: on press the face (by default the area's parent) sinks and the
// tap plays, on release it comes back; a disabled area does neither. The area itself stays put.
MouseArea {
    id: area
    property Item face: parent
    property string sound: "tap"
    property real yOffset: 0.0625
    readonly property alias press: press

    cursorShape: Qt.PointingHandCursor
    ButtonPress {
        id: press
        target: area.face
        handle: area
        interactable: area.enabled
        yOffset: area.yOffset
        buttonPress: area.sound
    }
    onPressed: press.OnPointerDown()
    onReleased: press.OnPointerUp()
    onCanceled: press.OnPointerUp()
}
