/*
 * Fills the static hooks and map registrations through which the panels reach each other, so that
 * they need not include one another. WireGame runs the groups in turn; what they store are small
 * functions that run later, when a panel or the map calls them.
 */
#include "core/Wiring.h"

#include "core/Main.h"
#include "race/BettingPanel.h"
#include "race/RaceList.h"
#include "race/RaceResults.h"
#include "race/RaceUIPanel.h"
#include "race/Races.h"
#include "stable/HorsePicker.h"
#include "stable/HorseRows.h"
#include "stable/RunnerDetail.h"
#include "stable/Stables.h"
#include "ui/common/GameMessage.h"
#include "ui/common/SoundEffectPlayer.h"
#include "world/MapPanel.h"

namespace qm {

namespace {

// P needs Close() and isVisible(). Both lambdas keep the raw pointer, so the panel must outlive
// its registration.
template <typename P>
void closable(const QString &name, P *panel)
{
    MapPanel::RegisterClosable(name, [panel] { panel->Close(); }, [panel] { return panel->isVisible(); });
}

void wireRaces()
{
    Races *races = Races::instance();
    Main::openRaces = [races] { races->Init(); };
    MapPanel::RegisterPlace(QStringLiteral("Races"), [races] { races->Init(); });
    // These hooks look up their panel when called, not while wiring, so they hold no pointer to
    // it.
    Races::hooks.closeStables = [] { Stables::instance()->Close(); };
    Races::hooks.closeMap = [] { MapPanel::instance()->Close(); };
    Races::hooks.openMap = [] { MapPanel::instance()->Init(); };
    // The map's close-all closes the race view for real (it then reopens the map itself).
    closable(QStringLiteral("Races"), races);
}

void wireStables()
{
    Stables::RegisterWithMap();
    Main::openStables = [] { Stables::instance()->Init(); };
}

// Panels name their sounds; a few names differ from the clips'.
void playNamed(const QString &name)
{
    // "neigh", "brush" and "cameraShutter" have methods of their own; any other name is passed to
    // PlaySound unchanged.
    SoundEffectPlayer *p = SoundEffectPlayer::instance();
    if (name == QLatin1String("neigh"))
        p->PlayNeigh();
    else if (name == QLatin1String("brush"))
        p->PlayBrushing();
    else if (name == QLatin1String("cameraShutter"))
        p->PlayCamera();
    else
        p->PlaySound(name);
}

void wireSounds()
{
    // Tap hooks take no argument and share this one function, while the hooks below receive a
    // sound name and go through playNamed.
    const auto tap = [] { SoundEffectPlayer::instance()->PlayTap(); };
    GameMessage::playTap = tap;
    HorseList::playTap = tap;
    RunnerSelectListItem::playTap = tap;
    Races::hooks.playSound = playNamed;
    RaceResults::playSound = playNamed;
    BettingPanel::playSound = playNamed;
    RaceList::playSound = playNamed;
    Stables::playSound = playNamed;
    RunnerDetail::playSound = playNamed;
}

} // namespace

void WireGame()
{
    wireStables();
    wireRaces();
    RaceUIPanel::RegisterRoutes();
    RaceList::RegisterRoutes();
    wireSounds();
}

} // namespace qm
