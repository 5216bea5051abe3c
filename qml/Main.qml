import QtQuick
import QtQuick.Window
import Quellmare

// The window: one scene at a time, switched by name.
Window {
    id: root
    width: 1280
    height: 720
    minimumWidth: 800
    minimumHeight: 500
    visible: true
    title: qsTr("Quellmare")
    color: Theme.night

    Loader {
        id: sceneLoader
        anchors.fill: parent
        focus: true
        source: {
            switch (GameManager.scene) {
            case "Auth": return "app/AuthScene.qml"
            case "Main": return "app/MainScene.qml"
            case "Race":
            case "MainLogin":
            case "Exit":
            case "Settings":
            case "Trainers": return "app/SimpleScreen.qml"
            default: return "app/Preload.qml"
            }
        }
    }
}
