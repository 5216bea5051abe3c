#include "core/Wiring.h"

#include "core/Main.h"
#include "race/Races.h"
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
    closable(QStringLiteral("Races"), races);
    Races::hooks.closeMap = [] { MapPanel::instance()->Close(); };
    Races::hooks.openMap = [] { MapPanel::instance()->Init(); };
}

} // namespace

void WireGame()
{
    wireRaces();
}

} // namespace qm
