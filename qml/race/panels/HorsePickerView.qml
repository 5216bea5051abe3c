import QtQuick
import Quellmare

// The shared one-horse picker, with the frozen-horse search form beside the list when asked.
Item {
    id: root
    objectName: "horsePickerView"
    anchors.fill: parent
    visible: HorseList.visible
    Component.onCompleted: HorseList.view = root

    Rectangle {
        anchors.fill: parent
        color: Theme.shade
        MouseArea { anchors.fill: parent; onClicked: HorseList.Close() }
    }

    // Search form (frozen horses).
    PanelCard {
        id: search
        objectName: "searchPanel"
        visible: HorseList.searchPanelShown
        x: Math.max(20, result.x - width - Theme.pad)
        anchors.verticalCenter: parent.verticalCenter
        width: 340
        height: Math.min(root.height - 40, 600)
        title: "Search"
        onCloseClicked: HorseList.Close()

        Column {
            width: parent.width
            spacing: 8
            Repeater {
                model: [["Group", ["Any", "1", "2", "3", "4"], "group"],
                        ["Gender", ["Any", "Mare", "Gelding", "Stallion"], "gender"],
                        ["Steroids", ["Any", "None", "Some"], "steroids"]]
                delegate: Column {
                    id: drop
                    required property var modelData
                    spacing: 4
                    Text {
                        text: drop.modelData[0]
                        color: Theme.ink
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.fontSmall
                        font.bold: true
                    }
                    Flow {
                        width: 300
                        spacing: 4
                        Repeater {
                            model: drop.modelData[1].map((label, i) => ({ label: label, key: drop.modelData[2], i: i }))
                            delegate: PanelTab {
                                required property var modelData
                                text: modelData.label
                                implicitHeight: 34
                                on: HorseList[modelData.key] === modelData.i
                                onClicked: HorseList[modelData.key] = modelData.i
                            }
                        }
                    }
                }
            }
            Repeater {
                model: [["Age from", "ageMin"], ["Age to", "ageMax"], ["Pedigree from", "pedMin"], ["Pedigree to", "pedMax"]]
                delegate: Row {
                    id: field
                    required property var modelData
                    spacing: 8
                    Text {
                        width: 150
                        anchors.verticalCenter: parent.verticalCenter
                        text: field.modelData[0]
                        color: Theme.ink
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.fontSmall
                    }
                    Rectangle {
                        width: 120
                        height: 36
                        radius: 6
                        color: Theme.cream
                        border.color: Theme.leather
                        TextInput {
                            anchors.fill: parent
                            anchors.margins: 6
                            verticalAlignment: TextInput.AlignVCenter
                            inputMethodHints: Qt.ImhDigitsOnly
                            maximumLength: 6
                            text: HorseList[field.modelData[1]]
                            onTextEdited: HorseList[field.modelData[1]] = text
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.fontSmall
                        }
                    }
                }
            }
            GameButton {
                width: parent.width
                text: "Search"
                onClicked: HorseList.ClickSearch()
            }
        }
    }

    PanelCard {
        id: result
        objectName: "resultPanel"
        visible: HorseList.resultPanelShown
        readonly property real centerX: (root.width - width) / 2
        x: Math.min(root.width - width - 20, centerX + HorseList.resultOffset)
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(root.width - 40, 820)
        height: Math.min(root.height - 40, 1100)
        title: HorseList.title
        subtitle: HorseList.subTitleShown ? HorseList.subTitleText : ""
        onCloseClicked: HorseList.Close()

        ListView {
            id: list
            objectName: "pickerRows"
            anchors.fill: parent
            clip: true
            spacing: 6
            model: HorseList.count
            reuseItems: true
            delegate: HorseSelectorRow { width: ListView.view.width - 8 }
        }
    }
}
