pragma ComponentBehavior: Bound
import QtQuick
import Quellmare

// A player's profile: picture, record and status on the left; friend, stables and team actions;
// five tabs of activity, horses and achievements on the right.
Item {
    id: root
    objectName: "playerProfileView"
    anchors.fill: parent
    visible: PlayerProfile.visible
    Component.onCompleted: PlayerProfile.view = root
    readonly property bool tall: height > width

    Rectangle {
        anchors.fill: parent
        color: Theme.shade
        MouseArea { anchors.fill: parent }
    }
    SocialCard {
        id: card
        anchors.centerIn: parent
        width: Math.min(root.width - 40, 1180)
        height: Math.min(root.height - 40, root.tall ? 1200 : 680)
        title: PlayerProfile.playerName
        onCloseClicked: PlayerProfile.Close()

        Item {
            id: side
            width: root.tall ? parent.width : 340
            height: root.tall ? 470 : parent.height

            ProfilePicture {
                id: pic
                objectName: "playerPic"
                width: 130
                height: 130
                source: PlayerProfile.playerPic
            }
            Text {
                objectName: "hardcoreStamp"
                visible: PlayerProfile.hardcoreStamp
                anchors { horizontalCenter: pic.horizontalCenter; bottom: pic.bottom }
                rotation: -12
                scale: PlayerProfile.stampScale
                text: "HARDCORE"
                color: Theme.danger
                style: Text.Outline
                styleColor: Theme.cream
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontNormal
                font.bold: true
            }
            Column {
                id: actions
                anchors { left: pic.right; leftMargin: 12; right: parent.right; top: pic.top }
                spacing: 8
                GameButton {
                    objectName: "friendButton"
                    visible: PlayerProfile.friendButtonShown
                    width: parent.width
                    height: 48
                    text: PlayerProfile.friendButtonText === "-" ? "\u2212 Unfriend" : "+ Add Friend"
                    face: PlayerProfile.friendButtonText === "-" ? Theme.cream : Theme.ok
                    edge: Theme.leather
                    onClicked: PlayerProfile.FriendUser()
                }
                GameButton {
                    objectName: "viewStablesButton"
                    visible: PlayerProfile.viewStablesShown
                    width: parent.width
                    height: 48
                    text: "Visit Stables"
                    onClicked: PlayerProfile.ClickVisitStables()
                }
                Item {
                    objectName: "teamBadge"
                    visible: PlayerProfile.teamBadgeShown
                    width: parent.width
                    height: 60
                    RacingTeamIconView {
                        id: teamIcon
                        objectName: "rtIcon"
                        width: 76
                        height: 56
                        icon: PlayerProfile.rtIcon
                        onClicked: if (!PlayerProfile.inviteShown) PlayerProfile.ClickTeam()
                    }
                    Text {
                        anchors { left: teamIcon.right; leftMargin: 8; right: parent.right; verticalCenter: teamIcon.verticalCenter }
                        text: PlayerProfile.teamText
                        wrapMode: Text.WordWrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                        color: PlayerProfile.inviteShown ? Theme.grassDark : Theme.ink
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.fontSmall
                        font.bold: true
                        PressArea {
                            anchors.fill: parent
                            cursorShape: Qt.PointingHandCursor
                            onClicked: PlayerProfile.inviteShown ? PlayerProfile.ClickInvite() : PlayerProfile.ClickTeam()
                        }
                    }
                }
            }
            Grid {
                id: stats
                anchors { left: parent.left; right: parent.right }
                y: Math.max(pic.height, actions.height) + 12
                columns: root.tall ? 2 : 1
                columnSpacing: 24
                readonly property real cell: root.tall ? (width - columnSpacing) / 2 : width
                StatLine { width: stats.cell; label: "Cash"; value: PlayerProfile.cash }
                StatLine { width: stats.cell; label: "Zelcoins"; value: PlayerProfile.cash2; visible: PlayerProfile.zelcoinShown }
                StatLine { width: stats.cell; label: "Races / Wins"; value: PlayerProfile.races + " / " + PlayerProfile.wins }
                StatLine { width: stats.cell; label: "Places / Shows"; value: PlayerProfile.places + " / " + PlayerProfile.shows }
                StatLine { width: stats.cell; label: "Cups"; value: PlayerProfile.cups }
                StatLine { width: stats.cell; label: "Total prize"; value: PlayerProfile.totalPrize }
                StatLine { width: stats.cell; label: "Total bets"; value: PlayerProfile.totalBets }
                StatLine { width: stats.cell; label: "Last online"; value: PlayerProfile.lastOnline }
                StatLine { width: stats.cell; label: "VIP"; value: PlayerProfile.vipEnd }
                StatLine { width: stats.cell; label: "Selling licence"; value: PlayerProfile.sellingEnd; visible: PlayerProfile.sellerLicense }
            }
            Text {
                objectName: "reportButton"
                visible: PlayerProfile.reportShown
                anchors { left: parent.left; bottom: parent.bottom }
                text: "Report this player"
                color: Theme.inkSoft
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontSmall - 2
                font.underline: true
                PressArea { anchors.fill: parent; anchors.margins: -8; onClicked: PlayerProfile.ReportUser() }
            }
        }

        Item {
            x: root.tall ? 0 : side.width + Theme.pad
            y: root.tall ? side.height + Theme.pad : 0
            width: root.tall ? parent.width : parent.width - side.width - Theme.pad
            height: root.tall ? parent.height - side.height - Theme.pad : parent.height
            Flow {
                id: tabs
                width: parent.width
                spacing: 6
                SocialTab { objectName: "historyToggle"; text: "Activity"; on: PlayerProfile.tab === 0; onClicked: PlayerProfile.ClickSideTab(0) }
                SocialTab { objectName: "currentHorsesToggle"; text: "Horses"; on: PlayerProfile.tab === 1; onClicked: PlayerProfile.ClickSideTab(1) }
                SocialTab { objectName: "pastHorseToggle"; text: "Past Horses"; on: PlayerProfile.tab === 2; onClicked: PlayerProfile.ClickSideTab(2) }
                SocialTab { objectName: "pastHorseEvoToggle"; visible: PlayerProfile.evoTabShown; text: "Past Evo"; on: PlayerProfile.tab === 3; onClicked: PlayerProfile.ClickSideTab(3) }
                SocialTab { objectName: "achievementsToggle"; text: "Achievements"; on: PlayerProfile.tab === 4; onClicked: PlayerProfile.ClickSideTab(4) }
            }
            Rectangle {
                anchors { left: parent.left; right: parent.right; top: tabs.bottom; bottom: parent.bottom; topMargin: 8 }
                radius: 10
                color: "#eadbb5"
                clip: true
                Flickable {
                    id: achievements
                    objectName: "achievementsScrollRect"
                    visible: PlayerProfile.achievementsShown
                    anchors.fill: parent
                    anchors.margins: 8
                    clip: true
                    contentHeight: achColumn.height
                    Column {
                        id: achColumn
                        width: achievements.width
                        spacing: 8
                        Grid {
                            id: levels
                            columns: 3
                            spacing: 6
                            width: parent.width
                            Repeater {
                                model: PlayerProfile.achievementsShown ? PlayerProfile.levelRows : null
                                delegate: AchieveLevelRow { width: (levels.width - 2 * levels.spacing) / 3 }
                            }
                        }
                        Text {
                            visible: PlayerProfile.trophyRows.count > 0
                            text: "Trophies"
                            color: Theme.leatherDark
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.fontNormal
                            font.bold: true
                        }
                        Grid {
                            id: trophies
                            objectName: "trophyListContainer"
                            columns: 2
                            spacing: 6
                            width: parent.width
                            Repeater {
                                model: PlayerProfile.achievementsShown ? PlayerProfile.trophyRows : null
                                delegate: TrophyRow { width: (trophies.width - trophies.spacing) / 2 }
                            }
                        }
                    }
                }
                ListView {
                    id: list
                    objectName: "profileRows"
                    visible: !PlayerProfile.horseList && !PlayerProfile.achievementsShown
                    anchors.fill: parent
                    anchors.margins: 6
                    spacing: 4
                    model: PlayerProfile.horseList ? null : PlayerProfile.rows
                    delegate: ActivityRow {}
                }
                ListView {
                    id: horses
                    objectName: "profileHorses"
                    visible: PlayerProfile.horseList
                    anchors.fill: parent
                    anchors.margins: 6
                    spacing: 4
                    model: PlayerProfile.horseList ? PlayerProfile.rows : null
                    delegate: ProfileHorseRow {}
                }
                Text {
                    visible: PlayerProfile.rows.count === 0 && !PlayerProfile.achievementsShown
                    anchors.centerIn: parent
                    text: PlayerProfile.emptyText
                    color: Theme.inkSoft
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontNormal
                }
            }
        }
    }
}
