#include "stable/TrainerSelection.h"

#include "stable/RunnerDetail.h"

namespace qm {

void TrainerSelection::Init()
{
    show();
    MoveToTop();
}

void TrainerSelection::SelectStrength()
{
    if (sound)
        sound();
    RunnerDetail::instance()->TrainConfirm(1);
}

void TrainerSelection::SelectEndurance()
{
    if (sound)
        sound();
    RunnerDetail::instance()->TrainConfirm(2);
}

void TrainerSelection::Close()
{
    hide();
}

} // namespace qm
