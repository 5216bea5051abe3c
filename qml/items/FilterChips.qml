import QtQuick
import Quellmare

// The filter toggles of an item list: one on at a time; a click hands the toggle's name
// ("Saddles", "Shoes", ...; the first is "All") to `picked`.
Row {
    id: chips
    property var names: ["All", "Saddles", "Shoes", "Treats"]
    property var labels: names
    property int current: 0
    signal picked(string name)
    spacing: 6

    Repeater {
        model: chips.names
        delegate: FilterChip {
            required property string modelData
            required property int index
            name: modelData
        }
        onItemAdded: (index, item) => {
            const chip = item as FilterChip
            chip.label = chips.labels[index]
            chip.on = Qt.binding(() => chips.current === index)
            chip.picked.connect(chips.picked)
        }
    }
}
