import QtQuick
import Quellmare

// The races of the country: the list on one side, the selected race and its action on the
// other (stacked on a tall screen).
Item {
    id: root
    objectName: "raceListView"
    anchors.fill: parent
    visible: RaceList.visible
    Component.onCompleted: RaceList.view = root

    readonly property bool tall: height > width

    Rectangle {
        anchors.fill: parent
        color: Theme.shade
        MouseArea { anchors.fill: parent; onClicked: RaceList.Close() }
    }

    PanelCard {
        id: card
        anchors.centerIn: parent
        width: Math.min(root.width - 40, 1100)
        height: Math.min(root.height - 40, root.tall ? 1100 : 640)
        title: RaceList.mode === 1 ? "Races Taking Entries" : "Race List"
        onCloseClicked: RaceList.Close()

        ListView {
            id: list
            objectName: "raceListRows"
            x: 0
            y: 0
            width: root.tall ? parent.width : parent.width * 0.56
            height: root.tall ? parent.height * 0.55 : parent.height
            clip: true
            spacing: 6
            model: RaceList.rows
            delegate: RaceListRow { width: ListView.view.width - 10 }
            // Centre the first race open for betting or running.
            onCountChanged: centre.restart()
            function centreFirstOpen() {
                if (RaceList.scrollToRow < 0 || count === 0)
                    return
                forceLayout()
                positionViewAtIndex(RaceList.scrollToRow, ListView.Center)
            }
            Timer {
                id: centre
                interval: 0
                onTriggered: list.centreFirstOpen()
            }
        }

        Rectangle {
            id: info
            x: root.tall ? 0 : list.width + Theme.pad
            y: root.tall ? list.height + Theme.pad : 0
            width: root.tall ? parent.width : parent.width - list.width - Theme.pad
            height: root.tall ? parent.height - list.height - Theme.pad : parent.height
            radius: Theme.radius
            color: Theme.cream
            border.color: Theme.leather
            border.width: 2

            Flickable {
                anchors { left: parent.left; right: parent.right; top: parent.top; bottom: action.top; margins: Theme.pad }
                contentHeight: infoText.implicitHeight
                clip: true
                RichLabel {
                    id: infoText
                    objectName: "raceInfo"
                    width: parent.width
                    markup: RaceList.raceInfo !== "" ? RaceList.raceInfo : "Pick a race to see its details."
                    color: RaceList.raceInfo !== "" ? Theme.ink : Theme.inkSoft
                    font.pixelSize: Theme.fontNormal
                }
            }
            GameButton {
                id: action
                objectName: "raceAction"
                visible: RaceList.actionShown
                anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: Theme.pad }
                text: RaceList.actionText
                enabled: RaceList.actionEnabled
                onClicked: RaceList.ClickAction()
            }
        }
    }
}
