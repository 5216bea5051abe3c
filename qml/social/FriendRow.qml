import QtQuick
import Quellmare

// One friend, request or search result: name and activity on its recency colour, two buttons.
Rectangle {
    id: row
    required property var modelData
    width: ListView.view ? ListView.view.width : 600
    height: 64
    radius: 10
    color: row.modelData.background
    border.color: Theme.leatherDark
    border.width: 1

    Text {
        objectName: "friendName"
        anchors { left: parent.left; leftMargin: 14; right: buttons.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
        text: row.modelData.text
        elide: Text.ElideRight
        color: Theme.cream
        style: Text.Outline
        styleColor: "#55000000"
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontNormal
        font.bold: true
    }
    Row {
        id: buttons
        anchors { right: parent.right; rightMargin: 8; verticalCenter: parent.verticalCenter }
        spacing: 8
        GameButton {
            objectName: "button1"
            visible: row.modelData.button1Shown
            implicitWidth: 130
            height: 48
            text: row.modelData.button1Label
            face: row.modelData.button1Icon === "accept" ? Theme.ok : Theme.gold
            onClicked: row.modelData.ClickButton1()
        }
        GameButton {
            objectName: "button2"
            implicitWidth: 130
            height: 48
            text: row.modelData.button2Label
            face: row.modelData.button2Icon === "reject" ? Theme.danger : Theme.cream
            edge: row.modelData.button2Icon === "reject" ? Theme.leatherDark : Theme.leather
            onClicked: row.modelData.ClickButton2()
        }
    }
}
