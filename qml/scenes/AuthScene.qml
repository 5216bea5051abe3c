import QtQuick
import Quellmare

Rectangle {
    color: Theme.night
    Text {
        anchors.centerIn: parent
        width: parent.width * 0.8
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: GameManager.serverProblem !== "" ? GameManager.serverProblem : qsTr("Sign in")
        color: Theme.cream
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontLarge
    }
}
