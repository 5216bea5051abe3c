#include "app/Wiring.h"

#include "breeding/HorseDesigner.h"
#include "breeding/SaddleDesigner.h"
#include "breeding/StablePainter.h"
#include "breeding/StudFarmPanel.h"
#include "core/GameManager.h"
#include "core/SettingsPanel.h"
#include "items/BlacksmithPanel.h"
#include "items/EquipmentPanel.h"
#include "items/Haystack.h"
#include "items/ItemIcon.h"
#include "items/MarketPanel.h"
#include "items/ScienceLabPanel.h"
#include "items/ShopPanel.h"
#include "race/MyRacesPanel.h"
#include "race/RaceList.h"
#include "race/RaceNotice.h"
#include "race/RaceUIPanel.h"
#include "race/Races.h"
#include "social/Achievements.h"
#include "social/ChatPanel.h"
#include "social/FriendList.h"
#include "social/HallOfFlamePanel.h"
#include "social/PlayerProfile.h"
#include "social/TeamPanels.h"
#include "stable/BrushingPanel.h"
#include "stable/RunnerDetail.h"
#include "stable/Stables.h"
#include "ui/common/Navigator.h"
#include "ui/common/Tutorial.h"
#include "ui/widgets/RandomColorSelector.h"
#include "ui/widgets/WebLayoutResizer.h"
#include "world/Airport.h"
#include "world/AirportNew.h"
#include "world/CityHall.h"
#include "world/MapPanel.h"

