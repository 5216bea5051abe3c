import QtQuick
import Quellmare
import "../core"

// The main scene. Panels share one layer whose last three children are the always-on-top layers
// (message dialog, tutorial layer, loading indicator), so moving a panel to the top keeps it
// below them.
Item {
    id: mainScene
    focus: true
    // The tall-screen split follows every resize; the first report comes before the start.
    onWidthChanged: WebLayoutResizer.SizeWindows(width, height)
    onHeightChanged: WebLayoutResizer.SizeWindows(width, height)
    Component.onCompleted: {
        WebLayoutResizer.SizeWindows(width, height)
        GameManager.StartMain()
    }
    // Keys nobody took: the stables go back a step, the race view asks before signing out.
    Keys.onEscapePressed: Stables.visible ? Stables.Back() : Races.BackKey()
    Keys.onBackPressed: Stables.visible ? Stables.Back() : Races.BackKey()

    Rectangle {
        anchors.fill: parent
        color: Theme.sky
    }

    // Tall window: the race view takes the 16:9 band at the top, the race panel's ticker and
    // navigation a row under it, the chat the rest.
    Item {
        id: raceLayer
        objectName: "raceLayer"
        width: parent.width
        height: WebLayoutResizer.tall ? parent.height * (1 - WebLayoutResizer.midpoint) + Theme.raceDockHeight
                                      : parent.height
        RaceView {
            width: parent.width
            height: parent.height - (WebLayoutResizer.tall ? Theme.raceDockHeight : 0)
        }
        RaceUIPanelView {}
    }

    Item {
        id: chatLayer
        objectName: "Chat"
        visible: WebLayoutResizer.tall && ChatPanel.tall
        y: raceLayer.height
        width: parent.width
        height: parent.height - raceLayer.height
        ChatView {
            anchors.fill: parent
            anchors.margins: Theme.pad / 2
        }
    }

    // Panels open over the whole window, the tall screen's chat included.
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
        MyRacesView {}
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
        AdOfferView {}

        // Always on top, in this order.
        MessageDialog {}
        Item { id: tutorialLayer; objectName: "tutorialLayer"; anchors.fill: parent }
        LoadingOverlay {}
    }

    // Before the player's own race, over whatever is open.
    RaceNoticeView {}
    // The advert plays over everything.
    AdCardView {}
    // Over everything, the indicator too: "Retry now" must stay reachable.
    ConnectionBannerView {}
}
