import QtQuick

// Tints the toggle's target image `selected` when on and `unselected` when off.
QtObject {
    id: swap
    property var targetToggle: null   // anything with a `checked` property
    property var targetImage: null
    property color selected: "white"
    property color unselected: "grey"
    function apply() {
        if (!targetToggle || !targetImage)
            return
        console.debug("target toggle value changed =", targetToggle.checked)
        targetImage.color = targetToggle.checked ? selected : unselected
    }
    property Connections watch: Connections {
        target: swap.targetToggle
        ignoreUnknownSignals: true
        function onCheckedChanged() { swap.apply() }
    }
    Component.onCompleted: apply()
}
