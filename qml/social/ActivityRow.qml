import QtQuick
import Quellmare

// One activity line of a profile: the message with its links, and how long ago.
Item {
    id: row
    required property var modelData
    width: ListView.view ? ListView.view.width : 500
    height: Math.max(info.implicitHeight, time.implicitHeight) + 12
    Rectangle {
        anchors.fill: parent
        anchors.bottomMargin: 2
        radius: 6
        color: Theme.cream
    }
    RichLabel {
        id: info
        anchors { left: parent.left; leftMargin: 10; right: time.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
        markup: row.modelData.activityInfo
        font.pixelSize: Theme.fontSmall
    }
    Text {
        id: time
        anchors { right: parent.right; rightMargin: 10; verticalCenter: parent.verticalCenter }
        text: row.modelData.activityTime
        color: Theme.inkSoft
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontSmall - 2
    }
}
