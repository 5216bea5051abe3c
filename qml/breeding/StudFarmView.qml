import QtQuick
import Quellmare

// The stud farm: the search form, then the stallions found beside the one being looked at.
Item {
    id: root
    objectName: "studFarmView"
    anchors.fill: parent
    visible: StudFarmPanel.visible
    Component.onCompleted: StudFarmPanel.view = root

    Rectangle {
        anchors.fill: parent
        color: Theme.shade
        MouseArea { anchors.fill: parent }
    }

    PanelCard {
        id: card
        anchors.centerIn: parent
        width: Math.min(root.width - 40, 1120)
        height: StudFarmPanel.searchShown ? Math.min(root.height - 30, searchColumn.height + 150)
                                          : Math.min(root.height - 30, 680)
        title: "Stud Farm"
        subtitle: StudFarmPanel.damText
        onCloseClicked: StudFarmPanel.Close()


        // Search form.
        Item {
            id: search
            objectName: "studSearch"
            anchors.fill: parent
            visible: StudFarmPanel.searchShown

            Column {
                id: searchColumn
                anchors.horizontalCenter: parent.horizontalCenter
                y: 16
                width: Math.min(parent.width - 40, 560)
                spacing: 14

                // The mare being bred, when the farm was opened for one.
                Row {
                    objectName: "damRow"
                    visible: StudFarmPanel.damId !== 0
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: 12
                    HorseStanding {
                        width: 110
                        height: 80
                        runnerId: StudFarmPanel.damId
                    }
                    Column {
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 2
                        Text {
                            text: StudFarmPanel.damName
                            color: Theme.ink
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.fontNormal
                            font.bold: true
                        }
                        Text {
                            text: StudFarmPanel.damInfo
                            color: Theme.inkSoft
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.fontSmall
                        }
                    }
                }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    text: StudFarmPanel.damId !== 0 ? "Find a stallion at stud to breed her with."
                                                    : "Find a stallion at stud, then choose your mare."
                    color: Theme.inkSoft
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontNormal
                }
                ChoiceBox {
                    objectName: "ddHorseType"
                    width: parent.width
                    caption: "Stallions"
                    entries: StudFarmPanel.horseTypes
                    currentIndex: StudFarmPanel.ddHorseType
                    onActivated: index => StudFarmPanel.ddHorseType = index
                }
                Row {
                    width: parent.width
                    spacing: 16
                    ChoiceBox {
                        objectName: "ddGroup"
                        width: (parent.width - parent.spacing) / 2
                        caption: "Group"
                        entries: StudFarmPanel.groups
                        currentIndex: StudFarmPanel.ddGroup
                        onActivated: index => StudFarmPanel.ddGroup = index
                    }
                    ChoiceBox {
                        objectName: "ddSort"
                        width: (parent.width - parent.spacing) / 2
                        caption: "Sort by"
                        entries: StudFarmPanel.sorts
                        currentIndex: StudFarmPanel.ddSort
                        onActivated: index => StudFarmPanel.ddSort = index
                    }
                }
                Row {
                    spacing: 12
                    anchors.horizontalCenter: parent.horizontalCenter
                    PanelTab {
                        objectName: "toggleEvo"
                        text: (StudFarmPanel.toggleEvo ? "\u2611 " : "\u2610 ") + "Evo stallions (Zelcoins)"
                        on: StudFarmPanel.toggleEvo
                        onClicked: StudFarmPanel.toggleEvo = !StudFarmPanel.toggleEvo
                    }
                    PanelTab {
                        objectName: "toggleDNA"
                        text: (StudFarmPanel.toggleDNA ? "\u2611 " : "\u2610 ") + "DNA certified only"
                        on: StudFarmPanel.toggleDNA
                        onClicked: StudFarmPanel.toggleDNA = !StudFarmPanel.toggleDNA
                    }
                }
                Item { width: 1; height: 6 }
                GameButton {
                    objectName: "searchButton"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 260
                    text: "Search"
                    onClicked: StudFarmPanel.ClickSearch()
                }
            }
        }

        // Results and the stallion looked at.
        Item {
            id: results
            objectName: "studResults"
            anchors.fill: parent
            visible: StudFarmPanel.resultsShown

            Column {
                id: listSide
                width: Math.round(parent.width * 0.47)
                height: parent.height
                spacing: 8
                Row {
                    spacing: 10
                    GameButton {
                        objectName: "searchAgainButton"
                        implicitWidth: 190
                        implicitHeight: 46
                        text: "\u25C0 New Search"
                        face: Theme.leather
                        edge: Theme.leatherDark
                        textColor: Theme.cream
                        onClicked: StudFarmPanel.SearchAgain()
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: StudFarmPanel.resultsTitle
                        color: Theme.inkSoft
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.fontSmall
                    }
                }
                ListView {
                    id: list
                    objectName: "studRows"
                    width: parent.width
                    height: parent.height - 54
                    clip: true
                    spacing: 6
                    model: StudFarmPanel.rows
                    delegate: StudFarmRow {
                        width: ListView.view.width - 6
                        selected: StudFarmPanel.runnerDisplayShown && item.runnerId === StudFarmPanel.runnerId
                    }
                }
            }

            Rectangle {
                id: display
                anchors.left: listSide.right
                anchors.leftMargin: Theme.pad
                anchors.right: parent.right
                height: parent.height
                radius: Theme.radius
                color: Theme.cream
                border.color: Theme.leather
                border.width: 2

                Text {
                    visible: !StudFarmPanel.runnerDisplayShown
                    anchors.centerIn: parent
                    width: parent.width - 40
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    text: "Tap a stallion to see more about him."
                    color: Theme.inkSoft
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontNormal
                }

                Item {
                    id: runnerDisplay
                    objectName: "runnerDisplay"
                    anchors.fill: parent
                    anchors.margins: 12
                    visible: StudFarmPanel.runnerDisplayShown

                    Rectangle {
                        id: frame
                        width: 170
                        height: 170
                        radius: Theme.radius
                        color: Theme.night
                        border.color: Theme.gold
                        border.width: Theme.border
                        RunnerPortrait {
                            id: portrait
                            objectName: "studPortrait"
                            anchors.centerIn: parent
                            width: 150
                            height: 150
                            runnerId: StudFarmPanel.runnerId
                            Connections {
                                target: StudFarmPanel
                                function onRunnerChanged() { if (StudFarmPanel.runnerId !== 0) portrait.Init(true, false) }
                            }
                        }
                        DnaBadge {
                            objectName: "dnaIcon"
                            visible: StudFarmPanel.dnaIconShown
                            anchors.right: parent.right
                            anchors.bottom: parent.bottom
                            anchors.margins: 6
                        }
                    }
                    Column {
                        anchors.left: frame.right
                        anchors.leftMargin: 14
                        anchors.right: parent.right
                        spacing: 6
                        Text {
                            objectName: "horseName"
                            width: parent.width
                            text: StudFarmPanel.horseName
                            wrapMode: Text.WordWrap
                            color: Theme.ink
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.fontNormal
                            font.bold: true
                        }
                        Text {
                            objectName: "ownerName"
                            width: parent.width
                            text: StudFarmPanel.ownerName
                            elide: Text.ElideRight
                            color: Theme.inkSoft
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.fontSmall
                        }
                        Row {
                            spacing: 6
                            IconGlyph { name: "pedigree"; width: 30; height: 30 }
                            Text {
                                objectName: "pedRatingText"
                                anchors.verticalCenter: parent.verticalCenter
                                text: StudFarmPanel.pedRatingText
                                color: Theme.goldDark
                                font.family: Theme.fontFamily
                                font.pixelSize: Theme.fontLarge
                                font.bold: true
                            }
                        }
                        Rectangle {
                            width: parent.width
                            height: costText.implicitHeight + 14
                            radius: Theme.radius - 6
                            color: Theme.parchment
                            border.color: Theme.goldDark
                            border.width: 2
                            Text {
                                id: costText
                                objectName: "studCost"
                                anchors.centerIn: parent
                                horizontalAlignment: Text.AlignHCenter
                                text: StudFarmPanel.studCost
                                color: Theme.grassDark
                                font.family: Theme.fontFamily
                                font.pixelSize: Theme.fontNormal
                                font.bold: true
                            }
                        }
                    }
                    Flickable {
                        anchors.top: frame.bottom
                        anchors.topMargin: 10
                        anchors.bottom: buttons.top
                        anchors.bottomMargin: 8
                        width: parent.width
                        clip: true
                        contentHeight: info.implicitHeight
                        Text {
                            id: info
                            objectName: "horseInfo"
                            width: parent.width
                            text: StudFarmPanel.horseInfo
                            wrapMode: Text.WordWrap
                            color: Theme.ink
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.fontSmall
                        }
                    }
                    Row {
                        id: buttons
                        anchors.bottom: parent.bottom
                        anchors.horizontalCenter: parent.horizontalCenter
                        spacing: 12
                        GameButton {
                            objectName: "moreInfoButton"
                            implicitWidth: 170
                            text: "More Info"
                            face: Theme.leather
                            edge: Theme.leatherDark
                            textColor: Theme.cream
                            onClicked: StudFarmPanel.ClickMoreInfo()
                        }
                        GameButton {
                            objectName: "acceptButton"
                            text: StudFarmPanel.acceptText
                            face: Theme.grass
                            edge: Theme.grassDark
                            textColor: Theme.cream
                            onClicked: StudFarmPanel.ClickAccept()
                        }
                    }
                }
            }
        }
    }

    // The balance in the currency of the search, on the title strip.
    BalanceBadge {
        objectName: "studBalance"
        x: card.x + 18
        y: card.y + 14
        unit: 0.62
        display: StudFarmPanel.cashDisplay
    }
}
