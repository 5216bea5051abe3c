import QtQuick
import Quellmare

// ToggleSpriteSwap with a sound and a callback for each way the toggle turns.
ToggleSpriteSwap {
    id: adv
    property string selectSound
    property string deselectSound
    property var selectCustomCallback: null
    property var deselectCustomCallback: null
    onTurned: (on, initial) => {
        if (initial)
            return
        const sound = on ? selectSound : deselectSound
        if (sound !== "")
            SoundEffectPlayer.PlaySound(sound)
        const cb = on ? selectCustomCallback : deselectCustomCallback
        if (cb)
            cb()
    }
}
