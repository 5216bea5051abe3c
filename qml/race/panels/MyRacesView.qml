import QtQuick
import Quellmare

// The player's races in every country: those to come, then the recent results; a word and the
// way to the race list when there are none.
Item {
    id: root
    objectName: "myRacesView"
    anchors.fill: parent
    visible: MyRacesPanel.visible
    Component.onCompleted: MyRacesPanel.view = root

    Rectangle {
        anchors.fill: parent
        color: Theme.shade
        MouseArea { anchors.fill: parent; onClicked: MyRacesPanel.Close() }
    }

    PanelCard {
        id: card
        anchors.centerIn: parent
        width: Math.min(root.width - 40, 1000)
        height: Math.min(root.height - 40, 1100)
        title: "My Races"
        onCloseClicked: MyRacesPanel.Close()

        Flickable {
            id: flick
            objectName: "myRacesList"
            anchors.fill: parent
            visible: MyRacesPanel.emptyText === ""
            contentHeight: column.height
            clip: true
            boundsBehavior: Flickable.StopAtBounds

            Column {
                id: column
                width: flick.width
                spacing: 8

                Text {
                    objectName: "upcomingHeading"
                    visible: MyRacesPanel.upcoming.count > 0
                    text: "Coming up"
                    color: Theme.leatherDark
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontLarge
                    font.bold: true
                }
                Repeater {
                    model: MyRacesPanel.upcoming
                    delegate: MyRaceLine {}
                }
                Item { width: 1; height: 4; visible: MyRacesPanel.upcoming.count > 0 && MyRacesPanel.finished.count > 0 }
                Text {
                    objectName: "finishedHeading"
                    visible: MyRacesPanel.finished.count > 0
                    text: "Recent results"
                    color: Theme.leatherDark
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontLarge
                    font.bold: true
                }
                Repeater {
                    model: MyRacesPanel.finished
                    delegate: MyRaceLine {}
                }
            }
        }

        Text {
            objectName: "myRacesLoading"
            anchors.centerIn: parent
            visible: MyRacesPanel.loading && MyRacesPanel.upcoming.count === 0 && MyRacesPanel.finished.count === 0
            text: "Looking up your races\u2026"
            color: Theme.inkSoft
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontNormal
        }

        Column {
            objectName: "myRacesEmpty"
            anchors.centerIn: parent
            width: parent.width - 2 * Theme.pad
            visible: MyRacesPanel.emptyText !== ""
            spacing: Theme.pad * 1.5
            IconGlyph {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 72
                height: 72
                name: "horse"
            }
            Text {
                objectName: "emptyText"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: MyRacesPanel.emptyText
                color: Theme.ink
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontNormal
                font.bold: true
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: "Pick a race taking entries in the race list and enter one of your horses."
                color: Theme.inkSoft
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontSmall + 1
            }
            GameButton {
                objectName: "openRaceList"
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Race List"
                onClicked: MyRacesPanel.OpenRaceList()
            }
        }
    }
}
