import QtQuick
import Quellmare

// The airport: the country-type tabs (a scrolled strip with arrows), the type's countries and
// the chosen country's map and players.
Item {
    id: root
    objectName: "airportNewView"
    anchors.fill: parent
    visible: AirportNew.visible
    Component.onCompleted: AirportNew.view = root

    Rectangle {
        anchors.fill: parent
        color: Theme.shade
        MouseArea { anchors.fill: parent; onClicked: AirportNew.Close() }
    }

    PanelCard {
        id: card
        anchors.centerIn: parent
        width: Math.min(root.width - 40, 1160)
        height: Math.min(root.height - 30, 660)
        title: "Airport"
        subtitle: AirportNew.hereText
        onCloseClicked: AirportNew.Close()

        // The tab strip.
        Item {
            id: tabs
            anchors { left: parent.left; right: parent.right; top: parent.top }
            height: 48
            MapCornerButton {
                objectName: "leftArrow"
                visible: AirportNew.leftArrowShown
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                scale: 0.65
                glyph: "\u2039"
                onClicked: AirportNew.clickLeftArrow()
            }
            Flickable {
                id: strip
                objectName: "countryTypeStrip"
                anchors { fill: parent; leftMargin: 50; rightMargin: 50 }
                clip: true
                contentWidth: tabRow.width
                contentHeight: height
                flickableDirection: Flickable.HorizontalFlick
                boundsBehavior: Flickable.StopAtBounds
                readonly property real hidden: Math.max(0, contentWidth - width)
                onWidthChanged: AirportNew.SetStripSize(width, contentWidth)
                onContentWidthChanged: AirportNew.SetStripSize(width, contentWidth)
                onContentXChanged: if (moving && hidden > 0) AirportNew.stripPosition = contentX / hidden
                Binding {
                    target: strip
                    property: "contentX"
                    value: AirportNew.stripPosition * strip.hidden
                    when: !strip.moving
                    restoreMode: Binding.RestoreNone
                }
                Row {
                    id: tabRow
                    spacing: 6
                    Repeater {
                        model: AirportNew.tabNames
                        delegate: PanelTab {
                            required property string modelData
                            required property int index
                            objectName: "tab" + modelData
                            text: modelData
                            on: AirportNew.currentType === index
                            onClicked: AirportNew.ClickTypeToggle(modelData)
                        }
                    }
                }
            }
            MapCornerButton {
                objectName: "rightArrow"
                visible: AirportNew.rightArrowShown
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                scale: 0.65
                glyph: "\u203a"
                onClicked: AirportNew.clickRightArrow()
            }
        }

        Text {
            id: typeInfo
            objectName: "typeInfoText"
            anchors { left: parent.left; right: parent.right; top: tabs.bottom; topMargin: 8 }
            horizontalAlignment: Text.AlignHCenter
            text: AirportNew.typeInfoText
            color: Theme.leatherDark
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontSmall + 1
            font.italic: true
        }

        ListView {
            id: list
            objectName: "countryList"
            anchors { left: parent.left; top: typeInfo.bottom; topMargin: 10; bottom: parent.bottom }
            width: parent.width * 0.56
            clip: true
            spacing: 6
            model: AirportNew.rows
            delegate: CountryRow { width: ListView.view.width - 6 }
            Text {
                anchors.centerIn: parent
                width: parent.width - 40
                visible: AirportNew.emptyText !== ""
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: AirportNew.emptyText
                color: Theme.inkSoft
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontNormal
            }
        }

        // The chosen country.
        Rectangle {
            id: details
            anchors { left: list.right; leftMargin: Theme.pad; right: parent.right; top: list.top; bottom: parent.bottom }
            radius: Theme.radius
            color: Theme.cream
            border.color: "#d8c49a"
            border.width: 2
            visible: AirportNew.countryShown
            Text {
                id: name
                objectName: "countryName"
                anchors { left: parent.left; right: parent.right; top: parent.top; margins: Theme.pad }
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
                text: AirportNew.countryName
                color: Theme.ink
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontLarge
                font.bold: true
            }
            CountryMapPicture {
                id: map
                objectName: "countryMap"
                anchors { horizontalCenter: parent.horizontalCenter; top: name.bottom; topMargin: 8 }
                width: Math.min(parent.width - 2 * Theme.pad, 220)
                height: width
                countryName: AirportNew.countryName
                countryID: AirportNew.countryID
            }
            Text {
                id: count
                objectName: "playerCount"
                anchors { left: parent.left; right: parent.right; top: map.bottom; margins: Theme.pad }
                text: AirportNew.playerCount
                color: Theme.ink
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontNormal
                font.bold: true
            }
            Flickable {
                anchors { left: parent.left; right: parent.right; top: count.bottom; bottom: parent.bottom; margins: Theme.pad; topMargin: 4 }
                clip: true
                contentHeight: names.height
                Text {
                    id: names
                    objectName: "playerNames"
                    width: parent.width
                    wrapMode: Text.WordWrap
                    text: AirportNew.playerNames !== "" ? AirportNew.playerNames : "Nobody is here yet."
                    color: Theme.inkSoft
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontSmall
                }
            }
        }
    }
}
