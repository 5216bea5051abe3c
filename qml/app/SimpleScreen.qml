import QtQuick
import Quellmare

// The small separate screens: a title and a way back to the game.
Rectangle {
    color: Theme.night
    Column {
        anchors.centerIn: parent
        spacing: Theme.pad
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: GameManager.scene
            color: Theme.cream
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontTitle
        }
        GameButton {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Back")
            onClicked: GameManager.LoadScene("Auth")
        }
    }
}
