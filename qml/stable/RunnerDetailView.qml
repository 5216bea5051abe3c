pragma ComponentBehavior: Bound
import QtQuick
import Quellmare

// The horse panel: a card with the horse's head and name, its record, condition and
// preferences, its progeny or pedigree, and the action buttons its owner and place allow.
Item {
    id: root
    objectName: "runnerDetailView"
    anchors.fill: parent
    visible: RunnerDetail.visible
    // The items tab's page; the scene puts the equipment panel's view in it.
    readonly property alias itemsPage: itemsPage

    Component.onCompleted: RunnerDetail.view = root
    readonly property bool tall: height > width

    Rectangle {
        anchors.fill: parent
        color: Theme.shade
        MouseArea {
            anchors.fill: parent
        }
    }

    Rectangle {
        id: card
        width: Math.min(root.width - 40, 1180)
        // Upright, the pages go under the head and its texts, so the card grows downwards.
        height: Math.min(root.height - 30, root.tall ? 1180 : 690)
        anchors.centerIn: parent
        radius: Theme.radius + 6
        color: Theme.parchment
        border.color: Theme.leatherDark
        border.width: Theme.border + 1

        // Header ribbon.
        Rectangle {
            id: ribbon
            x: 0
            y: 0
            width: parent.width
            height: 74
            radius: Theme.radius + 6
            color: Theme.leather
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: parent.radius
                color: parent.color
            }
            Text {
                objectName: "horseName"
                anchors.verticalCenter: parent.verticalCenter
                x: 330
                width: rating.x - x - Theme.pad
                height: parent.height
                verticalAlignment: Text.AlignVCenter
                // A long name shrinks to fit before it is cut short.
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: Theme.fontNormal
                elide: Text.ElideRight
                text: RunnerDetail.name
                color: Theme.cream
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontTitle - 4
                font.bold: true
            }
            Row {
                id: rating
                anchors.verticalCenter: parent.verticalCenter
                anchors.right: closeButton.left
                anchors.rightMargin: Theme.pad
                spacing: 6
                IconGlyph {
                    name: "pedigree"
                    width: 34
                    height: 34
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: RunnerDetail.pedRatingText
                    color: Theme.gold
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontLarge
                    font.bold: true
                }
            }
            MapCornerButton {
                id: closeButton
                objectName: "closeButton"
                anchors.right: parent.right
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                scale: 0.8
                face: Theme.danger
                glyph: "\u2715"
                onClicked: RunnerDetail.Close()
            }
        }

        // Left: the head in a frame, its description and owner.
        // Upright, the texts stand beside the head, under the ribbon.
        Grid {
            id: left
            x: Theme.pad + 4
            y: 26
            columns: root.tall ? 2 : 1
            columnSpacing: 2 * Theme.pad
            rowSpacing: 10
            Rectangle {
                width: 290
                height: 290
                radius: Theme.radius
                color: Theme.night
                border.color: Theme.gold
                border.width: Theme.border + 1
                RunnerPortrait {
                    id: portrait
                    objectName: "detailPortrait"
                    anchors.centerIn: parent
                    width: 256
                    height: 256
                    runnerId: RunnerDetail.runnerId
                    Connections {
                        target: RunnerDetail
                        function onShownChanged() { portrait.refresh() }
                    }
                    function refresh() {
                        if (RunnerDetail.runnerId === 0)
                            return
                        portrait.Init(true, false)
                        if (RunnerDetail.birthdayHat)
                            portrait.ShowBirthdayHat()
                    }
                    Component.onCompleted: refresh()
                }
            }
            Column {
                width: root.tall ? card.width - left.x - 290 - left.columnSpacing - Theme.pad : 290
                topPadding: root.tall ? ribbon.height - left.y + 10 : 0
                spacing: 10
                Text {
                    width: parent.width
                    text: RichText.html(RunnerDetail.info, Theme.fontNormal)
                    textFormat: Text.RichText
                    wrapMode: Text.WordWrap
                    color: Theme.ink
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontNormal
                }
                Text {
                    width: parent.width
                    text: RichText.html(RunnerDetail.status, Theme.fontNormal)
                    textFormat: Text.RichText
                    wrapMode: Text.WordWrap
                    color: Theme.inkSoft
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontNormal - 2
                }
                Text {
                    objectName: "ownerName"
                    visible: RunnerDetail.ownerDataShown
                    width: parent.width
                    text: "Owner: <u>" + RunnerDetail.ownerName + "</u>"
                    textFormat: Text.StyledText
                    color: Theme.leatherDark
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontNormal
                    font.bold: true
                    PressArea {
                        anchors.fill: parent
                        onClicked: RunnerDetail.ClickOwner()
                    }
                }
            }
        }

        // Right: tabs and their pages.
        Item {
            id: pages
            x: root.tall ? left.x : left.x + left.width + 2 * Theme.pad
            y: root.tall ? left.y + left.height + Theme.pad : ribbon.height + 10
            width: card.width - x - Theme.pad
            height: card.height - y - actions.height - 2 * Theme.pad

            Row {
                id: tabs
                spacing: 8
                Repeater {
                    // Label and tab number; the form sits beside the info it goes with.
                    model: [["Info", 0], ["Form", 4], ["Items", 1], ["Progeny", 2], ["Pedigree", 3]]
                    delegate: Rectangle {
                        id: tab
                        required property var modelData
                        readonly property int tabIndex: modelData[1]
                        readonly property bool on: RunnerDetail.currentTab === tabIndex
                        width: Math.min(140, (pages.width - 4 * tabs.spacing) / 5)
                        height: 44
                        radius: 10
                        color: on ? Theme.gold : Theme.cream
                        border.color: on ? Theme.goldDark : Theme.inkSoft
                        border.width: 2
                        Text {
                            anchors.centerIn: parent
                            text: tab.modelData[0]
                            color: Theme.ink
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.fontNormal
                            font.bold: tab.on
                        }
                        PressArea {
                            anchors.fill: parent
                            onClicked: RunnerDetail.SelectTab(tab.tabIndex)
                        }
                    }
                }
            }

            Item {
                id: itemsPage
                objectName: "itemsPage"
                y: tabs.height + Theme.pad
                width: parent.width
                height: parent.height - y
            }

            // Info page.
            Column {
                id: infoPage
                visible: RunnerDetail.infoShown
                y: tabs.height + Theme.pad
                width: parent.width
                spacing: 8
                Flow {
                    width: parent.width
                    spacing: 10
                    StatTile { label: "Races"; value: RunnerDetail.races }
                    StatTile { label: "Wins"; value: RunnerDetail.wins }
                    StatTile { label: "Places"; value: RunnerDetail.places }
                    StatTile { label: "Shows"; value: RunnerDetail.shows }
                    StatTile { label: "Cups"; value: RunnerDetail.cups }
                    StatTile { width: 170; label: "Prize money"; value: "$" + RunnerDetail.prize }
                }
                InfoRow { label: "Happiness"; value: RunnerDetail.happiness }
                InfoRow { label: "Health"; value: RunnerDetail.health }
                InfoRow { label: "Strength"; value: RunnerDetail.strength }
                InfoRow { label: "Endurance"; value: RunnerDetail.endurance }
                InfoRow { label: "Preferences"; value: RunnerDetail.trackPrefs }
                InfoRow { label: "Form"; value: RunnerDetail.form === "" ? "-" : RunnerDetail.form }
            }

            RunnerDetailFormPage {
                visible: RunnerDetail.formShown
                form: RunnerDetail.formPage
                y: tabs.height + Theme.pad
                width: parent.width
                height: parent.height - y
            }

            // Breeding statistics above the progeny and pedigree pages.
            Row {
                id: breeding
                visible: RunnerDetail.breedingStatsShown
                y: tabs.height + Theme.pad
                spacing: 2 * Theme.pad
                Repeater {
                    model: [["Breeder", RunnerDetail.txtBreedingBreeder], ["Pedigree", RunnerDetail.txtBreedingPed],
                            ["Born strength", RunnerDetail.txtBreedingStrength],
                            ["Born endurance", RunnerDetail.txtBreedingEndurance]]
                    delegate: Item {
                        id: stat
                        required property var modelData
                        required property int index
                        // A fixed width: rich text sized by its own content keeps re-laying the column out.
                        width: Math.min(200, (pages.width - 3 * breeding.spacing) / 4)
                        height: statColumn.implicitHeight
                        Column {
                            id: statColumn
                            width: stat.width
                            Text {
                                width: parent.width
                                elide: Text.ElideRight
                                text: stat.modelData[0]
                                color: Theme.inkSoft
                                font.family: Theme.fontFamily
                                font.pixelSize: Theme.fontSmall
                            }
                            Text {
                                width: parent.width
                                text: RichText.html(stat.modelData[1], Theme.fontNormal)
                                textFormat: Text.RichText
                                color: Theme.ink
                                font.family: Theme.fontFamily
                                font.pixelSize: Theme.fontNormal
                                font.bold: true
                            }
                        }
                        // The breeder's name leads to the breeder's profile.
                        PressArea {
                            anchors.fill: parent
                            enabled: stat.index === 0
                            onClicked: RunnerDetail.ClickBreeder()
                        }
                    }
                }
            }

            ListView {
                id: progeny
                objectName: "progenyList"
                visible: RunnerDetail.progenyShown
                y: breeding.y + 64
                width: parent.width
                height: parent.height - y
                clip: true
                spacing: 6
                model: RunnerDetail.progenyRows
                Text {
                    objectName: "progenyEmpty"
                    visible: RunnerDetail.progenyEmptyText !== ""
                    anchors.centerIn: parent
                    text: RunnerDetail.progenyEmptyText
                    color: Theme.inkSoft
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontLarge - 4
                    font.italic: true
                }
                delegate: Rectangle {
                    id: progenyRow
                    required property var modelData
                    required property int index
                    width: ListView.view ? ListView.view.width : 0
                    height: 48
                    radius: 8
                    color: Theme.cream
                    border.color: Theme.goldDark
                    Text {
                        x: Theme.pad
                        anchors.verticalCenter: parent.verticalCenter
                        text: progenyRow.modelData.name + "  <font color='#6b5440'>" + progenyRow.modelData.info + "</font>"
                        textFormat: Text.StyledText
                        color: Theme.ink
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.fontNormal
                        font.bold: true
                    }
                    Text {
                        anchors.right: parent.right
                        anchors.rightMargin: Theme.pad
                        anchors.verticalCenter: parent.verticalCenter
                        text: progenyRow.modelData.second
                        color: Theme.grassDark
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.fontNormal
                        font.bold: true
                    }
                    PressArea {
                        anchors.fill: parent
                        onClicked: RunnerDetail.ShowProgenyHorse(progenyRow.index)
                    }
                }
            }

            // The pedigree: the horse on the left, each generation of parents to the right.
            Flickable {
                id: pedigree
                objectName: "pedigreeTree"
                visible: RunnerDetail.pedigreeShown
                y: breeding.y + 64
                width: parent.width
                height: parent.height - y
                contentWidth: 4 * pitch
                contentHeight: height
                clip: true
                // Columns of the tree: a generation each, with room between them for the lines.
                readonly property real pitch: Math.max(150, width / 4)
                readonly property real nodeWidth: pitch - 34
                // The lines from each horse to its sire and dam, drawn whether the parents are known or not.
                Repeater {
                    model: 7
                    delegate: Item {
                        id: joint
                        required property int index
                        readonly property int generation: Math.floor(Math.log(index + 1) / Math.LN2 + 1e-9)
                        readonly property int place: index + 1 - Math.pow(2, generation)
                        readonly property real band: pedigree.height / Math.pow(2, generation + 1)
                        readonly property real sireY: (2 * place + 0.5) * band
                        readonly property real damY: (2 * place + 1.5) * band
                        readonly property real fromX: generation * pedigree.pitch + pedigree.nodeWidth
                        readonly property real midX: fromX + (pedigree.pitch - pedigree.nodeWidth) / 2
                        Rectangle { x: joint.fromX; y: (joint.sireY + joint.damY) / 2 - 1; width: joint.midX - joint.fromX; height: 2; color: Theme.leather }
                        Rectangle { x: joint.midX - 1; y: joint.sireY - 1; width: 2; height: joint.damY - joint.sireY + 2; color: Theme.leather }
                        Rectangle { x: joint.midX; y: joint.sireY - 1; width: (joint.generation + 1) * pedigree.pitch - joint.midX; height: 2; color: Theme.leather }
                        Rectangle { x: joint.midX; y: joint.damY - 1; width: (joint.generation + 1) * pedigree.pitch - joint.midX; height: 2; color: Theme.leather }
                    }
                }
                Repeater {
                    model: RunnerDetail.pedigreeNodes
                    delegate: PedigreeNode {
                        readonly property int generation: Math.floor(Math.log(index + 1) / Math.LN2 + 1e-9)
                        readonly property int place: index + 1 - Math.pow(2, generation)
                        readonly property int count: Math.pow(2, generation)
                        required property int index
                        x: generation * pedigree.pitch
                        y: (place + 0.5) * pedigree.height / count - height / 2
                        width: pedigree.nodeWidth
                        height: generation === 3 ? 40 : 56
                    }
                }
            }
        }

        // Action buttons.
        Flow {
            id: actions
            objectName: "actionButtons"
            x: Theme.pad + 4
            width: card.width - 2 * Theme.pad - 8
            anchors.bottom: parent.bottom
            anchors.bottomMargin: Theme.pad
            spacing: 10
            ActionButtonView { action: RunnerDetail.feedButton; onClicked: RunnerDetail.Feed() }
            ActionButtonView { action: RunnerDetail.feedPlusButton; onClicked: RunnerDetail.ClickFeedPlus() }
            ActionButtonView { action: RunnerDetail.trainButton; onClicked: RunnerDetail.Train() }
            ActionButtonView { action: RunnerDetail.brushButton; onClicked: RunnerDetail.Brush() }
            ActionButtonView { action: RunnerDetail.raceButton; onClicked: RunnerDetail.Race(); face: Theme.grass; edge: Theme.grassDark; textColor: Theme.cream }
            ActionButtonView { action: RunnerDetail.eventButton; onClicked: RunnerDetail.EnterXmasRace() }
            ActionButtonView { action: RunnerDetail.sellButton; onClicked: RunnerDetail.Sell() }
            ActionButtonView { action: RunnerDetail.sellNowButton; onClicked: RunnerDetail.SellNow() }
            ActionButtonView { action: RunnerDetail.studButton; onClicked: RunnerDetail.Stud() }
            ActionButtonView { action: RunnerDetail.geldButton; onClicked: RunnerDetail.ClickGeld() }
            ActionButtonView { action: RunnerDetail.nameButton; onClicked: RunnerDetail.ClickName() }
            ActionButtonView { action: RunnerDetail.setFreeButton; onClicked: RunnerDetail.SetFree(); face: Theme.danger; edge: "#8f2a1e"; textColor: Theme.cream }
            ActionButtonView { action: RunnerDetail.visitStablesButton; onClicked: RunnerDetail.ClickVisitStables() }
            Text {
                visible: RunnerDetail.friendNotice
                height: Theme.buttonHeight
                verticalAlignment: Text.AlignVCenter
                text: "Become friends with the owner to feed and brush this horse."
                color: Theme.inkSoft
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontNormal - 2
                font.italic: true
            }
        }
    }
}
