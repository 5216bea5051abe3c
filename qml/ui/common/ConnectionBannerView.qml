import QtQuick
import Quellmare

// A strip at the top while the game server cannot be reached; only the strip takes taps.
Item {
    id: layer
    anchors.fill: parent
    visible: ConnectionBanner.shown

    Item {
        id: banner
        objectName: "connectionBanner"
        anchors { top: layer.top; horizontalCenter: layer.horizontalCenter; topMargin: Theme.pad }
        width: Math.min(layer.width - 2 * Theme.pad, row.implicitWidth + 2 * Theme.pad)
        height: row.implicitHeight + Theme.pad

        Rectangle {
            anchors.fill: parent
            radius: Theme.radius
            color: Theme.danger
            border.color: Theme.leatherDark
            border.width: Theme.border
        }
        MouseArea { anchors.fill: parent } // the strip itself is no hole to the track below

        Row {
            id: row
            anchors.centerIn: parent
            spacing: Theme.pad
            Text {
                objectName: "connectionBannerText"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, Math.max(0, layer.width - retry.width - 5 * Theme.pad))
                text: ConnectionBanner.text
                color: Theme.cream
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontNormal
                font.bold: true
                wrapMode: Text.Wrap
            }
            GameButton {
                id: retry
                objectName: "connectionBannerRetry"
                anchors.verticalCenter: parent.verticalCenter
                text: ConnectionBanner.retryLabel
                onClicked: ConnectionBanner.RetryNow()
            }
        }
    }
}
