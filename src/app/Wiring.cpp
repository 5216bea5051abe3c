#include "app/Wiring.h"

#include "breeding/HorseDesigner.h"
#include "core/GameManager.h"
#include "core/SettingsPanel.h"
#include "items/BlacksmithPanel.h"
#include "items/EquipmentPanel.h"
#include "race/RaceList.h"
#include "race/RaceUIPanel.h"
#include "race/Races.h"
#include "social/ChatPanel.h"
#include "social/FriendList.h"
#include "social/PlayerProfile.h"
#include "stable/BrushingPanel.h"
#include "stable/RunnerDetail.h"
#include "stable/Stables.h"
#include "ui/common/Navigator.h"
#include "ui/common/Tutorial.h"
#include "ui/widgets/RandomColorSelector.h"
#include "world/MapPanel.h"

namespace qm {

void RegisterPanels(Navigator *nav)
{
    MapPanel::Register(nav);
    Stables::Register(nav);
    RaceList::Register(nav);
    RaceUIPanel::Register(nav);
    EquipmentPanel::Register(nav);
    BlacksmithPanel::Register(nav);
    BrushingPanel::Register(nav);
    ChatPanel::Register(nav);
    FriendList::Register(nav);
    PlayerProfile::Register(nav);
    HorseDesigner::Register(nav);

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
    // An instant event race entered from the horse panel starts on the track.
    QObject::connect(RunnerDetail::instance(), &RunnerDetail::eventRaceStarted, Races::instance(), &Races::InitWithRace,
                     Qt::UniqueConnection);
    // A named horse shows in the stables.
    static QMetaObject::Connection named;
    QObject::disconnect(named);
    named = QObject::connect(HorseDesigner::instance(), &HorseDesigner::horseNamed, Stables::instance(),
                             [] { Stables::instance()->GetStables(QString()); });
    // The tutorial's "Let's Race" sends the instant race from the horse panel.
    QObject::connect(Tutorial::instance(), &Tutorial::instantRaceRequested, RunnerDetail::instance(),
                     &RunnerDetail::SendNewbieRace, Qt::UniqueConnection);
    // Its races step names the profile button when the race panel shows one.
    static QMetaObject::Connection profile;
    QObject::disconnect(profile);
    profile = QObject::connect(RaceUIPanel::instance(), &RaceUIPanel::buttonsChanged, Tutorial::instance(), [] {
        Tutorial::instance()->SetRaceProfileButtonShown(RaceUIPanel::instance()->profileButtonShown());
    });
}

} // namespace qm