namespace qm {

void RegisterPanels(Navigator *nav)
{
    MapPanel::Register(nav);
    Stables::Register(nav);
    RaceList::Register(nav);
    MyRacesPanel::Register(nav);
    RaceUIPanel::Register(nav);
    EquipmentPanel::Register(nav);
    BlacksmithPanel::Register(nav);
    ShopPanel::Register(nav);
    MarketPanel::Register(nav);
    ScienceLabPanel::Register(nav);
    BrushingPanel::Register(nav);
    ChatPanel::Register(nav);
    FriendList::Register(nav);
    PlayerProfile::Register(nav);
    TeamDetailPanel::Register(nav);
    TeamAdminPanel::Register(nav);
    HallOfFlamePanel::Register(nav);
    Achievement::Register(nav);
    Haystack::Register(nav);
    HorseDesigner::Register(nav);
    AirportNew::Register(nav);
    Airport::Register(nav);
    CityHall::Register(nav);
    StudFarmPanel::Register(nav);
    StablePainter::Register(nav);
    SaddleDesigner::Register(nav);

    Races *races = Races::instance();
    // The map's close-all closes the race view for real (it then reopens the map itself).
    nav->registerPanel(QStringLiteral("Races"), races, [races](const NavArgs &) { races->Init(); });
    // The race view catches up with the time the application was away.
    static QMetaObject::Connection focus;
    QObject::disconnect(focus);
    focus = QObject::connect(GameManager::instance(), &GameManager::focusRegained, races, [races](double seconds) {
        if (races->isVisible())
            races->UpdateTimers(float(seconds));
    });
    RandomColorSelector *picker = RandomColorSelector::instance();
    nav->registerPanel(QStringLiteral("RandomColorSelector"), picker, [](const NavArgs &) {});
    SettingsPanel *settings = SettingsPanel::instance();
    nav->registerPanel(QStringLiteral("SettingsPanel"), settings, [settings](const NavArgs &) { settings->Init(); });
}

void WireGame()
{
    RegisterPanels(Navigator::instance());
    // Entering or scratching a horse shows in the stables.
    QObject::connect(RaceList::instance(), &RaceList::entriesChanged, Stables::instance(), &Stables::RefreshStables,
                     Qt::UniqueConnection);
    // The notice before the player's own races knows them from sign-in on, and again after an entry.
    QObject::connect(RaceList::instance(), &RaceList::entriesChanged, RaceNotice::instance(), &RaceNotice::Refresh,
                     Qt::UniqueConnection);
    static QMetaObject::Connection notice;
    QObject::disconnect(notice);
    notice = QObject::connect(GameManager::instance(), &GameManager::sceneChanged, RaceNotice::instance(), [] {
        if (GameManager::instance()->scene() == QLatin1String("Main"))
            RaceNotice::instance()->Start();
        else
            RaceNotice::instance()->Stop();
    });
    // An instant event race entered from the horse panel starts on the track.
    QObject::connect(RunnerDetail::instance(), &RunnerDetail::eventRaceStarted, Races::instance(), &Races::InitWithRace,
                     Qt::UniqueConnection);
    // A named horse shows in the stables.
    static QMetaObject::Connection named;
    QObject::disconnect(named);
    named = QObject::connect(HorseDesigner::instance(), &HorseDesigner::horseNamed, Stables::instance(),
                             [] { Stables::instance()->GetStables(QString()); });
    // Travelling empties the chat, even when the country stays the same.
    QObject::connect(GameManager::instance(), &GameManager::chatCleared, ChatPanel::instance(), &ChatPanel::ClearChat,
                     Qt::UniqueConnection);
    // The saddle designer previews on the saddle's own item icon, which the items side draws.
    SaddleDesigner *saddles = SaddleDesigner::instance();
    auto *icon = qobject_cast<ItemIcon *>(saddles->icon());
    if (!icon) {
        icon = new ItemIcon(saddles);
        icon->overrideDrag = true;
        saddles->setIcon(icon);
    }
    saddles->drawIcon = [icon](const ItemPtr &item) { icon->Init(item); };
    // The stable painter works on the stables' paint: it reads the stored paint, previews on the
    // stalls (again after a redraw of the stables under it) and stores what the server kept.
    StablePainter *painter = StablePainter::instance();
    Stables *stables = Stables::instance();
    painter->storedPaint = [stables] {
        return StablePaint {stables->stablePattern, stables->stableCol1, stables->stableCol2, stables->stableCol3,
                            stables->stableCol4};
    };
    QObject::connect(painter, &StablePainter::repaintRequested, stables, &Stables::RepaintStables, Qt::UniqueConnection);
    static QMetaObject::Connection kept, redrawn;
    QObject::disconnect(kept);
    kept = QObject::connect(painter, &StablePainter::paintStored, stables, [stables](int p, int c1, int c2, int c3, int c4) {
        stables->stablePattern = p;
        stables->stableCol1 = c1, stables->stableCol2 = c2, stables->stableCol3 = c3, stables->stableCol4 = c4;
    });
    QObject::disconnect(redrawn);
    redrawn = QObject::connect(stables, &Stables::slotsChanged, painter, [painter] {
        if (painter->isVisible())
            painter->UpdateColors();
    });
    // A player's horse bought in the horse panel finishes like a market purchase.
    static QMetaObject::Connection bought;
    QObject::disconnect(bought);
    bought = QObject::connect(RunnerDetail::instance(), &RunnerDetail::horseBought, MarketPanel::instance(),
                              [](const Json &j) { MarketPanel::instance()->BoughtHorse(j); });
    // The tutorial's "Let's Race" sends the instant race from the horse panel.
    QObject::connect(Tutorial::instance(), &Tutorial::instantRaceRequested, RunnerDetail::instance(),
                     &RunnerDetail::SendNewbieRace, Qt::UniqueConnection);
    // The tall screen keeps the chat on screen below the race view; a wide one has it as a popup.
    static QMetaObject::Connection shape;
    QObject::disconnect(shape);
    shape = QObject::connect(WebLayoutResizer::instance(), &WebLayoutResizer::tallChanged, ChatPanel::instance(),
                             [](bool tall) {
                                 ChatPanel *chat = ChatPanel::instance();
                                 chat->setTall(tall);
                                 if (tall)
                                     chat->Init();
                                 else
                                     chat->Close();
                                 RaceUIPanel::instance()->ScreenShapeChanged();
                             });
    // Its races step names the profile button when the race panel shows one.
    static QMetaObject::Connection profile;
    QObject::disconnect(profile);
    profile = QObject::connect(RaceUIPanel::instance(), &RaceUIPanel::buttonsChanged, Tutorial::instance(), [] {
        Tutorial::instance()->SetRaceProfileButtonShown(RaceUIPanel::instance()->profileButtonShown());
    });
}

} // namespace qm
