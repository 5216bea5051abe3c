import QtQuick

// Tints the image on its own element `colorON` or `colorOFF` with the toggle.
QtObject {
    id: swap
    property var targetToggle: null   // anything with a `checked` property
    property var image: null
    property color colorON: "white"
    property color colorOFF: "grey"
    function apply() {
        if (targetToggle && image)
            image.color = targetToggle.checked ? colorON : colorOFF
    }
    property Connections watch: Connections {
        target: swap.targetToggle
        ignoreUnknownSignals: true
        function onCheckedChanged() { swap.apply() }
    }
    Component.onCompleted: apply()
}
