import QtQuick

// Shows `selectedSprite` on the target image while the toggle is on and its own source when off.
QtObject {
    id: swap
    property var targetToggle: null   // anything with a `checked` property
    property var targetImage: null
    property url selectedSprite
    property url normalSprite
    function apply(initial) {
        if (!targetToggle || !targetImage)
            return
        if (targetToggle.checked) {
            if (normalSprite.toString() === "")
                normalSprite = targetImage.source
            targetImage.source = selectedSprite
        } else if (!initial && normalSprite.toString() !== "") {
            targetImage.source = normalSprite
        }
        turned(targetToggle.checked, initial)
    }
    signal turned(bool on, bool initial)
    property Connections watch: Connections {
        target: swap.targetToggle
        ignoreUnknownSignals: true
        function onCheckedChanged() { swap.apply(false) }
    }
    // Only an on state is applied at creation.
    Component.onCompleted: if (targetToggle && targetToggle.checked) apply(true)
}
