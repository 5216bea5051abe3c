#pragma once

// Every panel the main scene can show, back to its start: tests that run the whole scene against
// the server share one process, and a panel left open or filled would leak into the next test.
#include "breeding/HorseDesigner.h"
#include "race/BettingPanel.h"
#include "race/MyRacesPanel.h"
#include "race/RaceList.h"
#include "race/RaceNotice.h"
#include "race/RaceResults.h"
#include "race/RaceUIPanel.h"
#include "race/Races.h"
#include "stable/HorsePicker.h"
#include "stable/RunnerDetail.h"
#include "stable/Stables.h"
#include "ui/widgets/RandomColorSelector.h"
#include "world/AirportNew.h"
#include "world/CityHall.h"
#include "world/MapPanel.h"

namespace qm::test {

inline void ResetMainScenePanels()
{
    Races::instance()->ResetForTests();
    RaceList::instance()->ResetForTests();
    HorseList::instance()->ResetForTests();
    BettingPanel::instance()->ResetForTests();
    RaceResults::instance()->ResetForTests();
    RaceUIPanel::instance()->ResetForTests();
    Stables::ResetForTests();
    RunnerDetail::ResetForTests();
    MapPanel::ResetForTests();
    HorseDesigner::ResetForTests();
    RandomColorSelector::ResetForTests();
    AirportNew::ResetForTests();
    CityHall::ResetForTests();
    RaceNotice::instance()->ResetForTests();
    MyRacesPanel::instance()->ResetForTests();
}

} // namespace qm::test
