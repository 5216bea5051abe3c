import QtQuick
import Quellmare

// First scene: brings up the persistent manager, which then opens sign-in.
Rectangle {
    color: Theme.night
    Text {
        anchors.centerIn: parent
        text: "Quellmare"
        color: Theme.cream
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontTitle
        font.bold: true
    }
    Component.onCompleted: GameManager.Boot()
}
