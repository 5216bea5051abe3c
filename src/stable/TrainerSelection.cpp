/*
 * Both choices play the optional clip, then hand TrainConfirm their number, 1 for strength or 2
 * for endurance; neither hides the panel, which stays up until Close or another hide.
 */
#include "stable/TrainerSelection.h"

#include "stable/RunnerDetail.h"
#include "ui/common/SoundEffectPlayer.h"

namespace qm {

void TrainerSelection::Init()
{
    show();
    MoveToTop();
}

void TrainerSelection::SelectStrength()
{
    if (!sound.isEmpty())
        SoundEffectPlayer::instance()->PlaySound(sound);
    RunnerDetail::instance()->TrainConfirm(1);
}

void TrainerSelection::SelectEndurance()
{
    if (!sound.isEmpty())
        SoundEffectPlayer::instance()->PlaySound(sound);
    RunnerDetail::instance()->TrainConfirm(2);
}

void TrainerSelection::Close()
{
    hide();
}

} // namespace qm
