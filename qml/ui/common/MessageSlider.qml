import QtQuick
import QtQuick.Controls.Basic as Controls
import Quellmare

// The price slider a dialog question can carry: the chosen amount above a chunky track.
PriceSlider {
    id: root
    property real unit: 1

    width: parent ? parent.width : 600 * unit
    implicitHeight: column.height + 10 * unit

    Column {
        id: column
        width: parent.width
        spacing: 6 * root.unit

        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: root.priceText
            color: Theme.leatherDark
            font.family: Theme.fontFamily
            font.pixelSize: 40 * root.unit
            font.bold: true
        }

        Controls.Slider {
            id: slider
            objectName: "priceSlider"
            width: parent.width * 0.9
            anchors.horizontalCenter: parent.horizontalCenter
            height: 56 * root.unit
            from: root.minimum
            to: root.maximum
            stepSize: 1
            snapMode: Controls.Slider.SnapAlways
            value: root.value
            onMoved: root.value = value

            background: Rectangle {
                x: slider.leftPadding
                y: slider.topPadding + slider.availableHeight / 2 - height / 2
                width: slider.availableWidth
                height: 18 * root.unit
                radius: height / 2
                color: Theme.leatherDark
                Rectangle {
                    width: slider.visualPosition * parent.width
                    height: parent.height
                    radius: parent.radius
                    color: Theme.grass
                    border.color: Theme.grassDark
                    border.width: 2
                }
            }
            handle: Rectangle {
                x: slider.leftPadding + slider.visualPosition * (slider.availableWidth - width)
                y: slider.topPadding + slider.availableHeight / 2 - height / 2
                width: 50 * root.unit
                height: width
                radius: width / 2
                color: slider.pressed ? Theme.highlight : Theme.gold
                border.color: Theme.goldDark
                border.width: Math.max(2, 4 * root.unit)
            }
        }
    }
}
