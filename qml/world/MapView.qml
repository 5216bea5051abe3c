import QtQuick
import Quellmare

// The town map: the picture fitted into the panel, a sign and a tap area per place, and the two
// corner buttons. Everything it shows comes from MapPanel.
Item {
    id: root
    objectName: "mapView"
    anchors.fill: parent
    visible: MapPanel.visible

    Component.onCompleted: {
        MapPanel.view = root
        MapPanel.SetPanelSize(width, height)
    }
    onWidthChanged: MapPanel.SetPanelSize(width, height)
    onHeightChanged: MapPanel.SetPanelSize(width, height)

    // Taps that miss every place stay on the map.
    MouseArea {
        anchors.fill: parent
    }

    MapPicture {
        id: picture
        anchors.fill: parent
        pictureRect: Qt.rect(MapPanel.pictureX, MapPanel.pictureY, MapPanel.pictureWidth * MapPanel.pictureScale,
                             MapPanel.pictureHeight * MapPanel.pictureScale)
        december: MapPanel.xmas
        openPlaces: MapPanel.openPlaces
    }

    // The places, laid out in picture units and scaled with the picture.
    Item {
        id: town
        x: MapPanel.pictureX
        y: MapPanel.pictureY
        width: MapPanel.pictureWidth
        height: MapPanel.pictureHeight
        scale: MapPanel.pictureScale
        transformOrigin: Item.TopLeft

        Repeater {
            model: MapPanel.places
            delegate: MapPlace {
                required property var modelData
                info: modelData
            }
        }
    }

    MapCornerButton {
        objectName: "helpButton"
        x: MapPanel.helpButtonPos.x
        y: MapPanel.helpButtonPos.y
        glyph: "?"
        face: Theme.sky
        onClicked: MapPanel.VisitWiki()
    }

    MapCornerButton {
        objectName: "backButton"
        x: MapPanel.backButtonPos.x - width
        y: MapPanel.backButtonPos.y
        glyph: "\u2190"
        face: Theme.leather
        onClicked: MapPanel.Back()
    }
}
