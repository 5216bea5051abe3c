import QtQuick

// Put inside a rich Text: a tap on a link calls `callback` with the link's id.
MouseArea {
    id: links
    property var callback: null
    readonly property Text text: parent as Text
    anchors.fill: parent
    cursorShape: text && text.hoveredLink !== "" ? Qt.PointingHandCursor : Qt.ArrowCursor
    onClicked: mouse => {
        if (!text)
            return
        const link = text.linkAt(mouse.x, mouse.y)
        if (link !== "" && callback)
            callback(link)
        else
            mouse.accepted = false
    }
}
