import QtQuick
import Quellmare

// One place of the results: the winner's picture biggest, smaller for the next places; extra
// rows (dividends) are text only.
Rectangle {
    id: row
    required property var modelData
    readonly property ResultListItem item: modelData

    height: row.item.alt ? Math.max(54, info.implicitHeight + 12) : 112
    radius: Theme.radius - 4
    color: row.item.index === 0 ? Theme.highlight : row.item.alt ? Theme.cream : Theme.parchment
    border.color: row.item.index === 0 ? Theme.goldDark : Theme.leather
    border.width: 2

    Item {
        id: pictureBox
        visible: row.item.portraitShown
        x: 6
        width: row.item.portraitShown ? 130 : 0
        height: parent.height
        HorseStanding {
            anchors.centerIn: parent
            width: 130 * row.item.portraitScale
            height: 96 * row.item.portraitScale
            runnerId: row.item.runnerId
            number: row.item.barrier
        }
    }
    OwnMark {
        visible: row.item.own
        x: 8
        y: 6
        size: 26
    }
    RichLabel {
        id: info
        anchors.verticalCenter: parent.verticalCenter
        anchors.left: pictureBox.right
        anchors.leftMargin: 10
        anchors.right: parent.right
        anchors.rightMargin: 10
        markup: row.item.resultInfo
        font.pixelSize: row.item.alt ? Theme.fontSmall : Theme.fontSmall + 1
        routeLinks: false
    }
    PressArea {
        anchors.fill: parent
        enabled: row.item.portraitShown
        cursorShape: Qt.PointingHandCursor
        onClicked: row.item.Click()
    }
}
