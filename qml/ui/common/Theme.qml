pragma Singleton
import QtQuick

// The one place for the game's colours, fonts and sizes. Views bind to these, never to literals.
QtObject {
    // Palette: warm meadow greens and saddle-leather browns over a deep evening blue.
    readonly property color night: "#14202e"
    readonly property color sky: "#2c4a6e"
    readonly property color grass: "#4f9d3a"
    readonly property color grassDark: "#2f6b24"
    readonly property color leather: "#8a4f2a"
    readonly property color leatherDark: "#5c3219"
    readonly property color cream: "#fff6e0"
    readonly property color parchment: "#f3e2bd"
    readonly property color gold: "#f4b731"
    readonly property color goldDark: "#b9800f"
    readonly property color ink: "#2b1d12"
    readonly property color inkSoft: "#6b5440"
    readonly property color danger: "#d64b3a"
    readonly property color ok: "#3fae5a"
    readonly property color highlight: "#ffe58a"
    readonly property color shade: "#99000000"

    readonly property string fontFamily: "DejaVu Sans"
    readonly property int fontSmall: 16
    readonly property int fontNormal: 20
    readonly property int fontLarge: 28
    readonly property int fontTitle: 40

    readonly property int radius: 14
    readonly property int border: 3
    readonly property int pad: 16
    readonly property int buttonHeight: 56
    // The race view's activity ticker along the bottom edge; nothing else sits in it.
    readonly property int tickerHeight: 46
    // Under the tall window's race band: the ticker and one row of navigation, clear of the track.
    readonly property int raceDockTicker: 34
    readonly property int raceDockHeight: 84
    // In the band the left edge stacks the player's name, the running order (four slim chips)
    // and the position strip.
    readonly property int raceBandChip: 26
    readonly property int raceBandOrderTop: 32
    readonly property int raceBandStripTop: raceBandOrderTop + 4 * raceBandChip + 3 * 3 + 8
    // The wide race view's strip starts under the leaders' chips (four of 40 px, 4 px apart).
    readonly property int raceWideStripTop: pad + 4 * 40 + 3 * 4 + 8

    // Item panels: icons, cells and the drop targets.
    readonly property int itemIconSize: 84
    readonly property int itemCellSize: 96
    readonly property int itemCellSpacing: 9
    readonly property int itemCellSmall: 76
    readonly property int itemCellSmallSpacing: 8
    readonly property color itemBadge: "#c0392b"
    readonly property color itemCellFace: "#e8d4a6"
    readonly property color itemCellEdge: "#8a6a44"
    readonly property color itemDropHover: "#7fd36b"
    readonly property color itemEmptyText: "#8a7656"
    readonly property color itemSelected: "#2a7fd4"
    readonly property color itemBroken: "#d64b3a"
    readonly property color itemHaystack: "#f4b731"
    readonly property color itemRepairFace: "#5d7a8c"
    readonly property color itemBinFace: "#6b5b4b"
    readonly property real itemDragOpacity: 0.75
}
