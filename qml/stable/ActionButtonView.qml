import QtQuick
import Quellmare

// A horse panel action: shown, enabled and labelled as the panel says.
GameButton {
    id: button
    property ActionButton action
    visible: action !== null && action.shown
    enabled: action !== null && action.enabled
    text: action ? action.text : ""
    implicitWidth: Math.max(150, implicitWidthOfLabel + 2 * Theme.pad)
    readonly property real implicitWidthOfLabel: metrics.width
    TextMetrics {
        id: metrics
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontNormal
        font.bold: true
        text: button.text
    }
}
