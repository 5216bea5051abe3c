import QtQuick
import Quellmare

// The stables: a yard under the sky with a row of stalls to scroll through, the owner's name on
// a sign, the corner buttons of the own view or the way back when visiting, and paging arrows.
Item {
    id: root
    objectName: "stablesView"
    anchors.fill: parent
    visible: Stables.visible
    // A portrait window: the buttons go under the sign and the stalls to the middle.
    readonly property bool tall: height > width

    Component.onCompleted: Stables.view = root

    Keys.onEscapePressed: Stables.Back()
    Keys.onBackPressed: Stables.Back()
    onVisibleChanged: if (visible) root.forceActiveFocus()

    // Taps that miss the stalls stay here.
    MouseArea {
        anchors.fill: parent
    }

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.0; color: Stables.festive ? "#9fb8d6" : Theme.sky }
            GradientStop { position: 0.55; color: Stables.festive ? "#dfe9f5" : "#8cc3e8" }
        }
    }
    // Far hills and the yard.
    Rectangle {
        x: -root.width * 0.2
        y: root.height * 0.42
        width: root.width * 0.9
        height: root.height * 0.5
        radius: height / 2
        color: Stables.festive ? "#eef4fb" : Theme.grassDark
    }
    Rectangle {
        x: root.width * 0.45
        y: root.height * 0.38
        width: root.width * 0.8
        height: root.height * 0.5
        radius: height / 2
        color: Stables.festive ? "#f6f9fd" : Qt.darker(Theme.grass, 1.15)
    }
    Rectangle {
        y: root.height * 0.62
        width: root.width
        height: root.height * 0.38
        color: Stables.festive ? "#fbfdff" : Theme.grass
    }
    // A long beam the stalls share, under the roofs.
    Rectangle {
        y: flick.y + 70
        width: root.width
        height: 10
        color: Theme.leatherDark
    }

    // Only the stalls in view and a screen to either side exist, so memory and start-up follow
    // the screen, not the size of the stable.
    ListView {
        id: flick
        objectName: "stableScroll"
        x: 0
        y: root.tall ? Math.max(176, (root.height - 600) / 2) : 96
        width: root.width
        height: root.tall ? 600 : root.height - y - 8
        orientation: ListView.Horizontal
        spacing: 18
        cacheBuffer: 3000 // about ten stalls either side, so a quick flick never shows an empty one
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        model: Stables.slotItems
        header: Item { width: Theme.pad; height: 1 }
        footer: Item { width: Theme.pad; height: 1 }
        delegate: StableSlot { y: 8 }

        readonly property real range: Math.max(0, contentWidth - width)
        function report() { Stables.SetScrollGeometry(contentWidth, width) }
        onContentWidthChanged: report()
        onWidthChanged: report()
        onContentXChanged: if (range > 0 && (moving || dragging)) Stables.scrollPosition = (contentX - originX) / range
        onMovementEnded: Stables.updateArrows()

        Connections {
            target: Stables
            function onScrollPositionChanged() {
                if (!flick.moving && !flick.dragging)
                    flick.contentX = flick.originX + Stables.scrollPosition * flick.range
            }
        }
    }

    // The owner's sign.
    Rectangle {
        objectName: "stableSign"
        x: Theme.pad
        y: Theme.pad
        width: signText.implicitWidth + 3 * Theme.pad
        height: 64
        radius: Theme.radius
        color: Theme.leather
        border.color: Theme.leatherDark
        border.width: Theme.border
        Text {
            id: signText
            anchors.centerIn: parent
            text: Stables.ownView || Stables.playerName === "" ? "My Stables" : Stables.playerName
            color: Theme.cream
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontLarge
            font.bold: true
        }
    }

    Row {
        anchors.right: parent.right
        anchors.rightMargin: Theme.pad
        y: root.tall ? Theme.pad * 2 + 64 : Theme.pad
        spacing: Theme.pad
        GameButton {
            objectName: "raceListButton"
            visible: Stables.ownView
            text: "Races"
            onClicked: Stables.ClickRaceList()
        }
        GameButton {
            objectName: "myRacesButton"
            visible: Stables.ownView
            text: "My Races"
            onClicked: Navigator.open("MyRaces")
        }
        GameButton {
            objectName: "profileButton"
            visible: Stables.ownView
            text: "Profile"
            onClicked: Stables.ClickProfile()
        }
        GameButton {
            objectName: "mapButton"
            visible: Stables.ownView
            text: "Map"
            face: Theme.grass
            edge: Theme.grassDark
            textColor: Theme.cream
            onClicked: Stables.ClickMap()
        }
        GameButton {
            objectName: "backButton"
            visible: !Stables.ownView
            text: "Back"
            onClicked: Stables.Back()
        }
    }

    MapCornerButton {
        objectName: "leftArrow"
        visible: Stables.leftArrowShown
        x: Theme.pad
        y: flick.y + flick.height * 0.4
        glyph: "\u25C0"
        onClicked: Stables.clickLeftArrow()
    }
    MapCornerButton {
        objectName: "rightArrow"
        visible: Stables.rightArrowShown
        x: root.width - width - Theme.pad
        y: flick.y + flick.height * 0.4
        glyph: "\u25B6"
        onClicked: Stables.clickRightArrow()
    }
}
