#include "core/Wiring.h"

#include "core/Main.h"
#include "race/RaceList.h"
#include "race/RaceUIPanel.h"
#include "race/Races.h"
#include "stable/Stables.h"
#include "world/MapPanel.h"

namespace qm {

namespace {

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

} // namespace

void WireGame()
{
    wireStables();
    wireRaces();
    RaceUIPanel::RegisterRoutes();
    RaceList::RegisterRoutes();
}

} // namespace qm
