import QtQuick
import Quellmare

// A currency or text icon: the art library's picture when it is there, else a coloured glyph.
Item {
    id: icon
    property string name: "coin"
    implicitWidth: 32
    implicitHeight: 32

    Image {
        anchors.fill: parent
        visible: RichText.artImages
        source: RichText.artImages ? RichText.iconSource(icon.name) : ""
        sourceSize.width: 64
        sourceSize.height: 64
        fillMode: Image.PreserveAspectFit
        smooth: true
    }
    Rectangle {
        anchors.fill: parent
        visible: !RichText.artImages
        radius: width / 2
        color: RichText.glyphColor(icon.name)
        border.color: Qt.darker(color, 1.4)
        border.width: Math.max(1, width / 14)
        Text {
            anchors.centerIn: parent
            text: RichText.glyph(icon.name)
            color: Theme.cream
            font.family: Theme.fontFamily
            font.pixelSize: parent.height * 0.62
            font.bold: true
        }
    }
}
