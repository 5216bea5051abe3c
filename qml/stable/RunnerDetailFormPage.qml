pragma ComponentBehavior: Bound
import QtQuick
import Quellmare

// The horse panel's form page: the last runs as bars of places against their fields, most
// recent at the right, the tapped run's line under them and a compact table of every run.
Item {
    id: page
    objectName: "formPage"
    required property RunnerDetailForm form

    readonly property int shown: form.points.length

    Text {
        objectName: "formEmpty"
        visible: page.form.emptyText !== ""
        anchors.centerIn: parent
        text: page.form.emptyText
        color: Theme.inkSoft
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontLarge - 4
        font.italic: true
    }

    Rectangle {
        id: chart
        objectName: "formChart"
        visible: page.shown > 0
        width: parent.width
        height: Math.max(120, Math.min(180, page.height * 0.42))
        radius: Theme.radius
        color: Theme.cream
        border.color: Theme.goldDark
        border.width: 2

        Row {
            id: bars
            x: Theme.pad
            y: 8
            width: parent.width - 2 * Theme.pad
            height: parent.height - 16
            spacing: 6
            readonly property real slotWidth: (width - (page.form.slots - 1) * spacing) / page.form.slots
            Repeater {
                model: page.form.slots
                delegate: Item {
                    id: slot
                    required property int index
                    // The runs fill the slots from the right: the newest is always the last bar.
                    readonly property int point: index - (page.form.slots - page.shown)
                    readonly property var run: point >= 0 ? page.form.points[point] : null
                    readonly property bool picked: run !== null && page.form.selected === point
                    width: bars.slotWidth
                    height: bars.height

                    Text {
                        id: placeText
                        anchors.horizontalCenter: parent.horizontalCenter
                        visible: slot.run !== null
                        text: slot.run ? slot.run.label : ""
                        color: Theme.ink
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.fontSmall
                        font.bold: true
                    }
                    // The whole field, with the share of it the horse beat filled in.
                    Rectangle {
                        id: track
                        y: placeText.height + 2
                        width: parent.width
                        height: parent.height - y - fieldText.height - 2
                        radius: 6
                        color: slot.run ? Theme.parchment : "transparent"
                        border.color: slot.picked ? Theme.sky : (slot.run ? Theme.goldDark : Theme.parchment)
                        border.width: slot.picked ? 3 : 1
                        Rectangle {
                            visible: slot.run !== null
                            anchors.bottom: parent.bottom
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: parent.width - 8
                            anchors.bottomMargin: 4
                            height: slot.run ? Math.max(4, (parent.height - 8) * slot.run.height) : 0
                            radius: 4
                            color: !slot.run ? "transparent" : slot.run.kind === 0 ? Theme.gold
                                 : slot.run.kind === 1 ? Theme.grass : Theme.leather
                        }
                    }
                    Text {
                        id: fieldText
                        anchors.bottom: parent.bottom
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: slot.run ? slot.run.fieldText : ""
                        color: Theme.inkSoft
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.fontSmall - 4
                    }
                    PressArea {
                        anchors.fill: parent
                        enabled: slot.run !== null
                        onClicked: page.form.Select(slot.point)
                    }
                }
            }
        }
    }

    Text {
        id: detail
        objectName: "formDetail"
        visible: page.shown > 0
        anchors.top: chart.bottom
        anchors.topMargin: 6
        width: parent.width
        elide: Text.ElideRight
        text: page.form.detailText
        color: Theme.ink
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontSmall
        font.bold: true
    }

    // Columns of the table as shares of its width: race, place, distance, going, time, prize.
    readonly property var columns: [0.12, 0.14, 0.16, 0.24, 0.16, 0.18]
    Row {
        id: tableHead
        visible: page.shown > 0
        anchors.top: detail.bottom
        anchors.topMargin: 6
        height: 24
        Repeater {
            model: ["Race", "Place", "Distance", "Going", "Time", "Prize"]
            delegate: Text {
                required property string modelData
                required property int index
                width: page.width * page.columns[index]
                text: modelData
                color: Theme.inkSoft
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontSmall - 2
                font.bold: true
            }
        }
    }

    // The runs, newest first: one compact line each.
    ListView {
        id: table
        objectName: "formTable"
        visible: page.shown > 0
        anchors.top: tableHead.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: page.form.rows
        delegate: Rectangle {
            id: line
            required property var modelData
            width: table.width
            height: 26
            radius: 4
            color: page.form.selected === modelData.index ? Theme.highlight : "transparent"
            Row {
                anchors.verticalCenter: parent.verticalCenter
                Repeater {
                    model: [line.modelData.race, line.modelData.place, line.modelData.distance, line.modelData.going,
                            line.modelData.time, line.modelData.prize]
                    delegate: Text {
                        required property string modelData
                        required property int index
                        width: table.width * page.columns[index]
                        elide: Text.ElideRight
                        text: modelData
                        color: Theme.ink
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.fontSmall - 2
                    }
                }
            }
            PressArea {
                anchors.fill: parent
                onClicked: page.form.Select(line.modelData.index)
            }
        }
    }
}
