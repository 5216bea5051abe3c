import QtQuick
import Quellmare

// A racing team's badge: the tag on a pennant in the team's banner colour; a dashed empty
// pennant for a player without a team; an invite pennant on other players' profiles.
Item {
    id: badge
    property RacingTeamIcon icon: null
    signal clicked()
    implicitWidth: 120
    implicitHeight: 84
    visible: icon !== null && (icon.bannerShown || icon.noTeamShown || icon.inviteShown)

    Canvas {
        id: pennant
        anchors.fill: parent
        readonly property color fill: badge.icon && badge.icon.bannerShown ? badge.icon.bannerColor
                                      : badge.icon && badge.icon.inviteShown ? Theme.ok : "#00000000"
        readonly property bool dashed: badge.icon !== null && badge.icon.noTeamShown
        onFillChanged: requestPaint()
        onDashedChanged: requestPaint()
        onWidthChanged: requestPaint()
        onHeightChanged: requestPaint()
        onPaint: {
            const c = getContext("2d");
            c.reset();
            const w = width, h = height, b = 3;
            // A banner hanging from a rod, its lower edge cut in a swallowtail.
            c.beginPath();
            c.moveTo(b, b + 4);
            c.lineTo(w - b, b + 4);
            c.lineTo(w - b, h - b);
            c.lineTo(w / 2, h - h * 0.22);
            c.lineTo(b, h - b);
            c.closePath();
            c.fillStyle = fill;
            c.fill();
            c.lineWidth = b;
            c.strokeStyle = Theme.leatherDark;
            if (dashed)
                c.setLineDash([8, 6]);
            c.stroke();
            c.setLineDash([]);
            c.fillStyle = Theme.goldDark;
            c.fillRect(0, 0, w, 7);
        }
    }
    Text {
        objectName: "teamTag"
        visible: badge.icon !== null && badge.icon.bannerShown
        anchors { horizontalCenter: parent.horizontalCenter; verticalCenter: parent.verticalCenter; verticalCenterOffset: -4 }
        text: badge.icon ? badge.icon.teamText : ""
        color: badge.icon ? badge.icon.textColor : Theme.cream
        style: Text.Outline
        styleColor: badge.icon && badge.icon.lightText ? Theme.ink : Theme.cream
        font.family: Theme.fontFamily
        font.pixelSize: Math.round(badge.height * 0.34)
        font.bold: true
    }
    Text {
        visible: badge.icon !== null && badge.icon.noTeamShown
        anchors { horizontalCenter: parent.horizontalCenter; verticalCenter: parent.verticalCenter; verticalCenterOffset: -4 }
        text: "?"
        color: Theme.inkSoft
        font.family: Theme.fontFamily
        font.pixelSize: Math.round(badge.height * 0.36)
        font.bold: true
    }
    Text {
        visible: badge.icon !== null && badge.icon.inviteShown
        anchors { horizontalCenter: parent.horizontalCenter; verticalCenter: parent.verticalCenter; verticalCenterOffset: -4 }
        text: "+"
        color: Theme.cream
        style: Text.Outline
        styleColor: Theme.grassDark
        font.family: Theme.fontFamily
        font.pixelSize: Math.round(badge.height * 0.46)
        font.bold: true
    }
    PressArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: {
            if (badge.icon && badge.icon.inviteShown)
                badge.icon.Invite();
            badge.clicked();
        }
    }
}
