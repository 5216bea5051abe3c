import QtQuick
import Quellmare
import "../core"

// The main scene. Panels share one layer whose last three children are the always-on-top layers
// (message dialog, tutorial layer, loading indicator), so moving a panel to the top keeps it
// below them.
Item {
    id: mainScene
    focus: true
    Component.onCompleted: GameManager.StartMain()
    // Keys nobody took: the stables go back a step, the race view asks before signing out.
    Keys.onEscapePressed: Stables.visible ? Stables.Back() : Races.BackKey()
    Keys.onBackPressed: Stables.visible ? Stables.Back() : Races.BackKey()

    Rectangle {
        anchors.fill: parent
        color: Theme.sky
    }

    Item {
        id: raceLayer
        objectName: "raceLayer"
        anchors.fill: parent
        RaceView { anchors.fill: parent }
        RaceUIPanelView {}
    }

    Item {
        id: panelLayer
        objectName: "panelLayer"
        anchors.fill: parent

        StablesView {}
        MapView {}
        RunnerDetailView { id: runnerDetailView }
        EquipmentPanelView { host: runnerDetailView.itemsPage }
        BlacksmithPanelView {}
        ShopPanelView {}
        MarketPanelView {}
        ScienceLabPanelView {}
        ScienceNagView {}
        TrainerSelectionView {}
        RaceListView {}
        BettingPanelView {}
        RaceResultsView {}
        StudFarmView {}
        StablePainterView {}
        SaddleDesignerView {}
        HorsePickerView {}
        SettingsPanelView {}
        CityHallView {}
        AirportNewView {}
        AirportView {}
        HorseDesignerView {}
        RandomColorSelectorView {}
        FriendListView {}
        PlayerProfileView {}
        TeamDetailView {}
        TeamAdminView {}
        HallOfFlameView {}
        BrushingPanelView {}
        ChatPanelView {}
        HaystackView {}
        AchievementView {}

        // Always on top, in this order.
        MessageDialog {}
        Item { id: tutorialLayer; objectName: "tutorialLayer"; anchors.fill: parent }
        LoadingOverlay {}
    }

    // Over everything, the indicator too: "Retry now" must stay reachable.
    ConnectionBannerView {}
}
