import QtQuick
import Quellmare

// One player in the country: avatar, name, cash and prize money; a tap opens the profile.
Rectangle {
    id: row
    required property var modelData
    width: ListView.view ? ListView.view.width : 240
    height: Math.max(76, detail.implicitHeight + 12)
    radius: 8
    color: row.modelData.backgroundGrey ? "#9a9a92" : "#6f9a5c"
    border.color: Theme.leatherDark
    border.width: 1

    ProfilePicture {
        id: avatar
        x: 6
        anchors.verticalCenter: parent.verticalCenter
        width: 60
        height: 60
        source: row.modelData.userAvatar
    }
    RichLabel {
        id: detail
        anchors { left: avatar.right; leftMargin: 8; right: flames.left; verticalCenter: parent.verticalCenter }
        markup: row.modelData.detail
        color: Theme.cream
        routeLinks: false
        font.pixelSize: Theme.fontSmall - 2
    }
    // The hardcore mark.
    Rectangle {
        id: flames
        objectName: "hcFlames"
        anchors { right: parent.right; rightMargin: 6; verticalCenter: parent.verticalCenter }
        width: row.modelData.hcFlames ? 34 : 0
        height: 22
        radius: 6
        visible: row.modelData.hcFlames
        color: Theme.danger
        Text {
            anchors.centerIn: parent
            text: "HC"
            color: Theme.cream
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontSmall - 4
            font.bold: true
        }
    }
    PressArea {
        anchors.fill: parent
        onClicked: row.modelData.Click()
    }
}
