import QtQuick
import QtQuick.Window

Window {
    id: root
    width: 1280
    height: 720
    visible: true
    title: qsTr("Quellmare")
    color: "#1b2a3a"

    Text {
        anchors.centerIn: parent
        text: "Quellmare"
        color: "white"
        font.pixelSize: 48
    }
}
