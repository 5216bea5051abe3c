import QtQuick
import QtQuick.Controls.Basic
import Quellmare

// The compact airport: pick a level, then a country of that level, and fly.
Item {
    id: root
    objectName: "airportView"
    anchors.fill: parent
    visible: Airport.visible
    Component.onCompleted: Airport.view = root

    Rectangle {
        anchors.fill: parent
        color: Theme.shade
        MouseArea { anchors.fill: parent; onClicked: Airport.Close() }
    }

    PanelCard {
        anchors.centerIn: parent
        width: 620
        height: 400
        title: "Airport"
        subtitle: "Choose where to race"
        onCloseClicked: Airport.Close()

        Column {
            anchors.fill: parent
            spacing: Theme.pad
            Text {
                text: "Level"
                color: Theme.inkSoft
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontSmall
                font.bold: true
            }
            ComboBox {
                id: levelDropDown
                objectName: "levelDropDown"
                width: parent.width
                height: 48
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontNormal
                background: Rectangle {
                    radius: 10
                    color: Theme.cream
                    border.width: 2
                    border.color: levelDropDown.activeFocus ? Theme.gold : "#d8c49a"
                }
                model: Airport.levels
                currentIndex: Airport.level
                onActivated: index => Airport.level = index
            }
            Text {
                text: "Country"
                color: Theme.inkSoft
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontSmall
                font.bold: true
            }
            ComboBox {
                id: countryDropDown
                objectName: "countryDropDown"
                width: parent.width
                height: 48
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontNormal
                background: Rectangle {
                    radius: 10
                    color: Theme.cream
                    border.width: 2
                    border.color: countryDropDown.activeFocus ? Theme.gold : "#d8c49a"
                }
                model: Airport.options
                currentIndex: Airport.choice
                displayText: Airport.options.length > 0 ? currentText : "No countries at this level"
                onActivated: index => Airport.choice = index
            }
            GameButton {
                objectName: "flyButton"
                anchors.horizontalCenter: parent.horizontalCenter
                enabled: Airport.options.length > 0
                text: "Fly there"
                face: Theme.grass
                edge: Theme.grassDark
                textColor: Theme.cream
                onClicked: Airport.ClickChangeCountry()
            }
        }
    }
}
