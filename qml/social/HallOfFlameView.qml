pragma ComponentBehavior: Bound
import QtQuick
import Quellmare

// The Vuru zu Ridav: the eleven ranking toggles on the left, the chosen ranking on the right.
Item {
    id: root
    objectName: "hallOfFlameView"
    anchors.fill: parent
    visible: HallOfFlamePanel.visible
    Component.onCompleted: HallOfFlamePanel.view = root
    readonly property bool tall: height > width

    Rectangle {
        anchors.fill: parent
        color: Theme.shade
        MouseArea { anchors.fill: parent }
    }
    SocialCard {
        anchors.centerIn: parent
        width: Math.min(root.width - 40, 1100)
        height: Math.min(root.height - 40, root.tall ? 1200 : 680)
        title: "Vuru zu Ridav"
        onCloseClicked: HallOfFlamePanel.Close()

        Flow {
            id: toggles
            objectName: "scoreTypes"
            width: root.tall ? parent.width : 260
            spacing: 6
            Repeater {
                model: HallOfFlamePanel.rankingNames
                delegate: SocialTab {
                    required property string modelData
                    required property int index
                    objectName: modelData
                    width: root.tall ? implicitWidth : toggles.width
                    height: root.tall ? 44 : 42
                    text: HallOfFlamePanel.rankingLabels[index]
                    on: HallOfFlamePanel.currentSelection === modelData
                    onClicked: HallOfFlamePanel.ClickTypeToggle(modelData)
                }
            }
        }
        Rectangle {
            objectName: "resultsGO"
            x: root.tall ? 0 : toggles.width + Theme.pad
            y: root.tall ? toggles.height + Theme.pad : 0
            width: parent.width - x
            height: parent.height - y
            radius: 10
            color: "#eadbb5"
            clip: true
            Item {
                id: head
                visible: HallOfFlamePanel.resultsShown
                width: parent.width
                height: 36
                Text {
                    x: 58
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Name"
                    color: Theme.inkSoft
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontSmall
                    font.bold: true
                }
                Text {
                    anchors { right: parent.right; rightMargin: 20; verticalCenter: parent.verticalCenter }
                    text: HallOfFlamePanel.scoreHeading
                    color: Theme.inkSoft
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontSmall
                    font.bold: true
                }
            }
            ListView {
                objectName: "listContainer"
                visible: HallOfFlamePanel.resultsShown
                anchors { left: parent.left; right: parent.right; top: head.bottom; bottom: parent.bottom; margins: 6 }
                clip: true
                model: HallOfFlamePanel.rows
                delegate: ScoreRow {}
            }
            Text {
                visible: !HallOfFlamePanel.resultsShown || HallOfFlamePanel.rows.count === 0
                anchors.centerIn: parent
                width: parent.width - 60
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: HallOfFlamePanel.resultsShown ? "Nobody is ranked here yet." : "Choose a ranking."
                color: Theme.inkSoft
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontNormal
            }
        }
    }
}
